#pragma once
// The comparison of two dumps that `tarvane_dump --diff` prints: one line per differing
// cell and a summary, built from the two dumps' bytes alone.

#include <cstdint>
#include <string>
#include <vector>

struct TDumpDiff {
    // "ADDR LEFT RIGHT" in upper-case hex, addresses in the cells of the view (bytes, or
    // 16-bit words high byte first); "--" for a cell that only the other side holds.
    std::vector<std::string> Lines;
    // How many cells differ, and each side's size with its chip kind in both series.
    std::string Summary;
    int Differing = 0;
};

// Cells that only one side holds count as differing, as in the window. In words, an odd
// last byte belongs to no word and is not compared, as the window's word view shows none.
TDumpDiff CompareDumps(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right, bool words);
