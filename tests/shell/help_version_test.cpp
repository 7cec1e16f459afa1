/*
 * Tests the help page addresses, the about box and the periodic check for a newer Quarv version.
 * Every address is built under kWebSiteBase and opened through the port with the "open" verb. The
 * version check keeps a date in the profile under kDateKey and compares it with the dates two
 * months and one week before today. It then asks a yes/no question; on Yes it opens the version
 * page, waits on the port clock and posts kWindowClose to window 4242.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/main/about_box.h"
#include "shell/main/help_pages.h"
#include "shell/main/tool_panel.h"
#include "shell/main/version_check.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr unsigned kWindowClose = 0x0010;
const char kDateKey[] = "Ozm Video Tools|LastVersionCheckDate";
const char kWhileQuestion[] =
    "It's been a while since you checked for a more recent Quarv version.\n\n"
    "Would you like to check for a newer version of Quarv on the Internet?\n\n"
    "If you choose to check for a new version, Quarv will close to allow the update to install.";
const char kButtonQuestion[] =
    "Would you like to check for a newer version of Quarv on the Internet?\n\n"
    "If you choose to check for a new version, Quarv will close to allow the update to install.";

class VersionTest : public ShellTest {
protected:
    // Counts every profile write of the check date, so a test can tell whether asking stored a
    // date and how many times.
    int DateWrites() const {
        return static_cast<int>(
            std::count(port.profileWrites.begin(), port.profileWrites.end(), std::string("LastVersionCheckDate")));
    }
    std::string Site(const char *path) const { return std::string(kWebSiteBase) + path; }
};

}  // namespace

TEST(HelpPages, AddressesUnderTheWebSite) {
    std::string base = kWebSiteBase;
    ASSERT_FALSE(base.empty());
    EXPECT_NE(base.back(), '/');
    EXPECT_EQ(HelpPageAddress(kHelpToolPanel), base + "/quarvhlp2.htm#START");
    EXPECT_EQ(HelpPageAddress(kHelpListEditor), base + "/quarvhmal.htm#START");
    EXPECT_EQ(HelpPageAddress(kHelpExeCompiler), base + "/quarvh2ex.htm#START");
    EXPECT_EQ(QuarvFaqAddress(), base + "/quarvfaq.htm");
    EXPECT_EQ(DrovelFaqAddress(), base + "/drlfaq.htm");
    EXPECT_EQ(VersionPageAddress(), base + "/scripts/quarvver.asp?ver=1.8b");
    // A page name of 300 characters still yields an address cut to 255 characters.
    EXPECT_EQ(HelpPageAddress(std::string(300, 'x').c_str()).size(), 255u);
}

TEST_F(VersionTest, ToolPanelOpensHelpFaqAndAbout) {
    HandleToolPanelCommand(&shell, IDB_HELP);
    HandleToolPanelCommand(&shell, IDB_FAQS);
    ShowDrovelFaqPage(&shell);
    ASSERT_EQ(port.shellOpens.size(), 3u);
    EXPECT_EQ(port.shellOpens[0].verb, "open");
    EXPECT_EQ(port.shellOpens[0].file, Site("/quarvhlp2.htm#START"));
    EXPECT_EQ(port.shellOpens[1].file, Site("/quarvfaq.htm"));
    EXPECT_EQ(port.shellOpens[2].file, Site("/drlfaq.htm"));

    HandleToolPanelCommand(&shell, IDB_ABOUT);
    // Both about buttons show the box; only the second one is examined.
    HandleToolPanelCommand(&shell, IDB_ABOUT_ALSO);
    ASSERT_EQ(port.boxes.size(), 2u);
    const RecordedBox &about = port.boxes[1];
    EXPECT_EQ(about.caption, "About Ozm Video Tools...");
    EXPECT_EQ(about.owner, 4242);
    EXPECT_EQ(about.style, unsigned(BOX_OK | BOX_ICON_INFORMATION));
    std::string opening = "Ozm Video Tools featuring Quarv and Drovel!\n\nQuarv Version 1.8b   Drovel Version 4.2a\n\n";
    EXPECT_EQ(about.text.substr(0, opening.size()), opening);
    EXPECT_NE(about.text.find(kWebSiteBase), std::string::npos) << "the contact line names our site";
}

TEST(VersionDates, TwoMonthsAndOneWeekBefore) {
    struct Case {
        CalendarDate today;
        const char *twoMonths, *oneWeek;
    } cases[] = {
        {{2006, 1, 5}, "2005-11-05", "2005-12-28"}, {{2006, 2, 28}, "2005-12-28", "2006-02-21"},
        {{2006, 3, 7}, "2006-01-07", "2006-02-30"},  // 30-day months: only compared as text
        {{2006, 3, 8}, "2006-01-08", "2006-03-01"}, {{2005, 12, 1}, "2005-10-01", "2005-11-24"},
    };
    // One week back is taken as if every month had 30 days: 2006-03-07 gives day 0, which becomes
    // the 30th of February, and 2006-01-05 gives 30 - 2, the 28th of December 2005. Two months
    // back keeps the day and borrows a year when needed.
    for (const Case &c : cases) {
        EXPECT_EQ(FormatDate(TwoMonthsBefore(c.today)), c.twoMonths) << FormatDate(c.today);
        EXPECT_EQ(FormatDate(OneWeekBefore(c.today)), c.oneWeek) << FormatDate(c.today);
    }
}

TEST_F(VersionTest, NoQuestionWithinTwoMonthsOfTheRelease) {
    for (const char *last : {"", "2005-02-24", "0000-00-00"}) {
        // The first pass sets no date at all, so an absent date, a recent one and a zero one are
        // each tried on 2005-03-20.
        if (*last) port.profile[kDateKey] = last;
        CheckVersionOn(&shell, {2005, 3, 20});
    }
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(DateWrites(), 0);
}

TEST_F(VersionTest, AskedOnceThenNotForAWeek) {
    port.boxAnswers = {ANSWER_NO};
    CheckVersionOn(&shell, {2006, 1, 5});
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, kWhileQuestion);
    EXPECT_EQ(port.boxes[0].caption, "New version check...");
    EXPECT_EQ(port.boxes[0].style, unsigned(BOX_YES_NO | BOX_ICON_QUESTION));
    EXPECT_EQ(port.boxes[0].owner, 4242);
    // Answering No still stores today's date, and that date is what holds the question back
    // afterwards.
    EXPECT_EQ(port.profile[kDateKey], "2006-01-05");
    EXPECT_TRUE(port.shellOpens.empty());
    EXPECT_TRUE(port.posted.empty());

    // On 2006-01-12 one week back is 2006-01-05, which is not later than the stored date, so
    // nothing is asked. On the 13th it is 2006-01-06, the stored date is older, and the question
    // comes back with a new date.
    for (int day : {5, 6, 12}) CheckVersionOn(&shell, {2006, 1, day});
    EXPECT_EQ(port.boxes.size(), 1u);
    CheckVersionOn(&shell, {2006, 1, 13});
    EXPECT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.profile[kDateKey], "2006-01-13");
}

TEST_F(VersionTest, YesOpensTheVersionPageAndClosesTheShell) {
    // The port clock advances by 50 at each step, and the test requires it to reach at least 250
    // before the close is posted.
    port.clockStep = 50;
    port.boxAnswers = {ANSWER_YES};
    CheckVersionOn(&shell, {2006, 1, 5});
    ASSERT_EQ(port.shellOpens.size(), 1u);
    EXPECT_EQ(port.shellOpens[0].verb, "open");
    EXPECT_EQ(port.shellOpens[0].file, Site("/scripts/quarvver.asp?ver=1.8b"));
    EXPECT_GE(port.clock, 250u) << "the page is given time to start";
    // Yes writes the date twice, and both writes leave today's date.
    EXPECT_EQ(DateWrites(), 2);
    EXPECT_EQ(port.profile[kDateKey], "2006-01-05");
    ASSERT_EQ(port.posted.size(), 1u);
    EXPECT_EQ(port.posted[0].window, 4242);
    EXPECT_EQ(port.posted[0].message, kWindowClose);
}

TEST_F(VersionTest, NewVersionButtonAsksEveryTime) {
    port.clockStep = 250;
    port.boxAnswers = {ANSWER_NO, ANSWER_YES};
    // The tool panel button asks the shorter question. Answered No, it stores no date and opens
    // nothing, unlike the timed check.
    HandleToolPanelCommand(&shell, IDB_NEW_VERSION);
    EXPECT_EQ(DateWrites(), 0);
    EXPECT_TRUE(port.shellOpens.empty());
    // Asking directly on 2005-03-01 still shows the question; Yes stores that date, opens the page
    // and posts the close.
    AskForNewVersionOn(&shell, {2005, 3, 1});
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].text, kButtonQuestion);
    EXPECT_EQ(port.boxes[1].text, kButtonQuestion);
    EXPECT_EQ(port.boxes[1].caption, "New version check...");
    EXPECT_EQ(port.profile[kDateKey], "2005-03-01");
    EXPECT_EQ(port.shellOpens.size(), 1u);
    ASSERT_EQ(port.posted.size(), 1u);
    EXPECT_EQ(port.posted[0].message, kWindowClose);
}
