// A failed file operation as the user needs to hear it: which file, and the
// system's reason. The reasons are found by trying the operation again
// rather than read from errno after the fact, which the library's and the C
// library's later calls may have changed.
#pragma once

#include <string>

// "cannot open 'clip.y4m': No such file or directory." Without a reason
// (error 0): "cannot open 'clip.y4m'."
std::string FileFailure(const char *action, const std::string &name, int error);

// The system's reason name cannot be opened and read now; 0 when it can.
int ReasonCannotRead(const std::string &name);

// The system's reason no new file can be made under name now; 0 when one
// could (the file made to find out is removed again).
int ReasonCannotCreate(const std::string &name);

// FileFailure("cannot read", name, ReasonCannotRead(name)).
std::string CannotRead(const std::string &name);
