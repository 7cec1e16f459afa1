/*
 * Lets dialogs run without a window. DialogTest::SetUp installs ScriptedRunner as the modal
 * runner. Each time a dialog opens, it builds a FakeDialog over an in-memory form, calls the
 * dialog's init, and runs the steps queued by WhileOpen. It then returns the end result. Every
 * FakeDialog stays in g_runs until TearDown, so tests can inspect it after the dialog closes.
 */
#include "tests/shell/dialog_fixture.h"

#include <memory>

#include "shell/dialogs/options_memory.h"
#include "shell/launch/batch_editor.h"

namespace {

struct ScriptedRuns {
    std::function<void(FakeDialog &)> steps;
    std::vector<std::unique_ptr<FakeDialog>> shown;
};
// This exists only between SetUp and TearDown, and the callbacks below read it without a check.
ScriptedRuns *g_runs = nullptr;

FakeDialog &Of(void *context) { return *static_cast<FakeDialog *>(context); }

void SetTitle(void *context, const char *text) { Of(context).title = text; }

// Every menu and its checked item are recorded. Answers are taken from the front of menuAnswers,
// and 0 is returned once they run out.
int PopupMenu(void *context, int, const char *const *items, int count, int checkedItem) {
    FakeDialog &d = Of(context);
    d.menus.emplace_back(items, items + count);
    d.menuChecks.push_back(checkedItem);
    if (d.menuAnswers.empty()) return 0;
    int answer = d.menuAnswers.front();
    d.menuAnswers.pop_front();
    return answer;
}

void End(void *context, int result) {
    Of(context).ended = true;
    Of(context).result = result;
}

// The steps run synchronously inside the modal call. If none of them ends the dialog, 0 is
// returned as the result.
int ScriptedRunner(WindowId, const DialogProcedureTable *table, void *record) {
    g_runs->shown.push_back(std::make_unique<FakeDialog>());
    FakeDialog &d = *g_runs->shown.back();
    d.Open(*table, record);
    if (g_runs->steps) g_runs->steps(d);
    return d.ended ? d.result : 0;
}

}  // namespace

void FakeDialog::Open(const DialogProcedureTable &procedures, void *dialogRecord) {
    table = &procedures;
    record = dialogRecord;
    controls = MemoryDialogControls(&form);
    // The window holds this FakeDialog as its context, so each callback can find it through Of. It
    // must be built before init runs, because init fills the form through these controls.
    window = {this, 5151, controls, SetTitle, PopupMenu, End};
    table->init(record, &window);
}

void FakeDialog::Click(int id) {
    // Clicks after End are ignored, so steps queued after the dialog closes have no effect.
    if (!ended) DispatchDialogCommand(*table, record, &window, id);
}

void FakeDialog::Tick(int id) {
    // The tick is flipped before dispatch, so the handler reads the new state.
    form.controls[id].checked = !form.controls[id].checked;
    Click(id);
}

void FakeDialog::Type(int id, const std::string &text) { form.controls[id].text = text; }

void DialogTest::SetUp() {
    ShellTest::SetUp();
    g_runs = new ScriptedRuns;
    SetModalDialogRunner(ScriptedRunner);
    // Options memory is reset so that remembered hints and choices do not carry over from one test
    // to the next.
    ProgramOptionsMemory() = OptionsMemory();
}

void DialogTest::TearDown() {
    // The runner is removed before g_runs is freed, so no later open can reach a deleted object.
    SetModalDialogRunner(nullptr);
    delete g_runs;
    g_runs = nullptr;
    ShellTest::TearDown();
}

void DialogTest::WhileOpen(std::function<void(FakeDialog &)> steps) { g_runs->steps = std::move(steps); }

FakeDialog &DialogTest::LastDialog() { return *g_runs->shown.back(); }

int DialogTest::DialogsShown() const { return static_cast<int>(g_runs->shown.size()); }

void DialogTest::AddBatchEditor() { port.windows.push_back({77, "Ozm Batch Editor", kBatchIdentifyAnswer, {}}); }

std::vector<std::string> DialogTest::SentJobs() const {
    std::vector<std::string> jobs;
    for (const RecordedCopyData &sent : port.copyData) jobs.push_back(sent.data);
    return jobs;
}
