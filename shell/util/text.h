#pragma once
// Text helpers of the shell. Texts are 8-bit; name comparisons fold the ASCII
// letters a to z only, so names in other code pages compare byte for byte.
#include <string>

char FoldAscii(char c);
bool EqualsFolded(const char *a, const char *b);
bool IsBlank(char c);  // codes 1 to 32; bytes of 128 and above belong to names

// Removes blanks at both ends; an all-blank text becomes empty.
void Trim(std::string *text);
// Appends "\" unless the path already ends with one.
void AddBackslash(std::string *path);
// Moves the first double-quoted name of the list into out (without quotes) and
// removes it from the list; out is empty when no quoted name is left.
void GetAndRemoveFirstQuoted(std::string *out, std::string *list);
// Cuts a text to at most max characters.
void LimitLength(std::string *text, size_t max);
// printf into a std::string; the shell's texts are short, but commands may hold
// a whole NameList, so the result is sized to fit.
std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
