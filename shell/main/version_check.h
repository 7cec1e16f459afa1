#pragma once
// The new-version check: offered from the ToolPanel and, at most once a week,
// on its own once this release is more than two months old. Checking opens the
// version page and closes the shell so that an update can install.
#include <string>

#include "shell/main/shell_state.h"

constexpr char kQuarvVersion[] = "1.8b";
constexpr char kDrovelVersion[] = "4.2a";
// Also the default of "LastVersionCheckDate".
constexpr char kReleaseDate[] = "2005-02-24";
extern const char kLastVersionCheckKey[];  // "LastVersionCheckDate"

struct CalendarDate {
    int year, month, day;
};

// Dates as "%04i-%02i-%02i", so that they compare as texts.
std::string FormatDate(const CalendarDate &date);
// The same day two months before (January and February go back a year).
CalendarDate TwoMonthsBefore(const CalendarDate &date);
// Seven days before, counting every month as 30 days long: the date may name a
// day the month does not have, which is harmless because it is only compared.
CalendarDate OneWeekBefore(const CalendarDate &date);
CalendarDate TodayLocalDate();

// The periodic check on the given day (posted each time the ToolPanel shows).
void CheckVersionOn(Shell *shell, const CalendarDate &today);
// The "New ve&rsion?" button on the given day.
void AskForNewVersionOn(Shell *shell, const CalendarDate &today);
// Opens the version page, notes the day and closes the main dialog; the
// program then ends normally and writes its settings.
void CheckForNewVersion(Shell *shell, const CalendarDate &today);
