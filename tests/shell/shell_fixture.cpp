/*
 * Sets up and removes each shell test's surroundings. SetUp creates a fresh temporary folder and
 * points the shell's current folder and the port's temporary folder at it, with fixed dialog and
 * panel handles. TearDown deletes the folder and everything in it.
 */
#include "tests/shell/shell_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/main/messages.h"

void ShellTest::SetUp() {
    char templ[] = "/tmp/ozmshellXXXXXX";
    // mkdtemp replaces the X characters in place, so afterwards templ holds the path of the folder
    // it created.
    ASSERT_NE(mkdtemp(templ), nullptr);
    folder = templ;
    shell.port = MemoryUiPort(&port);
    shell.mainDialog = 4242;
    shell.toolPanel = 4343;
    shell.programFolder = "C:\\Ozm\\";
    shell.settings.currentFolder = folder;
    port.tempFolder = folder;
}

void ShellTest::TearDown() { std::filesystem::remove_all(folder); }

void ShellTest::MakeFile(const std::string &name, const std::string &bytes) {
    FILE *f = fopen(PathOf(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::vector<std::string> ShellTest::Notices() const { return PostedNotices(port, MSG_SHOW_NOTICE); }
