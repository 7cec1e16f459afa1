// The scheduler's queue: job lines in the order the user wants them run, each
// with its state. It runs one job at a time from Run until no queued job is
// left or a pause asked for after the current job; a failed job does not stop
// it. Jobs carry ids so that a running job is found again after the user has
// moved the others around it.
#pragma once

#include <string>
#include <vector>

enum JobState { JOB_QUEUED, JOB_RUNNING, JOB_DONE, JOB_FAILED };

struct BatchJob {
    int id = 0;
    std::string line;
    JobState state = JOB_QUEUED;
    std::string result;  // why a job failed
};

struct BatchQueue {
    std::vector<BatchJob> jobs;
    int nextId = 1;
    bool running = false;         // Run pressed and jobs left
    bool pauseRequested = false;  // stop once the running job ends
};

// What starts one program job: its command line and its folder.
struct JobStart {
    int id = 0;
    std::string commandLine;
    std::string folder;
};

// Blank lines are not jobs: false, nothing added. Lines are kept without
// leading and trailing blanks, so that a list file holds one job a line.
bool EnqueueJob(BatchQueue *queue, const std::string &line);
// Moves the job at index one place up (step -1) or down (+1); false at an end.
bool MoveJob(BatchQueue *queue, size_t index, int step);
// A running job stays: its program is already started.
bool RemoveJob(BatchQueue *queue, size_t index);

void RunQueue(BatchQueue *queue);
// Stops at once when no job runs, else once the running job ends.
void PauseAfterCurrentJob(BatchQueue *queue);

// The next program job to start, marked running. "cd" lines pass as done and
// jobs of programs the toolkit lacks fail on the way. False when none is left
// (the queue then stops), a job is running, or the queue is not running.
// Programs start from toolkitFolder (ending in a separator); jobs before any
// "cd" run in startFolder.
bool TakeNextJob(BatchQueue *queue, const std::string &toolkitFolder, const std::string &startFolder, JobStart *start);
// The program of job id ended: exit code 0 is done, any other a failure that
// shows the code and the program's last line of output.
void FinishJob(BatchQueue *queue, int id, unsigned long exitCode, const std::string &lastOutput);
// The program of job id could not be started, for the reason given.
void FailJob(BatchQueue *queue, int id, const std::string &reason);

// "queued", "running", "done" or "failed: " and the reason.
std::string JobStateText(const BatchJob &job);
// How the scheduler's list shows a job: its state in brackets, then its line.
std::string JobListEntry(const BatchJob &job);
// Every job's line, for saving the list as the user sees it.
std::vector<std::string> AllJobLines(const BatchQueue &queue);
// The lines still to be done (queued, running or failed), each program job
// preceded by the "cd" it depends on: what the default list keeps between sessions.
std::vector<std::string> UnfinishedJobLines(const BatchQueue &queue);
