/*
 * Tests the batch queue by filling it with job lines and driving it the way the scheduler does.
 * Nothing can be taken until RunQueue is called. After that, TakeNextJob hands out one job at a
 * time, as a command line and a folder. FinishJob or FailJob settles that job before the next can
 * be taken. Each case then checks the per-job state text, the lines still listed, or whether the
 * queue is still running. Cd lines and programs the toolkit lacks are settled by the queue itself
 * while it looks for the next job, so they are never handed out.
 */
#include "tools/ozmbatch/batch_queue.h"

#include <gtest/gtest.h>

#include "tools/ozmbatch/job_output.h"

namespace {

// Toolkit folder, ending in a backslash; the program name is joined straight onto it, giving
// "C:\Ozm\Quarv.EXE".
const char kToolkit[] = "C:\\Ozm\\";
// The folder a job gets when no cd line stands above it.
const char kStart[] = "C:\\Start";

// EnqueueJob's result is ignored here, so a blank line in the list would simply add no job.
BatchQueue QueueOf(const std::vector<std::string> &lines) {
    BatchQueue queue;
    for (const std::string &line : lines) EnqueueJob(&queue, line);
    return queue;
}

std::vector<std::string> States(const BatchQueue &queue) {
    std::vector<std::string> states;
    for (const BatchJob &job : queue.jobs) states.push_back(JobStateText(job));
    return states;
}

// If nothing can be taken this records a test failure but still returns a default JobStart, so the
// test goes on.
JobStart Take(BatchQueue *queue) {
    JobStart start;
    EXPECT_TRUE(TakeNextJob(queue, kToolkit, kStart, &start));
    return start;
}

bool TakesNothing(BatchQueue *queue) {
    JobStart start;
    return !TakeNextJob(queue, kToolkit, kStart, &start);
}

// The cd line and the Drov line are never handed out, yet both appear in the five states. The cd
// line ends "done". Drov is marked failed as the queue passes it on the way to QuarvMix.
TEST(BatchQueue, RunsEachJobInTurnAndAFailureDoesNotStopIt) {
    BatchQueue queue = QueueOf(
        {"cd C:\\Videos", "Quarv a.bmp a.qvx", "Drov b.bmp b.drv", "QuarvMix a.qvx t.wav m.qvx", "Quarv c.bmp c.qvx"});
    RunQueue(&queue);
    JobStart first = Take(&queue);
    EXPECT_EQ(first.commandLine, "\"C:\\Ozm\\Quarv.EXE\" a.bmp a.qvx");
    EXPECT_EQ(first.folder, "C:\\Videos");
    // Exit code 0 makes the job "done"; its output text does not show in the state.
    FinishJob(&queue, first.id, 0, "done, 1 frame");
    JobStart mix = Take(&queue);
    EXPECT_EQ(mix.commandLine, "\"C:\\Ozm\\QuarvMix.EXE\" a.qvx t.wav m.qvx");
    // A nonzero exit gives "failed: exit code N: " followed by the message passed in.
    FinishJob(&queue, mix.id, 3, "quarvmix: cannot read t.wav");
    JobStart last = Take(&queue);
    FinishJob(&queue, last.id, 0, "");
    // Once the last job finishes and nothing is left to take, the queue stops running by itself.
    EXPECT_TRUE(TakesNothing(&queue));
    EXPECT_FALSE(queue.running);
    EXPECT_EQ(States(queue),
              (std::vector<std::string>{"done", "done", "failed: the toolkit does not have the program \"Drov\"",
                                        "failed: exit code 3: quarvmix: cannot read t.wav", "done"}));
}

// Covers three rules: nothing is handed out before RunQueue, a second job is not handed out while
// one runs, and jobs added mid-run are still reached.
TEST(BatchQueue, NothingRunsBeforeRunAndOneJobAtATime) {
    BatchQueue queue = QueueOf({"Quarv a.bmp a.qvx", "Quarv b.bmp b.qvx"});
    EXPECT_TRUE(TakesNothing(&queue));
    RunQueue(&queue);
    JobStart first = Take(&queue);
    EXPECT_EQ(first.folder, kStart);
    EXPECT_TRUE(TakesNothing(&queue));
    EXPECT_TRUE(queue.running);
    // Jobs that arrive while the queue runs are run in turn.
    EnqueueJob(&queue, "Quarv c.bmp c.qvx");
    FinishJob(&queue, first.id, 0, "");
    FinishJob(&queue, Take(&queue).id, 0, "");
    EXPECT_EQ(Take(&queue).commandLine, "\"C:\\Ozm\\Quarv.EXE\" c.bmp c.qvx");
}

// Pausing while a job runs leaves the queue running until that job finishes; the rest stay queued
// until RunQueue is called again.
TEST(BatchQueue, PauseWaitsForTheRunningJobAndRunGoesOn) {
    BatchQueue queue = QueueOf({"Quarv a.bmp a.qvx", "Quarv b.bmp b.qvx"});
    RunQueue(&queue);
    JobStart first = Take(&queue);
    PauseAfterCurrentJob(&queue);
    EXPECT_TRUE(queue.running);
    FinishJob(&queue, first.id, 0, "");
    EXPECT_FALSE(queue.running);
    EXPECT_TRUE(TakesNothing(&queue));
    EXPECT_EQ(States(queue), (std::vector<std::string>{"done", "queued"}));
    RunQueue(&queue);
    EXPECT_EQ(Take(&queue).commandLine, "\"C:\\Ozm\\Quarv.EXE\" b.bmp b.qvx");
}

// Right after RunQueue, with nothing taken yet, a pause stops the queue at once.
TEST(BatchQueue, PauseWithNoJobRunningStopsAtOnce) {
    BatchQueue queue = QueueOf({"Quarv a.bmp a.qvx"});
    RunQueue(&queue);
    PauseAfterCurrentJob(&queue);
    EXPECT_FALSE(queue.running);
    EXPECT_TRUE(TakesNothing(&queue));
}

// With a running, the list is a, b, c. Moving past either end, removing the running job, or
// removing index 3 is refused. Moving the running a down gives b, a, c. Moving c up gives b, c, a.
// Removing b leaves c, a.
TEST(BatchQueue, ReorderAndRemoveAroundTheRunningJob) {
    BatchQueue queue = QueueOf({"Quarv a.bmp a.qvx", "Quarv b.bmp b.qvx", "Quarv c.bmp c.qvx"});
    RunQueue(&queue);
    JobStart first = Take(&queue);
    EXPECT_FALSE(RemoveJob(&queue, 0));
    EXPECT_FALSE(MoveJob(&queue, 0, -1));
    EXPECT_FALSE(MoveJob(&queue, 2, +1));
    EXPECT_FALSE(RemoveJob(&queue, 3));
    EXPECT_TRUE(MoveJob(&queue, 0, +1));
    EXPECT_TRUE(MoveJob(&queue, 2, -1));
    EXPECT_TRUE(RemoveJob(&queue, 0));
    // c then the running a.
    FinishJob(&queue, first.id, 0, "");
    EXPECT_EQ(AllJobLines(queue), (std::vector<std::string>{"Quarv c.bmp c.qvx", "Quarv a.bmp a.qvx"}));
    EXPECT_EQ(States(queue), (std::vector<std::string>{"queued", "done"}));
}

// After the move the list is cd One, a, b, cd Two. The folder is worked out when each job starts,
// so b takes C:\One and no longer C:\Two.
TEST(BatchQueue, FolderIsTheLastCdAboveTheJobWhenItStarts) {
    BatchQueue queue = QueueOf({"cd C:\\One", "Quarv a.bmp a.qvx", "cd C:\\Two", "Quarv b.bmp b.qvx"});
    MoveJob(&queue, 3, -1);
    RunQueue(&queue);
    JobStart a = Take(&queue);
    EXPECT_EQ(a.folder, "C:\\One");
    FinishJob(&queue, a.id, 0, "");
    EXPECT_EQ(Take(&queue).folder, "C:\\One");
}

// FailJob covers a program that could not be launched; the state carries the given reason, and the
// next job is still handed out.
TEST(BatchQueue, ProgramThatCannotStartFailsWithTheReason) {
    BatchQueue queue = QueueOf({"QuarvConv a.qvx a.avi", "Quarv b.bmp b.qvx"});
    RunQueue(&queue);
    FailJob(&queue, Take(&queue).id, "cannot start QuarvConv.EXE: file not found");
    EXPECT_EQ(States(queue)[0], "failed: cannot start QuarvConv.EXE: file not found");
    EXPECT_EQ(Take(&queue).commandLine, "\"C:\\Ozm\\Quarv.EXE\" b.bmp b.qvx");
}

// A whitespace-only line is refused and adds nothing. Trimming removes only the outer blanks and
// the CR/LF; the tab and double space inside are kept.
TEST(BatchQueue, BlankLinesAreNotJobsAndLinesAreTrimmed) {
    BatchQueue queue;
    EXPECT_FALSE(EnqueueJob(&queue, " \t\r\n"));
    EXPECT_TRUE(queue.jobs.empty());
    EXPECT_TRUE(EnqueueJob(&queue, " Quarv\ta.bmp  a.qvx \r\n"));
    EXPECT_EQ(AllJobLines(queue), std::vector<std::string>{"Quarv\ta.bmp  a.qvx"});
}

// A list entry is the state in brackets, two spaces, then the line.
TEST(BatchQueue, ListEntryShowsStateThenLine) {
    BatchQueue queue = QueueOf({"Drov b.bmp b.drv", "Quarv a.bmp a.qvx"});
    RunQueue(&queue);
    Take(&queue);
    EXPECT_EQ(JobListEntry(queue.jobs[0]),
              "[failed: the toolkit does not have the program \"Drov\"]  Drov b.bmp b.drv");
    EXPECT_EQ(JobListEntry(queue.jobs[1]), "[running]  Quarv a.bmp a.qvx");
}

// Done jobs are dropped (x and a). The failed Drov and the running c stay, with the cd lines above
// the jobs kept, so each kept job keeps its folder. The trailing cd C:\Three has no job after it
// and is left out.
TEST(BatchQueue, UnfinishedLinesKeepTheirFolders) {
    BatchQueue queue = QueueOf({"Quarv x.bmp x.qvx", "cd C:\\One", "Quarv a.bmp a.qvx", "Drov b.bmp b.drv",
                                "Quarv c.bmp c.qvx", "cd C:\\Two", "Quarv d.bmp d.qvx", "cd C:\\Three"});
    RunQueue(&queue);
    JobStart x = Take(&queue);
    FinishJob(&queue, x.id, 0, "");
    JobStart a = Take(&queue);
    FinishJob(&queue, a.id, 0, "");
    PauseAfterCurrentJob(&queue);
    RunQueue(&queue);
    JobStart c = Take(&queue);  // Drov fails on the way
    EXPECT_EQ(UnfinishedJobLines(queue),
              (std::vector<std::string>{"cd C:\\One", "Drov b.bmp b.drv", "Quarv c.bmp c.qvx", "cd C:\\Two",
                                        "Quarv d.bmp d.qvx"}));
    FinishJob(&queue, c.id, 0, "");
}

// One LastOutputLine case: raw program output and the line expected from it.
struct OutputCase {
    const char *output;
    const char *last;
};

// Both CR and LF end a line, so the last progress update written with bare CRs is the one kept.
// Trailing blank lines are skipped and the chosen line is trimmed; all-blank output gives an empty
// string.
const OutputCase kOutputCases[] = {
    {"quarv: reading a.bmp\r\nquarv: a.bmp: not a picture file\r\n", "quarv: a.bmp: not a picture file"},
    {"Compressing 1/8\rCompressing 8/8\r", "Compressing 8/8"},
    {"first\n  last line  \n\n", "last line"},
    {"only", "only"},
    {"", ""},
    {"\r\n \r\n", ""},
};

TEST(JobOutput, LastNonBlankLine) {
    for (const OutputCase &c : kOutputCases) EXPECT_EQ(LastOutputLine(c.output), c.last) << c.output;
}

}  // namespace
