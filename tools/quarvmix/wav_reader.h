// The sound code moved to tools/common, shared with the compressor and the
// decoder; this name stays for code that still includes it from here.
#pragma once

#include "tools/common/wav_reader.h"
