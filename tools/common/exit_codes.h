// What a tool's exit status says: the same for every tool and in every
// manual page, so that scripts can tell a mistyped command from a failure.
#pragma once

constexpr int kExitWritten = 0;  // every output named was written (qvxinfo: the file was read whole)
constexpr int kExitFailed = 1;   // an input, an output or the work failed; the message says which
constexpr int kExitUsage = 2;    // the command line was refused before anything was read or written
