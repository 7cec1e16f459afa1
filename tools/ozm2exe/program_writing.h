// Writing the self-playing program: the filled-in stub, then each video's
// bytes, under a temporary name that replaces the output only when whole,
// so that a failure leaves no half program and an old output untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty when output now holds stub followed by the inputs, with *size its
// bytes; otherwise the sentence naming the file that failed.
std::string WriteProgram(const std::vector<uint8_t> &stub, const std::vector<std::string> &inputs,
                         const std::string &output, uint64_t *size);

// The whole of a file up to maxBytes; empty, or the sentence saying why not.
std::string ReadWholeStub(const std::string &name, uint64_t maxBytes, std::vector<uint8_t> *bytes);
