#include "tools/quarv/speed_option.h"

#include "quarvmake.h"
#include "tools/common/switch_values.h"

// Looks at every word for --speed and consumes it together with its value, so the other words stay
// in order; if the option is repeated, the last level wins.
bool TakeSpeedOption(std::vector<std::string> *words, int32_t *level, std::string *error) {
    for (size_t i = 0; i < words->size(); ++i) {
        if ((*words)[i] != "--speed") continue;
        int64_t n = 0;
        if (i + 1 == words->size() || !ParseSwitchInteger((*words)[i + 1], 0, QUARVMAKE_FASTEST_SPEED, &n)) {
            *error = "--speed needs a level 0 to " + std::to_string(QUARVMAKE_FASTEST_SPEED) + ".";
            return false;
        }
        *level = static_cast<int32_t>(n);
        words->erase(words->begin() + static_cast<std::ptrdiff_t>(i),
                     words->begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // Steps back so that the word moved into slot i by the erase is also examined; at i of 0
        // the unsigned value wraps, and the loop's ++i brings it back to 0.
        --i;
    }
    return true;
}
