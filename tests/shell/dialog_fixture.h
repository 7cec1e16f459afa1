#pragma once
// Options dialogs over an in-memory form: a scripted runner stands in for the
// system's modal dialog, so the whole path from a ToolPanel button to the
// started command runs without a window.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/dialogs/dialog_host.h"
#include "shell/port/memory_controls.h"
#include "tests/shell/shell_fixture.h"

struct FakeDialog {
    MemoryDialog form;
    DialogControls controls;
    DialogWindow window;
    const DialogProcedureTable *table = nullptr;
    void *record = nullptr;
    std::string title;
    std::deque<int> menuAnswers;  // then dismissed
    std::vector<std::vector<std::string>> menus;
    std::vector<int> menuChecks;
    bool ended = false;
    int result = 0;

    // Starts the dialog: its init handler fills the form.
    void Open(const DialogProcedureTable &procedures, void *dialogRecord);
    // A button or option click.
    void Click(int id);
    // A click on an automatic tick box: the system toggles it, then the dialog hears of it.
    void Tick(int id);
    void Type(int id, const std::string &text);
    std::string Text(int id) { return form.controls[id].text; }
    bool Checked(int id) { return form.controls[id].checked; }
    bool Enabled(int id) { return form.controls[id].enabled; }
};

class DialogTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the user does while the next dialog is open.
    void WhileOpen(std::function<void(FakeDialog &)> steps);
    // The dialog of the last run (its form as it was when it closed).
    FakeDialog &LastDialog();
    int DialogsShown() const;
    // A batch editor that accepts every job.
    void AddBatchEditor();
    std::vector<std::string> SentJobs() const;
};
