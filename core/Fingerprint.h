#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 64-bit hash of a file's bytes (XXH64, seed 0), with their count. Of a raw file longer than a
// dump, which a load refuses, the bytes it reads to find that out: the first
// MaxDumpBytes + 1.
struct TFingerprint {
    uint64_t Hash = 0;
    uint64_t Size = 0;
    bool operator==(const TFingerprint& other) const { return Hash == other.Hash && Size == other.Size; }
    bool operator!=(const TFingerprint& other) const { return !(*this == other); }
};
TFingerprint FingerprintOf(const uint8_t* data, size_t size);
TFingerprint FingerprintOf(const std::vector<uint8_t>& data);
