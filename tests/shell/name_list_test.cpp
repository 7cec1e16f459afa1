/*
 * Tests text helpers for highlighted-file lists and output names. They split a list into quoted or
 * bare names, quote names holding blanks, make paths relative to a folder, and replace extensions.
 * They also choose a default output name that differs from the input, and read the output type
 * table and its NUL-separated filter strings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/launch/name_list.h"
#include "shell/launch/output_types.h"

namespace {

// Collects names until `TakeNextName` returns null or yields an empty name, so an empty list gives
// no names.
std::vector<std::string> Names(const char *list) {
    std::vector<std::string> names;
    std::string name;
    for (const char *p = list; p;) {
        p = TakeNextName(p, &name);
        if (name.empty()) break;
        names.push_back(name);
    }
    return names;
}

}  // namespace

// Unquoted text is one name even with blanks, and an unclosed quote runs to the end. Blanks after
// the last name make `TakeNextName` return null.
TEST(NameList, ParsesQuotedAndBareNames) {
    struct Case {
        const char *list;
        std::vector<std::string> names;
    } cases[] = {
        {"clip.qvx", {"clip.qvx"}},
        {"my clip.qvx", {"my clip.qvx"}},  // one highlighted name holding blanks
        {"\"a.bmp\" \"b c.wav\" ", {"a.bmp", "b c.wav"}},
        {" \t\"unclosed name", {"unclosed name"}},
        {"", {}},
        {"\"\xE9t\xE9.qvx\"", {"\xE9t\xE9.qvx"}},  // bytes of 128 and above are name bytes
    };
    for (const Case &c : cases) EXPECT_EQ(Names(c.list), c.names) << c.list;
    std::string name;
    EXPECT_EQ(TakeNextName("\"a.bmp\"   ", &name), nullptr);
    EXPECT_EQ(CountNames("\"a\" \"b\" \"c\"", 10), 3);
}

// The return is the count of characters appended: 6 for a bare name, 10+2 quotes=12 for one with a
// blank.
TEST(NameList, QuotesOnlyNamesWithBlanks) {
    std::string out;
    EXPECT_EQ(QuoteIfBlank(&out, "in.bmp"), 6u);
    out += ' ';
    EXPECT_EQ(QuoteIfBlank(&out, "my out.qvx"), 12u);
    EXPECT_EQ(out, "in.bmp \"my out.qvx\"");
}

// The folder matches regardless of case and of a trailing backslash, while another folder keeps
// the full path. The dot in "v1.2" is not an extension, so a dot is appended. `StripMarkedNumbers`
// drops each ':' and the digits after it.
TEST(NameList, RelativeNamesAndExtensions) {
    EXPECT_EQ(MakeRelative("C:\\Clips\\a.qvx", "c:\\clips"), "a.qvx");
    EXPECT_EQ(MakeRelative("C:\\Clips\\a.qvx", "C:\\Clips\\"), "a.qvx");
    EXPECT_EQ(MakeRelative("C:\\Other\\a.qvx", "C:\\Clips"), "C:\\Other\\a.qvx");
    EXPECT_EQ(ReplaceExtension("clip.avi", "qvx"), "clip.qvx");
    EXPECT_EQ(ReplaceExtension("clip", "qvx"), "clip.qvx");
    EXPECT_EQ(ReplaceExtension("C:\\v1.2\\clip", ""), "C:\\v1.2\\clip.");
    EXPECT_EQ(StripMarkedNumbers("/s2:5000 /x:1", ':'), "/s2 /x");
}

TEST(NameList, DefaultOutputNameNeverProposesTheInput) {
    struct Case {
        const char *input;
        int type;
        const char *expected;
    } cases[] = {
        {"frame00??.bmp*1-12", 0, "frame00.qvx"},
        {"clip.qvx", 0, "New_clip.qvx"},
        {"C:\\v\\CLIP.QVX", 0, "C:\\v\\New_CLIP.QVX"},
        {"clip.avi", 1, "clip.drl"},
        {"song.wav", 15, "song."},
    };
    for (const Case &c : cases) EXPECT_EQ(DefaultOutputName(c.input, c.type), c.expected) << c.input;
}

// Type 0's filter is its own pair plus the all-files pair and a closing NUL, 53 bytes. Type 15
// yields only the two NULs.
TEST(OutputTypes, TellingEntries) {
    EXPECT_STREQ(kOutputTypes[2].pattern, "*.lst;*.list");
    EXPECT_STREQ(kOutputTypes[10].extension, "tif");
    EXPECT_STREQ(kOutputTypes[14].description, "Screen savers (*.scr)");
    std::string filter = OutputTypeFilter(0);
    EXPECT_EQ(filter, std::string("Quarv Video files (*.qvx)\0*.qvx\0All files (*.*)\0*.*\0\0", 53));
    EXPECT_EQ(OutputTypeFilter(15), std::string(2, '\0'));
}
