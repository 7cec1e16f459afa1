#pragma once
// The generic shape of the shell's modal dialogs: a record of the dialog's own
// data, an init handler and small command handlers routed by control id. The
// Win32 program runs the template for real; tests run the same handlers over an
// in-memory form.
#include "shell/port/dialog_controls.h"
#include "shell/port/ui_port.h"

// What a running dialog offers its handlers besides its controls.
struct DialogWindow {
    void *context;
    WindowId window;
    DialogControls controls;
    void (*setTitle)(void *context, const char *text);
    // A pop-up menu 16 pixels right of and 16 pixels above the anchor control's
    // top-left corner, the checked item marked; returns the chosen item's index
    // plus 1, or 0 when the menu was dismissed.
    int (*popupMenu)(void *context, int anchorId, const char *const *items, int count, int checkedItem);
    // Closes the dialog; RunModalDialog returns the result.
    void (*end)(void *context, int result);
};

using CommandHandler = void (*)(void *record, DialogWindow *window, int id);

// Clicks of the controls first to last go to one handler.
struct CommandRoute {
    int first, last;
    CommandHandler handle;
};

struct DialogProcedureTable {
    const char *templateName;
    void (*init)(void *record, DialogWindow *window);
    const CommandRoute *routes;
    int routeCount;
};

// Hands a click to the route that covers the id; false when none does.
bool DispatchDialogCommand(const DialogProcedureTable &table, void *record, DialogWindow *window, int id);

// Shows the table's template modally, owned by and centred over owner; the
// result is the value given to end, or 0 when the dialog could not be shown.
using ModalDialogRunner = int (*)(WindowId owner, const DialogProcedureTable *table, void *record);

// The Win32 program installs the real runner; tests install a scripted one.
void SetModalDialogRunner(ModalDialogRunner runner);
int RunModalDialog(WindowId owner, const DialogProcedureTable &table, void *record);
