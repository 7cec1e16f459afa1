// 64-bit positions in C stdio files: video files pass 2 GB, and the plain
// fseek/ftell of 32-bit runtimes cannot reach that far.
#pragma once

#include <cstdint>
#include <cstdio>

bool SeekTo(FILE *file, uint64_t offset);
// The file's size in bytes; leaves the position at the end.
bool FileSize(FILE *file, uint64_t *size);
bool FilePosition(FILE *file, uint64_t *position);
