// OzmInfo's command line as the shell's "File info" writes it.
#include "tools/ozminfo/info_arguments.h"

#include <gtest/gtest.h>

TEST(InfoArguments, TakesNamesAndOffsets) {
    const struct {
        const char *tail;
        std::vector<InfoFile> files;
    } cases[] = {
        {"/#1234 \"C:\\clips\\a clip.qvx\"", {{"C:\\clips\\a clip.qvx", 0}}},
        {"/#1 \"C:\\show.exe|40960\"", {{"C:\\show.exe", 40960}}},
        {"\"a.qvx\" \"b.qvx|0\"", {{"a.qvx", 0}, {"b.qvx", 0}}},
        // Only a number after the bar is an offset.
        {"\"odd|name\"", {{"odd|name", 0}}},
        {"\"a.qvx|\"", {{"a.qvx|", 0}}},
        {"/#5", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        std::vector<InfoFile> files = ParseInfoArguments(c.tail);
        ASSERT_EQ(files.size(), c.files.size()) << c.tail;
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].name, c.files[i].name) << c.tail;
            EXPECT_EQ(files[i].offset, c.files[i].offset) << c.tail;
        }
    }
}
