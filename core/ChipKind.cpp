/*
 * Turns a choice in the Series box and a dump's size into the text that names the chip, by looking
 * both up in fixed tables.
 */
#include "ChipKind.h"

const std::vector<std::string>& SeriesLabels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<std::string> labels = {"93cXX", "24cXX", "95xxx SPI", "25xxx flash"};
    return labels;
}

TSeries SeriesFromIndex(int itemIndex)
{
    switch (itemIndex) {
    case 0:
        return ser93;
    case 2:
        return ser95;
    case 3:
        return ser25;
    // Takes item 1 as well as any index outside the list, such as -1.
    default:
        return ser24;
    }
}

std::string ChipKindName(TSeries series, int count)
{
    struct Row {
        int count;
        const char* name93;
        const char* name24;
        const char* name95;
        const char* name25;
    };
    // The names programmer software shows. The 93c06 holds 32 bytes, so no 93cXX chip
    // matches 64; the 24c00 holds 16. Each size from 4 KiB to 256 KiB is an I2C chip's and
    // an SPI chip's alike, which only the series tells apart.
    static const Row table[] = {
        {16, nullptr, "24c00", nullptr, nullptr},
        {128, "93c46", "24c01", nullptr, nullptr},
        {256, "93c56", "24c02", nullptr, nullptr},
        {512, "93c66", "24c04", "95040/25040", nullptr},
        {1024, "93c76", "24c08", "95080", nullptr},
        {2048, "93c86", "24c16", "95160", nullptr},
        {4096, nullptr, "24c32", "95320", nullptr},
        {8192, nullptr, "24c64", "95640", nullptr},
        {16384, nullptr, "24c128", "95128", nullptr},
        {32768, nullptr, "24c256", "95256", nullptr},
        {65536, nullptr, "24c512", "95512", nullptr},
        {131072, nullptr, "24c1024 (24m01)", "95m01", nullptr},
        {262144, nullptr, "24cm02 (24m02)", "95m02", nullptr},
        {524288, nullptr, nullptr, nullptr, "25x40"},
        {1048576, nullptr, nullptr, nullptr, "25x80"},
        {2097152, nullptr, nullptr, nullptr, "25x16"},
        {4194304, nullptr, nullptr, nullptr, "25x32"},
        {8388608, nullptr, nullptr, nullptr, "25x64"},
        {16777216, nullptr, nullptr, nullptr, "25x128"},
    };
    for (const Row& row : table) {
        if (row.count != count)
            continue;
        // Indexed by the series' enum value, so this order must stay that of TSeries: ser95 is 2
        // and picks name95. With 4096 bytes that gives "95320".
        const char* const names[] = {row.name93, row.name24, row.name95, row.name25};
        if (const char* name = names[series])
            return name;
    }
    // Reached when no row has the size, or its row has no name in this series: 128 bytes under
    // ser95 finds a null and ends here.
    return "unknown";
}
