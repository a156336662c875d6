/*
 * Converts between hex text and 32-bit values: ParseCellText reads through HexDigit, while Hex
 * builds its digits from the lowest up.
 */
#include "HexDigits.h"

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ParseCellText(const std::string& text, uint32_t& value)
{
    if (text.empty())
        return false;
    uint64_t parsed = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            return false;
        parsed = parsed * 16 + static_cast<uint64_t>(digit);
        // Checked after each digit, so parsed stays below 2^36 and cannot wrap: 100000000 is
        // refused, while 0000000001 passes.
        if (parsed > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<uint32_t>(parsed);
    return true;
}

std::string Hex(uint32_t v, int digits)
{
    static const char symbols[] = "0123456789ABCDEF";
    std::string text;
    // The test comes last so that zero still gives one digit.
    do {
        text.insert(text.begin(), symbols[v % 16]);
        v /= 16;
    } while (v != 0);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}
