// libFuzzer target of list files: the bytes are a list file (".lst") that
// the list editor loads; its entries are then written back as lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "shell/dialogs/list_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FuzzShell fuzz;
    std::string name = FuzzFolder() + "/clips.lst";
    WriteFuzzFile(name, data, size);
    ListEditor editor;
    LoadListSource(fuzz.shell, &editor, "clips.lst");
    for (const std::string &entry : editor.entries) {
        if (entry.size() >= kListLineSize + editor.listFolder.size() + 2) abort();
        LineFromEntry(entry, editor.listFolder);
    }
    ListEditorWindowText(editor);
    // The same bytes as one line of a list and as a NameList to sort.
    std::string text(reinterpret_cast<const char *>(data), size);
    EntryFromLine(text.substr(0, kListLineSize - 1), editor.listFolder);
    SortNameList(&text);
    fuzz.port = MemoryPort{};
    return 0;
}
