#include "ChipKind.h"

TSeries SeriesFromIndex(int itemIndex)
{
    return itemIndex == 0 ? ser93 : ser24;
}

std::string ChipKindName(TSeries series, int count)
{
    struct Row {
        int count;
        const char* name93;
        const char* name24;
    };
    // The 93c06 holds 32 bytes, so no 93cXX chip matches 64; the 24c00 holds 16.
    static const Row table[] = {
        {16, nullptr, "24c00"},   {128, "93c46", "24c01"},  {256, "93c56", "24c02"},
        {512, "93c66", "24c04"},  {1024, "93c76", "24c08"}, {2048, "93c86", "24c16"},
    };
    for (const Row& row : table) {
        if (row.count != count)
            continue;
        const char* name = series == ser93 ? row.name93 : row.name24;
        if (name)
            return name;
    }
    return "unknown";
}
