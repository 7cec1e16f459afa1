/*
 * Tests the job list file. JobListText ends each line with CRLF. JobListLines splits text back
 * into lines, accepting LF or CRLF, skipping blank lines and taking a last line that has no line
 * end. SaveJobList and LoadJobList carry lines through a file. Their failures return false with a
 * reason in the last argument.
 */
#include "tools/ozmbatch/job_list_file.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The three kinds of line a list holds: a cd line, a known program with quoted switches, and a
// program the toolkit lacks.
const std::vector<std::string> kShellJobs = {
    "cd C:\\My Videos",
    "Quarv a.bmp a.qvx /d400000 /@\"*C:\\t\\h1.tmp\"",
    "Drov b.bmp b.drv",
};

TEST(JobListFile, TextIsOneLineEachEndedByCrLf) {
    EXPECT_EQ(JobListText(kShellJobs),
              "cd C:\\My Videos\r\nQuarv a.bmp a.qvx /d400000 /@\"*C:\\t\\h1.tmp\"\r\nDrov b.bmp b.drv\r\n");
    EXPECT_EQ(JobListText({}), "");
}

// A whitespace-only line is dropped just like an empty one.
TEST(JobListFile, LinesOfTextWrittenByUsOrByHand) {
    EXPECT_EQ(JobListLines(JobListText(kShellJobs)), kShellJobs);
    // Bare LF, blank lines, no final line end.
    EXPECT_EQ(JobListLines("cd C:\\My Videos\n\n  \r\nQuarv a.bmp a.qvx /d400000 /@\"*C:\\t\\h1.tmp\"\r\n"
                           "Drov b.bmp b.drv"),
              kShellJobs);
    EXPECT_TRUE(JobListLines("").empty());
}

TEST(JobListFile, SavedListLoadsAgainByteForByte) {
    std::string path = testing::TempDir() + "ozmbatch_saved.olst";
    std::string why;
    ASSERT_TRUE(SaveJobList(path, kShellJobs, &why)) << why;
    std::vector<std::string> loaded;
    ASSERT_TRUE(LoadJobList(path, &loaded, &why)) << why;
    EXPECT_EQ(loaded, kShellJobs);
    std::remove(path.c_str());
}

// A failed load leaves the caller's vector as it was. Saving into a folder that does not exist
// fails too.
TEST(JobListFile, MissingFileGivesTheReason) {
    std::vector<std::string> lines = {"kept"};
    std::string why;
    EXPECT_FALSE(LoadJobList(testing::TempDir() + "no_such_folder/none.olst", &lines, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    EXPECT_FALSE(SaveJobList(testing::TempDir() + "no_such_folder/none.olst", kShellJobs, &why));
}

}  // namespace
