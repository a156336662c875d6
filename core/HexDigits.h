#pragma once

#include <cstdint>
#include <string>

// The value of one hex digit, either case; -1 for any other character.
int HexDigit(char c);

// Converts the text of an edited cell: one or more hex digits and nothing else.
bool ParseCellText(const std::string& text, uint32_t& value);

// v in upper-case hex, padded with zeros to at least digits digits.
std::string Hex(uint32_t v, int digits);
