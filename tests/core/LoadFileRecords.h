#pragma once
// Load-file lines written by hand, their checksums worked out here, and the bytes of a text:
// for the tests that read load files and the ones that pick a file's format.

#include <cstdint>
#include <string>

#include "SrecCat.h"

using srec::Bytes;

inline std::string Hex2(unsigned v)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[(v >> 4) & 0xF], digits[v & 0xF]};
}

inline Bytes Decode(const std::string& hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// An Intel HEX record of the body (length, address, type, data), its checksum worked out here.
inline std::string I(const std::string& body)
{
    unsigned sum = 0;
    for (uint8_t b : Decode(body))
        sum += b;
    return ":" + body + Hex2((256 - sum % 256) % 256) + "\n";
}

// An S-record of the type and body (address and data), its count and checksum worked out here.
inline std::string S(char type, const std::string& body)
{
    const Bytes bytes = Decode(body);
    unsigned sum = static_cast<unsigned>(bytes.size() + 1);
    for (uint8_t b : bytes)
        sum += b;
    return std::string("S") + type + Hex2(static_cast<unsigned>(bytes.size() + 1)) + body + Hex2(~sum & 0xFF) + "\n";
}

inline Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
