// Helpers of the bit-plane coder tests: bit strings as lists of 0 and 1.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"

// A writer over a zeroed buffer that is large enough for any block.
struct TestBitString {
    uint8_t buffer[1024] = {};
    BitWriter writer;

    TestBitString() { BitWriterInit(&writer, buffer, sizeof buffer); }

    size_t Bits() const { return BitWriterPosition(&writer); }

    // Stores the pending bits; returns the length in bits.
    size_t Flush() {
        const size_t bits = Bits();
        BitWriterFinish(&writer);
        return bits;
    }

    std::vector<int> Finish() {
        const size_t bits = Flush();
        BitReader reader;
        BitReaderInit(&reader, buffer, sizeof buffer);
        std::vector<int> out;
        for (size_t i = 0; i < bits; ++i) {
            out.push_back(static_cast<int>(GetBit(&reader)));
        }
        return out;
    }
};

// A reader over 0 to 63 random bytes: damaged input for the decoders.
struct GarbageInput {
    uint8_t bytes[64];
    size_t size;
    BitReader reader;

    explicit GarbageInput(std::mt19937 &rng) : size(rng() % sizeof bytes) {
        for (size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<uint8_t>(rng());
        }
        BitReaderInit(&reader, bytes, size);
    }

    // The overrun flag must be set exactly when a decoder read past the bytes.
    bool OverrunIsExact() const { return reader.overrun == (BitReaderPosition(&reader) > size * 8); }
};
