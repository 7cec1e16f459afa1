/*
 * Builds the About text from the two version constants and the web site root, and shows it in an
 * information box with one OK button, owned by the main dialog.
 */
#include "shell/main/about_box.h"

#include "shell/dialogs/dialog_entries.h"
#include "shell/main/help_pages.h"
#include "shell/main/version_check.h"
#include "shell/util/text.h"

const char kAboutCaption[] = "About Ozm Video Tools...";

std::string AboutText() {
    // The three %s take, in order, the first version constant, the second version constant and the
    // site root.
    return Format(
        "Ozm Video Tools featuring Quarv and Drovel!\n\n"
        "Quarv Version %s   Drovel Version %s\n\n"
        "News, help, answers to frequent questions and updates: %s\n\n"
        "Credits: the Quarv and Drovel video formats, their compressors, audio coder and mixer, "
        "and this tool shell were written by the Ozm Video Tools developers.",
        kQuarvVersion, kDrovelVersion, kWebSiteBase);
}

void ShowAboutBox(Shell *shell) {
    std::string text = AboutText();
    shell->port.messageBox(shell->port.context, shell->mainDialog, text.c_str(), kAboutCaption,
                           BOX_OK | BOX_ICON_INFORMATION);
}
