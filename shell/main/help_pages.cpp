/*
 * Builds the help, FAQ and version-page addresses from the build's web site root and hands them to
 * the system shell with the "open" verb, which shows them in the user's browser. Every address
 * passes through Address, so none is longer than 255 characters.
 */
#include "shell/main/help_pages.h"

#include "shell/dialogs/dialog_entries.h"
#include "shell/main/version_check.h"
#include "shell/util/text.h"

#ifndef OZMVIDEO_WEB_SITE
#error "OZMVIDEO_WEB_SITE is set by the build (shell/CMakeLists.txt)"
#endif

const char kWebSiteBase[] = OZMVIDEO_WEB_SITE;

namespace {

constexpr size_t kMaxAddress = 255;

std::string Address(std::string address) {
    LimitLength(&address, kMaxAddress);
    return address;
}

}  // namespace

// The page code sits between a fixed prefix and ".htm", and the "#START" anchor is appended.
std::string HelpPageAddress(const char *code) { return Address(Format("%s/quarvh%s.htm#START", kWebSiteBase, code)); }

std::string QuarvFaqAddress() { return Address(Format("%s/quarvfaq.htm", kWebSiteBase)); }

std::string DrovelFaqAddress() { return Address(Format("%s/drlfaq.htm", kWebSiteBase)); }

std::string VersionPageAddress() {
    // Only this address carries a query, holding the running version constant.
    return Address(Format("%s/scripts/quarvver.asp?ver=%s", kWebSiteBase, kQuarvVersion));
}

void OpenWebPage(const Shell &shell, const std::string &address) {
    shell.port.shellOpen(shell.port.context, shell.mainDialog, "open", address.c_str(), "");
}

void ShowHelpPage(Shell *shell, const char *page) { OpenWebPage(*shell, HelpPageAddress(page)); }

void ShowFaqPage(Shell *shell) { OpenWebPage(*shell, QuarvFaqAddress()); }

void ShowDrovelFaqPage(Shell *shell) { OpenWebPage(*shell, DrovelFaqAddress()); }
