#include "DumpCompare.h"

#include <algorithm>

#include "ChipKind.h"
#include "DumpModel.h"

namespace {

std::string Side(const char* name, size_t size)
{
    return std::string(name) + " " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " (93cXX: " +
           ChipKindName(ser93, static_cast<int>(size)) + ", 24cXX: " + ChipKindName(ser24, static_cast<int>(size)) + ")";
}

}  // namespace

TDumpDiff CompareDumps(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right, bool words)
{
    TDumpDiff diff;
    const size_t width = words ? 2 : 1;
    const size_t leftCells = left.size() / width;
    const size_t rightCells = right.size() / width;
    auto cell = [&](const std::vector<uint8_t>& bytes, size_t cells, size_t at) {
        if (at >= cells)
            return std::string(2 * width, '-');
        uint32_t value = bytes[at * width];
        if (words)
            value = value * 256 + bytes[at * width + 1];
        return Hex(value, static_cast<int>(2 * width));
    };
    for (size_t at = 0; at < std::max(leftCells, rightCells); ++at) {
        const std::string a = cell(left, leftCells, at);
        const std::string b = cell(right, rightCells, at);
        if (a != b) {
            diff.Lines.push_back(Hex(static_cast<uint32_t>(at), 3) + " " + a + " " + b);
            ++diff.Differing;
        }
    }
    const char* unit = words ? (diff.Differing == 1 ? " word" : " words") : (diff.Differing == 1 ? " byte" : " bytes");
    diff.Summary = std::to_string(diff.Differing) + unit + (diff.Differing == 1 ? " differs" : " differ") + "; " +
                   Side("left", left.size()) + ", " + Side("right", right.size());
    return diff;
}
