/*
 * Small string helpers that other shell code builds on: case folding of ASCII letters, blank tests
 * on codes 1 to 32, in-place trimming and path and quote editing, and a printf that returns a
 * std::string.
 */
#include "shell/util/text.h"

#include <cstdarg>
#include <cstdio>

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsFolded(const char *a, const char *b) {
    for (; *a && *b; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
    }
    // The strings are equal only when both end together, so "AB" against "abc" is unequal.
    return *a == *b;
}

bool IsBlank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Casting to unsigned char keeps bytes of 128 and above, which are negative as char on some
    // builds, out of the blank range.
    return u >= 1 && u <= 32;
}

void Trim(std::string *text) {
    size_t begin = 0;
    while (begin < text->size() && IsBlank((*text)[begin])) ++begin;
    size_t end = text->size();
    while (end > begin && IsBlank((*text)[end - 1])) --end;
    *text = text->substr(begin, end - begin);
}

void AddBackslash(std::string *path) {
    if (path->empty() || path->back() != '\\') path->push_back('\\');
}

void GetAndRemoveFirstQuoted(std::string *out, std::string *list) {
    out->clear();
    size_t open = list->find('"');
    if (open == std::string::npos) return;
    size_t close = list->find('"', open + 1);
    // An unclosed quote takes the rest of the list as the name and removes it. The list "\"a b\"
    // \"c\"" gives out "a b" and leaves " \"c\"".
    size_t end = close == std::string::npos ? list->size() : close + 1;
    *out = list->substr(open + 1, (close == std::string::npos ? list->size() : close) - open - 1);
    list->erase(open, end - open);
}

void LimitLength(std::string *text, size_t max) {
    if (text->size() > max) text->resize(max);
}

std::string Format(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The first vsnprintf only measures. A va_list can be walked only once, so the copy is used
    // for the writing call. The extra byte holds the terminating zero and is then cut off; an
    // empty result or a format error returns "".
    int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string result;
    if (length > 0) {
        result.resize(static_cast<size_t>(length) + 1);
        vsnprintf(&result[0], result.size(), format, again);
        result.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return result;
}
