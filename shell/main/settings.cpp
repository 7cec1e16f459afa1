/*
 * Reads and writes the profile section through tables of keys that point at ShellSettings members,
 * so one loop per table covers every text or number key. Texts are cut to 255 characters when read
 * and before they are written. Numbers are stored as decimal texts and read back as integers.
 * Loading reads the switch texts before the path; saving writes the path first.
 */
#include "shell/main/settings.h"

#include "shell/util/text.h"

const char kSettingsSection[] = "Ozm Video Tools";

namespace {

struct TextKey {
    const char *key;
    // A pointer to member, so one entry serves both reading into and writing from a ShellSettings.
    std::string ShellSettings::*field;
    const char *fallback;
};

// The seven SwitchStrings in the order they are read.
const TextKey kSwitchKeys[] = {
    {"QuarvComp", &ShellSettings::quarvComp, ""},    {"QuarvMix", &ShellSettings::quarvMix, ""},
    {"DrovComp", &ShellSettings::drovComp, "/l104"}, {"DrovMix", &ShellSettings::drovMix, "/l104"},
    {"QuarvPlay", &ShellSettings::quarvPlay, ""},    {"DrovPlay", &ShellSettings::drovPlay, ""},
    {"QuarvConv", &ShellSettings::quarvConv, "/z"},
};
// Kept out of kSwitchKeys because saving writes it first and loading reads it last.
const TextKey kPathKey = {"Path", &ShellSettings::currentFolder, ""};

struct NumberKey {
    const char *key;
    int ShellSettings::*field;
};
const NumberKey kPlacementKeys[] = {
    {"X", &ShellSettings::x}, {"Y", &ShellSettings::y}, {"W", &ShellSettings::w}, {"H", &ShellSettings::h}};

void LoadText(const UiPort &port, const TextKey &key, ShellSettings *settings) {
    char value[kMaxSettingText + 1];
    // The buffer holds kMaxSettingText characters plus the terminator, so a longer stored value
    // arrives cut.
    port.profileString(port.context, kSettingsSection, key.key, key.fallback, value, sizeof value);
    settings->*key.field = value;
}

void SaveText(const UiPort &port, const TextKey &key, const ShellSettings &settings) {
    std::string value = settings.*key.field;
    LimitLength(&value, kMaxSettingText);
    port.writeProfileString(port.context, kSettingsSection, key.key, value.c_str());
}

}  // namespace

void LoadSettings(const UiPort &port, ShellSettings *settings) {
    for (const TextKey &key : kSwitchKeys) LoadText(port, key, settings);
    LoadText(port, kPathKey, settings);
    // Each number's default is its current in-memory value.
    for (const NumberKey &key : kPlacementKeys) {
        settings->*key.field = port.profileInt(port.context, kSettingsSection, key.key, settings->*key.field);
    }
}

void SaveSettings(const UiPort &port, const ShellSettings &settings) {
    SaveText(port, kPathKey, settings);
    for (const TextKey &key : kSwitchKeys) SaveText(port, key, settings);
    for (const NumberKey &key : kPlacementKeys) {
        // Written as texts; LoadSettings reads them back with profileInt.
        std::string value = Format("%i", settings.*key.field);
        port.writeProfileString(port.context, kSettingsSection, key.key, value.c_str());
    }
}
