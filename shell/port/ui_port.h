#pragma once
// Everything the shell asks of the system, as one table of functions over a
// context. The Win32 program fills it with the real services; the tests with
// an in-memory one that records calls and plays back scripted answers.
#include <cstdint>

using WindowId = intptr_t;  // a window handle as a number; 0 is none

// Message box styles and answers carry the system's values so that the Win32
// port hands them on unchanged.
enum BoxStyle : unsigned {
    BOX_OK = 0x0,
    BOX_YES_NO_CANCEL = 0x3,
    BOX_YES_NO = 0x4,
    BOX_ICON_ERROR = 0x10,
    BOX_ICON_QUESTION = 0x20,
    BOX_ICON_INFORMATION = 0x40,
};
enum BoxAnswer : int { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// The fields of the system's open and save dialogs that the shell sets.
struct FileDialogRequest {
    WindowId owner;
    const char *filter;  // description and pattern pairs, each zero-terminated, then an empty text
    unsigned filterIndex;
    char *buffer;
    unsigned bufferSize;
    const char *initialFolder;
    const char *title;
    const char *defaultExtension;
    unsigned flags;  // the system's OFN_ values
};

struct UiPort {
    void *context;
    int (*messageBox)(void *context, WindowId owner, const char *text, const char *caption, unsigned style);
    bool (*openFileDialog)(void *context, FileDialogRequest *request);
    bool (*saveFileDialog)(void *context, FileDialogRequest *request);
    // Fills path (256 bytes) with the chosen folder.
    bool (*chooseFolder)(void *context, WindowId owner, const char *title, char *path);
    // Starts a command line; the result follows the system's rule that 32 or
    // less is a failure.
    unsigned (*startProcess)(void *context, const char *command);
    // Opens a document with the system shell; a null verb is the default verb.
    bool (*shellOpen)(void *context, WindowId owner, const char *verb, const char *file, const char *folder);
    // The user's profile; values are cut to size - 1 characters.
    void (*profileString)(void *context, const char *section, const char *key, const char *fallback, char *out,
                          unsigned size);
    int (*profileInt)(void *context, const char *section, const char *key, int fallback);
    void (*writeProfileString)(void *context, const char *section, const char *key, const char *value);
    bool (*copyToClipboard)(void *context, const char *text);
    bool (*shiftOrCtrlHeld)(void *context);
    // The next top-level window after `after` (0: the first) with that title.
    WindowId (*findTopWindow)(void *context, WindowId after, const char *title);
    intptr_t (*sendMessage)(void *context, WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam);
    intptr_t (*sendCopyData)(void *context, WindowId window, WindowId from, uintptr_t tag, const void *data,
                             unsigned size);
    void (*bringToFront)(void *context, WindowId window);
    void (*postMessage)(void *context, WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam);
    // Creates a new empty temporary file; its path (260 bytes) goes to path.
    bool (*makeTempFile)(void *context, char *path);
    // String-table block of an executable loaded as data: units read, or -1.
    int (*loadStringBlock)(void *context, const char *path, unsigned block, uint16_t *units, int maxUnits);
    void (*setCurrentFolder)(void *context, const char *folder);
    uint32_t (*milliseconds)(void *context);
    // The main dialog's file-name box, cut to size - 1 characters.
    void (*fetchSelection)(void *context, char *out, unsigned size);
    void (*showWaitCursor)(void *context, bool on);
    // The message the system registers under name for every process; 0 when
    // it cannot.
    unsigned (*registerMessage)(void *context, const char *name);
    // Lists the main dialog's folder again, so that files made since show.
    void (*refreshFolderListing)(void *context);
};
