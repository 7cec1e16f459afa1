/*
 * Keeps jobs in a vector in the user's order, and moves each job from queued to running and then
 * to done or failed. After RunQueue the caller repeatedly calls TakeNextJob to start one program,
 * then reports its end through FinishJob or FailJob. Those two find the job by id, because MoveJob
 * may have shifted its index. A requested pause takes effect in EndOfJob once the running job
 * ends, or at once when none runs. A job's folder is not stored but found by scanning up for the
 * nearest "cd" line.
 */
#include "tools/ozmbatch/batch_queue.h"

#include "tools/ozmbatch/job_line.h"

namespace {

BatchJob *JobById(BatchQueue *queue, int id) {
    for (BatchJob &job : queue->jobs) {
        if (job.id == id) return &job;
    }
    return nullptr;
}

bool HasRunningJob(const BatchQueue &queue) {
    for (const BatchJob &job : queue.jobs) {
        if (job.state == JOB_RUNNING) return true;
    }
    return false;
}

// The index of the last "cd" line above index, or -1.
int FolderLineAbove(const BatchQueue &queue, size_t index) {
    // Counts down from index - 1 to 0 without wrapping; for index 0 the loop never runs.
    for (size_t i = index; i-- > 0;) {
        if (ParseJobLine(queue.jobs[i].line).kind == JOB_CHANGE_FOLDER) return static_cast<int>(i);
    }
    return -1;
}

std::string JobFolder(const BatchQueue &queue, size_t index, const std::string &startFolder) {
    int cd = FolderLineAbove(queue, index);
    // With no "cd" above it, a job runs in startFolder.
    return cd < 0 ? startFolder : ParseJobLine(queue.jobs[cd].line).folder;
}

// Settles the job at index if it needs no program; true if it did.
bool SettleWithoutProgram(BatchJob *job) {
    JobLine line = ParseJobLine(job->line);
    if (line.kind == JOB_PROGRAM) return false;
    // Unknown programs fail with a message; "cd" lines and blank lines count as done.
    if (line.kind == JOB_UNKNOWN) {
        job->state = JOB_FAILED;
        job->result = UnknownProgramMessage(line);
    } else {
        job->state = JOB_DONE;
    }
    return true;
}

void EndOfJob(BatchQueue *queue) {
    // Without a pause request the queue keeps running, and the next TakeNextJob continues.
    if (!queue->pauseRequested) return;
    queue->running = false;
    queue->pauseRequested = false;
}

}  // namespace

bool EnqueueJob(BatchQueue *queue, const std::string &line) {
    const char *const kBlanks = " \t\r\n";
    size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) return false;
    BatchJob job;
    // nextId only grows, so ids stay unique after jobs are removed.
    job.id = queue->nextId++;
    // For "  Quarv x \r\n", first is 2 and the last non-blank is 8, so 8 + 1 - 2 = 7 characters
    // give "Quarv x".
    job.line = line.substr(first, line.find_last_not_of(kBlanks) + 1 - first);
    queue->jobs.push_back(job);
    return true;
}

bool MoveJob(BatchQueue *queue, size_t index, int step) {
    // A step of -1 at index 0 wraps to the largest size_t and fails the bound check, so moving off
    // either end returns false.
    size_t target = index + static_cast<size_t>(step);
    if (index >= queue->jobs.size() || target >= queue->jobs.size()) return false;
    std::swap(queue->jobs[index], queue->jobs[target]);
    return true;
}

bool RemoveJob(BatchQueue *queue, size_t index) {
    if (index >= queue->jobs.size() || queue->jobs[index].state == JOB_RUNNING) return false;
    queue->jobs.erase(queue->jobs.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void RunQueue(BatchQueue *queue) {
    queue->running = true;
    queue->pauseRequested = false;
}

void PauseAfterCurrentJob(BatchQueue *queue) {
    if (!queue->running) return;
    queue->pauseRequested = true;
    if (!HasRunningJob(*queue)) EndOfJob(queue);
}

bool TakeNextJob(BatchQueue *queue, const std::string &toolkitFolder, const std::string &startFolder, JobStart *start) {
    if (!queue->running || HasRunningJob(*queue)) return false;
    for (size_t i = 0; i < queue->jobs.size(); ++i) {
        BatchJob &job = queue->jobs[i];
        // Lines that need no program are settled and skipped here, so one call may pass several of
        // them.
        if (job.state != JOB_QUEUED || SettleWithoutProgram(&job)) continue;
        job.state = JOB_RUNNING;
        start->id = job.id;
        start->commandLine = JobCommandLine(ParseJobLine(job.line), toolkitFolder);
        // The folder is worked out from the job's current position, so moving a "cd" line changes
        // the folder of the jobs below it.
        start->folder = JobFolder(*queue, i, startFolder);
        return true;
    }
    // With no queued job left the queue stops, and any pending pause is cleared.
    queue->running = false;
    queue->pauseRequested = false;
    return false;
}

void FinishJob(BatchQueue *queue, int id, unsigned long exitCode, const std::string &lastOutput) {
    BatchJob *job = JobById(queue, id);
    if (job) {
        job->state = exitCode == 0 ? JOB_DONE : JOB_FAILED;
        job->result.clear();
        if (exitCode != 0) job->result = "exit code " + std::to_string(exitCode);
        // Exit code 3 with the output "bad file" gives "exit code 3: bad file".
        if (exitCode != 0 && !lastOutput.empty()) job->result += ": " + lastOutput;
    }
    // This runs even for an id that is no longer found, so a pending pause still takes effect.
    EndOfJob(queue);
}

void FailJob(BatchQueue *queue, int id, const std::string &reason) {
    BatchJob *job = JobById(queue, id);
    if (job) {
        job->state = JOB_FAILED;
        job->result = reason;
    }
    EndOfJob(queue);
}

std::string JobStateText(const BatchJob &job) {
    static const char *const kStateNames[] = {"queued", "running", "done", "failed"};
    // The array follows the enum's order, so each state indexes its own name.
    std::string text = kStateNames[job.state];
    if (job.state == JOB_FAILED) text += ": " + job.result;
    return text;
}

std::string JobListEntry(const BatchJob &job) { return "[" + JobStateText(job) + "]  " + job.line; }

std::vector<std::string> AllJobLines(const BatchQueue &queue) {
    std::vector<std::string> lines;
    for (const BatchJob &job : queue.jobs) lines.push_back(job.line);
    return lines;
}

std::vector<std::string> UnfinishedJobLines(const BatchQueue &queue) {
    std::vector<std::string> lines;
    // Tracks the "cd" already written, so jobs under the same "cd" share one copy of it.
    int lastKeptFolder = -1;
    for (size_t i = 0; i < queue.jobs.size(); ++i) {
        const BatchJob &job = queue.jobs[i];
        // Done jobs and "cd" lines are dropped; a "cd" returns only above a job that is kept. For
        // "cd A", J1 done, J2 failed, "cd B", J3 queued, the result is "cd A", J2, "cd B", J3.
        if (job.state == JOB_DONE || ParseJobLine(job.line).kind == JOB_CHANGE_FOLDER) continue;
        int cd = FolderLineAbove(queue, i);
        if (cd >= 0 && cd != lastKeptFolder) lines.push_back(queue.jobs[cd].line);
        lastKeptFolder = cd;
        lines.push_back(job.line);
    }
    return lines;
}
