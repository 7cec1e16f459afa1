/*
 * Serves DialogControls from a MemoryDialog: each entry point looks its control up by id in the
 * dialog's map and reads or writes one field, so tests can set a form and read back what dialog
 * logic did.
 */
#include "shell/port/memory_controls.h"

namespace {

// The map's operator[] turns an unknown id into a fresh control with its defaults (enabled, shown,
// nothing selected, drop-down at 100 percent), so reading an untouched control still answers and
// adds it.
MemoryControl &At(void *context, int id) { return static_cast<MemoryDialog *>(context)->controls[id]; }

std::string GetText(void *c, int id) { return At(c, id).text; }
void SetText(void *c, int id, const char *text) { At(c, id).text = text; }
bool IsChecked(void *c, int id) { return At(c, id).checked; }
void SetChecked(void *c, int id, bool checked) { At(c, id).checked = checked; }
void Enable(void *c, int id, bool enabled) { At(c, id).enabled = enabled; }
bool IsEnabled(void *c, int id) { return At(c, id).enabled; }
void AddItem(void *c, int id, const char *text) { At(c, id).items.push_back(text); }
int SelectedItem(void *c, int id) { return At(c, id).selected; }
void SelectItem(void *c, int id, int index) { At(c, id).selected = index; }
void Show(void *c, int id, bool shown) { At(c, id).shown = shown; }
bool IsShown(void *c, int id) { return At(c, id).shown; }
void SetDropDownWidth(void *c, int id, int percent) { At(c, id).dropDownPercent = percent; }

}  // namespace

DialogControls MemoryDialogControls(MemoryDialog *dialog) {
    return {dialog,  GetText,      SetText,    IsChecked, SetChecked, Enable,          IsEnabled,
            AddItem, SelectedItem, SelectItem, Show,      IsShown,    SetDropDownWidth};
}
