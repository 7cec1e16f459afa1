/*
 * Tests ParseSchedulerArguments on command tails. The first word, quoted or bare, is the list
 * file. A /D switch in either case sets defaultList. A /# switch with a number is passed over. A
 * tail of only switches gives an empty list file.
 */
#include "tools/ozmbatch/scheduler_arguments.h"

#include <gtest/gtest.h>

namespace {

struct ArgumentCase {
    const char *tail;
    const char *listFile;
    bool defaultList;
};

const ArgumentCase kArgumentCases[] = {
    // What the shell starts the scheduler with.
    {"\"C:\\Ozm Tools\\Default.olst\" /#65618 /D", "C:\\Ozm Tools\\Default.olst", true},
    {"\"C:\\v\\night.olst\" /#65618", "C:\\v\\night.olst", false},
    {"", "", false},
    {"  night.olst   /d ", "night.olst", true},
    {"/D", "", true},
};

TEST(SchedulerArguments, ListFileAndDefaultListSwitch) {
    for (const ArgumentCase &c : kArgumentCases) {
        SchedulerArguments arguments = ParseSchedulerArguments(c.tail);
        EXPECT_EQ(arguments.listFile, c.listFile) << c.tail;
        EXPECT_EQ(arguments.defaultList, c.defaultList) << c.tail;
    }
}

}  // namespace
