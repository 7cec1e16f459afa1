#pragma once
// Controls of one dialog, reached by id. Dialog logic reads and writes its
// form through this table, so the same code fills a real dialog and an
// in-memory one in the tests.
#include <string>

struct DialogControls {
    void *context;
    std::string (*getText)(void *context, int id);
    void (*setText)(void *context, int id, const char *text);
    bool (*isChecked)(void *context, int id);
    void (*setChecked)(void *context, int id, bool checked);
    void (*enable)(void *context, int id, bool enabled);
    bool (*isEnabled)(void *context, int id);
    // Combo boxes: items and the selected index (-1 for none).
    void (*addItem)(void *context, int id, const char *text);
    int (*selectedItem)(void *context, int id);
    void (*selectItem)(void *context, int id, int index);
    // Hidden controls take no room on screen and no clicks.
    void (*show)(void *context, int id, bool shown);
    bool (*isShown)(void *context, int id);
    // A combo's drop-down list, in percent of the combo's own width, so that
    // items longer than the closed combo show whole.
    void (*setDropDownWidth)(void *context, int id, int percentOfCombo);
};
