#pragma once
// A shell over the in-memory port, with a fresh temporary folder as its
// CurrentFolder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main/shell_state.h"
#include "shell/port/memory_port.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates a file in the folder holding the bytes.
    void MakeFile(const std::string &name, const std::string &bytes = "");
    std::string PathOf(const std::string &name) const { return folder + "/" + name; }
    std::vector<std::string> Notices() const;

    std::string folder;
    MemoryPort port;
    Shell shell;
};
