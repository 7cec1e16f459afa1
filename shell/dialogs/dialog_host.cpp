#include "shell/dialogs/dialog_host.h"

namespace {

// One runner per process: the program has one user-interface thread and shows
// one modal dialog at a time.
ModalDialogRunner g_runner = nullptr;

}  // namespace

bool DispatchDialogCommand(const DialogProcedureTable &table, void *record, DialogWindow *window, int id) {
    for (int i = 0; i < table.routeCount; ++i) {
        const CommandRoute &route = table.routes[i];
        if (id >= route.first && id <= route.last) {
            route.handle(record, window, id);
            return true;
        }
    }
    return false;
}

void SetModalDialogRunner(ModalDialogRunner runner) { g_runner = runner; }

int RunModalDialog(WindowId owner, const DialogProcedureTable &table, void *record) {
    return g_runner ? g_runner(owner, &table, record) : 0;
}
