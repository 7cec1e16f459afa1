// SHA-256 of a byte string as 64 lowercase hex digits, so that a pinned
// output can be checked against `sha256sum` by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string Sha256Hex(const std::vector<uint8_t> &bytes);
