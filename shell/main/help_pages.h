#pragma once
// The shell's help lives on the maker's web site: help pages per dialog, the
// FAQ pages and the version page, opened in the user's web browser.
#include <string>

#include "shell/main/shell_state.h"

// The web site root without a trailing "/", a setting of the build
// (OZMVIDEO_WEB_SITE).
extern const char kWebSiteBase[];

// Help page codes, one per dialog.
constexpr char kHelpToolPanel[] = "lp2";
constexpr char kHelpCompressor[] = "cwb";
constexpr char kHelpPlayer[] = "bap";
constexpr char kHelpConverter[] = "con";
constexpr char kHelpMixer[] = "mab";
constexpr char kHelpListEditor[] = "mal";
constexpr char kHelpDrovelCompressor[] = "cws";
constexpr char kHelpDrovelMixer[] = "mas";
constexpr char kHelpDrovelPlayer[] = "sap";
constexpr char kHelpExeCompiler[] = "2ex";

// Addresses are cut to 255 characters.
std::string HelpPageAddress(const char *code);
std::string QuarvFaqAddress();
std::string DrovelFaqAddress();
std::string VersionPageAddress();

// Opens the address with the system shell, owned by the main dialog.
void OpenWebPage(const Shell &shell, const std::string &address);
// The "FA&Qs" buttons of the Drovel dialogs (ShowFaqPage serves the Quarv ones).
void ShowDrovelFaqPage(Shell *shell);
