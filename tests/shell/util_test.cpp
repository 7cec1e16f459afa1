/*
 * Tests the shell's string helpers. These cover reading switches from command lines as numbers,
 * strings and fractions, trimming, adding a backslash, taking quoted names off a list, case
 * folding, and splitting file names.
 */
#include <gtest/gtest.h>

#include "shell/util/file_names.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

// A missing letter gives the default, so " /d400000" asked for 'L' gives 4. A switch with no
// digits, such as " /o", gives 0. A switch only counts at the start of the text or after a blank.
TEST(Switches, NumbersMatchLettersWithoutCase) {
    struct Case {
        const char *text;
        char letter;
        int expected;
    } cases[] = {
        {" /l-1", 'L', -1},    {" /d400000 /m3.0", 'D', 400000},
        {" /D75", 'd', 75},    {" /o", 'O', 0},
        {" /d400000", 'L', 4}, {"/p8", 'P', 8},
        {" x/p8", 'P', 4},  // a slash inside a value is no switch
    };
    for (const Case &c : cases) EXPECT_EQ(GetSwitchNum(c.text, c.letter, 4), c.expected) << c.text;
    // GetSwitch only reports whether the letter appears as a switch.
    EXPECT_TRUE(GetSwitch(" /d1 /o", 'O'));
    EXPECT_FALSE(GetSwitch(" /d1", 'O'));
}

TEST(Switches, StringValueIsRemovedWithItsBlank) {
    std::string command = "C:\\Ozm\\Quarv.EXE in.bmp out.qvx /d400 /#1234 /l4";
    std::string value;
    // Taking the '#' value also cuts " /#1234" out of the command, leading blank included, so the
    // other switches stay in place.
    GetSwitchStr(&command, '#', &value, "none");
    EXPECT_EQ(value, "1234");
    EXPECT_EQ(command, "C:\\Ozm\\Quarv.EXE in.bmp out.qvx /d400 /l4");
    GetSwitchStr(&command, 'Z', &value, "none");
    EXPECT_EQ(value, "none");
    // A 300-character value comes back cut to its first 255 characters.
    std::string longValue = " /f" + std::string(300, 'x');
    GetSwitchStr(&longValue, 'F', &value, "");
    EXPECT_EQ(value.size(), 255u);
}

// The digits are kept as written and not reduced, so "3.0" gives 30/10 and "12" gives 12/1. An
// absent 'M' gives the defaults 3/1.
TEST(Switches, FractionsKeepTheirDecimals) {
    struct Case {
        const char *text;
        int num, den;
    } cases[] = {{" /m3.0", 30, 10}, {" /m12", 12, 1}, {" /m2.5", 25, 10}, {" /d1", 3, 1}};
    for (const Case &c : cases) {
        int num = 0, den = 0;
        GetSwitchFractional(c.text, 'M', &num, &den, 3, 1);
        EXPECT_EQ(num, c.num) << c.text;
        EXPECT_EQ(den, c.den) << c.text;
    }
}

// AddBackslash adds nothing when the path already ends in one. Taking a quoted name from an empty
// list gives an empty name.
TEST(Text, TrimBackslashAndQuotedNames) {
    std::string text = " \t name with blanks  ";
    Trim(&text);
    EXPECT_EQ(text, "name with blanks");
    std::string blank = "   ";
    Trim(&blank);
    EXPECT_EQ(blank, "");
    std::string path = "C:\\clips";
    AddBackslash(&path);
    AddBackslash(&path);
    EXPECT_EQ(path, "C:\\clips\\");
    std::string list = "\"a b.bmp\" \"c.wav\"", out;
    GetAndRemoveFirstQuoted(&out, &list);
    EXPECT_EQ(out, "a b.bmp");
    GetAndRemoveFirstQuoted(&out, &list);
    EXPECT_EQ(out, "c.wav");
    GetAndRemoveFirstQuoted(&out, &list);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(EqualsFolded("CLIP.QVX", "clip.qvx"));
    // Bytes above 127 are compared as they stand.
    EXPECT_FALSE(EqualsFolded("\xC9T\xC9.qvx", "\xE9t\xE9.qvx"));  // only a to z fold
}

// A dot in a folder name is no extension, and only the last dot of the name counts. A second path
// with its own drive replaces the folder instead of joining it.
TEST(FileNames, PiecesAndExtensions) {
    EXPECT_STREQ(ExtensionOf("C:\\a.dir\\clip"), "");
    EXPECT_STREQ(ExtensionOf("C:\\a.dir\\clip.tar.qvx"), ".qvx");
    EXPECT_FALSE(HasExtension("D:file"));
    EXPECT_EQ(GetFilePieces("C:\\clips\\take.qvx", true, true, false, false), "C:\\clips\\");
    EXPECT_EQ(GetFilePieces("C:\\clips\\take.qvx", false, false, true, true), "take.qvx");
    EXPECT_EQ(JoinFolder("C:\\clips", "take.qvx"), "C:\\clips\\take.qvx");
    EXPECT_EQ(JoinFolder("C:\\clips", "D:\\other.qvx"), "D:\\other.qvx");
}
