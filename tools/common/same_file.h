// Whether two names reach the same file (hard links, other spellings and
// relative paths included): a tool must not write over its own input.
#pragma once

bool SameFile(const char *a, const char *b);
