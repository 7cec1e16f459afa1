/*
 * Decides when to offer the version check and runs it. Dates are compared as "%04i-%02i-%02i"
 * texts. The periodic check goes on only when the release date is more than two months old and the
 * stored last-check date is more than a week old. It notes today's date before asking. Choosing to
 * check opens the version page, waits a quarter of a second, notes the date again and posts a
 * close to the main dialog, which ends the program.
 */
#include "shell/main/version_check.h"

#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

#include "shell/dialogs/dialog_entries.h"
#include "shell/main/help_pages.h"
#include "shell/main/settings.h"
#include "shell/util/text.h"

const char kLastVersionCheckKey[] = "LastVersionCheckDate";

namespace {

constexpr unsigned kWindowClose = 0x0010;  // WM_CLOSE
constexpr unsigned kDateTextSize = 15;     // the setting is read with at most 14 characters
constexpr uint32_t kPageStartMilliseconds = 250;

const char kCaption[] = "New version check...";
const char kCheckQuestion[] =
    "Would you like to check for a newer version of Quarv on the Internet?\n\n"
    "If you choose to check for a new version, Quarv will close to allow the update to install.";
const char kWhileQuestion[] =
    "It's been a while since you checked for a more recent Quarv version.\n\n"
    "Would you like to check for a newer version of Quarv on the Internet?\n\n"
    "If you choose to check for a new version, Quarv will close to allow the update to install.";

void PauseBriefly() {
#ifdef _WIN32
    Sleep(10);
#else
    timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
#endif
}

// Gives the browser a moment to take the page before the shell goes away.
void WaitMilliseconds(const UiPort &port, uint32_t span) {
    // Busy-polls the port's millisecond clock, pausing 10 ms between reads.
    uint32_t start = port.milliseconds(port.context);
    while (port.milliseconds(port.context) - start < span) PauseBriefly();
}

void NoteCheckDate(const Shell &shell, const CalendarDate &today) {
    std::string date = FormatDate(today);
    shell.port.writeProfileString(shell.port.context, kSettingsSection, kLastVersionCheckKey, date.c_str());
}

std::string LastCheckDate(const Shell &shell) {
    char date[kDateTextSize];
    // The release date is the default, so before any check has been noted the week test compares
    // against the release date.
    shell.port.profileString(shell.port.context, kSettingsSection, kLastVersionCheckKey, kReleaseDate, date,
                             sizeof date);
    return date;
}

bool UserWantsCheck(const Shell &shell, const char *question) {
    return shell.port.messageBox(shell.port.context, shell.mainDialog, question, kCaption,
                                 BOX_YES_NO | BOX_ICON_QUESTION) == ANSWER_YES;
}

}  // namespace

std::string FormatDate(const CalendarDate &date) { return Format("%04i-%02i-%02i", date.year, date.month, date.day); }

CalendarDate TwoMonthsBefore(const CalendarDate &date) {
    CalendarDate before = date;
    // Month 1 becomes -1, then 11 of the year before; month 2 becomes 12 of the year before.
    before.month -= 2;
    if (before.month < 1) {
        before.month += 12;
        --before.year;
    }
    return before;
}

CalendarDate OneWeekBefore(const CalendarDate &date) {
    CalendarDate before = date;
    if (before.day > 7) {
        before.day -= 7;
        return before;
    }
    // Adding 23 is 30 minus 7: day 3 becomes day 26 of the month before.
    before.day += 23;
    if (--before.month < 1) {
        before.month = 12;
        --before.year;
    }
    return before;
}

CalendarDate TodayLocalDate() {
    std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    // On failure the fallback date, taken two months back, lies before the release date, so the
    // periodic check never asks.
    if (!local) return {1970, 1, 1};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

void CheckVersionOn(Shell *shell, const CalendarDate &today) {
    // A today two months and one day past the release day gives a text later than the release
    // date, so the test goes on. Exactly two months past gives an equal text and returns.
    if (!(std::string(kReleaseDate) < FormatDate(TwoMonthsBefore(today)))) return;
    if (!(LastCheckDate(*shell) < FormatDate(OneWeekBefore(today)))) return;
    // Noted before asking, so that a "No" keeps the question away for a week.
    NoteCheckDate(*shell, today);
    if (UserWantsCheck(*shell, kWhileQuestion)) CheckForNewVersion(shell, today);
}

void AskForNewVersionOn(Shell *shell, const CalendarDate &today) {
    // The button skips both date tests and asks at once.
    if (UserWantsCheck(*shell, kCheckQuestion)) CheckForNewVersion(shell, today);
}

void CheckForNewVersion(Shell *shell, const CalendarDate &today) {
    OpenWebPage(*shell, VersionPageAddress());
    WaitMilliseconds(shell->port, kPageStartMilliseconds);
    NoteCheckDate(*shell, today);
    // Closing the main dialog ends the program the normal way, settings written.
    shell->port.postMessage(shell->port.context, shell->mainDialog, kWindowClose, 0, 0);
}

void CheckVersionPeriodically(Shell *shell) { CheckVersionOn(shell, TodayLocalDate()); }

void AskForNewVersion(Shell *shell) { AskForNewVersionOn(shell, TodayLocalDate()); }
