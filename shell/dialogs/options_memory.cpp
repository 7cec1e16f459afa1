#include "shell/dialogs/options_memory.h"

OptionsMemory &ProgramOptionsMemory() {
    // One per process, like the rest of the shell state; tests reset it.
    static OptionsMemory memory;
    return memory;
}
