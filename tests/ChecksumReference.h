#pragma once
// The tests' own reading of the checksum rules, written apart from the program's: fixtures
// are built with it and the program's verdicts and fixes are checked against it. Plain C++,
// shared by the core tests and the window tests.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace ref {

using Bytes = std::vector<uint8_t>;

// CRC-16/XMODEM as a shift register fed one message bit at a time.
inline uint16_t Crc16(const Bytes& data, size_t first, size_t last)
{
    uint32_t reg = 0;
    for (size_t i = first; i <= last; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            const uint32_t in = (data[i] >> bit) & 1u;
            const uint32_t out = (reg >> 15) & 1u;
            reg = (reg << 1) & 0xFFFFu;
            if (in != out)
                reg ^= 0x1021u;
        }
    return static_cast<uint16_t>(reg);
}

inline uint8_t Sum(const Bytes& data, size_t first, size_t last)
{
    return static_cast<uint8_t>(std::accumulate(data.begin() + long(first), data.begin() + long(last) + 1, 0u) % 256u);
}

inline void Put16(Bytes& data, size_t at, uint16_t value)
{
    data[at] = uint8_t(value % 256);
    data[at + 1] = uint8_t(value / 256);
}

inline uint16_t Get16(const Bytes& data, size_t at)
{
    return uint16_t(data[at] + 256 * data[at + 1]);
}

// The bridge's checksum: 0xAAAA, then for every word but the last an XOR and a rotation by one.
inline uint16_t BridgeSum(const Bytes& data)
{
    uint32_t c = 0xAAAA;
    for (size_t i = 0; i + 2 < data.size(); i += 2) {
        c ^= Get16(data, i);
        c = ((c * 2) % 0x10000) + (c / 0x8000);
    }
    return static_cast<uint16_t>(c);
}

// A pseudo-random filler, so that fixtures hold more than zeros.
inline Bytes Filler(size_t size, uint32_t seed)
{
    Bytes data(size);
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : data) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return data;
}

// The EDID block's checksum byte: what makes the block's 128 bytes sum to 0.
inline uint8_t EdidByte(const Bytes& data, size_t block)
{
    return uint8_t((256 - Sum(data, block * 128, block * 128 + 126)) % 256);
}

// An EDID of size bytes announcing extensions extension blocks, every held block's checksum right.
inline Bytes Edid(size_t size, uint8_t extensions, uint32_t seed = 1)
{
    Bytes data = Filler(size, seed);
    const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(header, header + 8, data.begin());
    data[126] = extensions;
    for (size_t block = 0; (block + 1) * 128 <= size && block <= extensions; ++block)
        data[block * 128 + 127] = EdidByte(data, block);
    return data;
}

// SPD of SDRAM (0x04), DDR (0x07) or DDR2 (0x08) with its sum right, and the header such
// modules carry: 128 bytes written (byte 0) of a 256-byte EEPROM (byte 1, as 2 to the 8th).
inline Bytes SpdSum(size_t size, uint8_t type, uint32_t seed = 2)
{
    Bytes data = Filler(size, seed);
    data[0] = 0x80;
    data[1] = 0x08;
    data[2] = type;
    data[63] = Sum(data, 0, 62);
    return data;
}

inline size_t Ddr3Last(const Bytes& data)
{
    return data[0] >= 0x80 ? 116 : 125;
}

// Byte 0 as DDR3 modules have it: 176 of 256 bytes used, and bit 7 for the CRC's cover.
inline Bytes Ddr3(size_t size, bool shortCoverage, uint32_t seed = 3)
{
    Bytes data = Filler(size, seed);
    data[0] = uint8_t(shortCoverage ? 0x92 : 0x12);
    data[1] = 0x11;
    data[2] = 0x0B;
    Put16(data, 126, Crc16(data, 0, Ddr3Last(data)));
    return data;
}

// Byte 0 as DDR4 modules have it: 384 of 512 bytes used; byte 1 the SPD revision 1.1.
inline Bytes Ddr4(size_t size, uint32_t seed = 4)
{
    Bytes data = Filler(size, seed);
    data[0] = 0x23;
    if (size > 1)
        data[1] = 0x11;
    data[2] = 0x0C;
    // A dump too short for its blocks keeps what fits.
    if (size >= 128)
        Put16(data, 126, Crc16(data, 0, 125));
    if (size >= 256)
        Put16(data, 254, Crc16(data, 128, 253));
    return data;
}

// A USB bridge's configuration: words low byte first, vendor 0x0403, product 0x6001, then
// bmAttributes 0x80 (bus-powered) and a maximum power of 90 mA (0x2D, in 2 mA units).
inline Bytes Bridge(size_t size, uint32_t seed = 5)
{
    Bytes data = Filler(size, seed);
    data[2] = 0x03;
    data[3] = 0x04;
    data[4] = 0x01;
    data[5] = 0x60;
    data[8] = 0x80;
    data[9] = 0x2D;
    Put16(data, size - 2, BridgeSum(data));
    return data;
}

// Each rule's own test of a dump's kind, read from what the formats fix.
inline bool IsEdid(const Bytes& data)
{
    const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    return data.size() >= 128 && std::equal(header, header + 8, data.begin());
}

// SDRAM, DDR, DDR2: a 128- or 256-byte dump, byte 1 the chip's size as 2 to the 7th or 8th,
// no smaller than the dump, byte 0 the bytes written, from 64 (the sum's cover and the sum)
// to the chip's size.
inline bool IsSpdSum(const Bytes& data)
{
    const size_t n = data.size();
    if ((n != 128 && n != 256) || (data[2] != 0x04 && data[2] != 0x07 && data[2] != 0x08))
        return false;
    const size_t chip = data[1] == 7 ? 128 : data[1] == 8 ? 256 : 0;
    return chip >= n && data[0] >= 64 && data[0] <= chip;
}

// DDR3: 256 bytes; byte 0 says 256 in all (bits 6-4 = 1) and 128, 176 or 256 used (bits 3-0).
inline bool IsDdr3(const Bytes& data)
{
    return data.size() == 256 && data[2] == 0x0B && ((data[0] >> 4) & 7) == 1 && (data[0] & 15) >= 1 &&
           (data[0] & 15) <= 3;
}

// DDR4: 512 bytes; byte 0 says 512 in all (bits 6-4 = 2) and 128 to 512 used (bits 3-0 = 1..4).
inline bool IsDdr4(const Bytes& data)
{
    return data.size() == 512 && data[2] == 0x0C && ((data[0] >> 4) & 7) == 2 && (data[0] & 15) >= 1 &&
           (data[0] & 15) <= 4;
}

// The bridge: 93c46/56/66 sizes, vendor 0x0403, a product that is neither 0000 nor FFFF,
// bmAttributes with bit 7 set and bits 4-0 clear, at most 500 mA.
inline bool IsBridge(const Bytes& data)
{
    const size_t n = data.size();
    return (n == 128 || n == 256 || n == 512) && Get16(data, 2) == 0x0403 && Get16(data, 4) != 0x0000 &&
           Get16(data, 4) != 0xFFFF && (data[8] & 0x80) != 0 && (data[8] & 0x1F) == 0 && data[9] <= 250;
}

// What every recognised dump should hold once its checksums are fixed; anything the
// rules do not recognise comes back unchanged.
inline Bytes Fixed(Bytes data)
{
    const size_t n = data.size();
    if (IsEdid(data)) {
        for (size_t block = 0; block <= data[126] && (block + 1) * 128 <= n; ++block)
            data[block * 128 + 127] = EdidByte(data, block);
    } else if (IsSpdSum(data)) {
        data[63] = Sum(data, 0, 62);
    } else if (IsDdr3(data)) {
        Put16(data, 126, Crc16(data, 0, Ddr3Last(data)));
    } else if (IsDdr4(data)) {
        Put16(data, 126, Crc16(data, 0, 125));
        Put16(data, 254, Crc16(data, 128, 253));
    } else if (IsBridge(data)) {
        Put16(data, n - 2, BridgeSum(data));
    }
    return data;
}

// Whether the rules recognise the dump at all.
inline bool Recognised(const Bytes& data)
{
    return IsEdid(data) || IsSpdSum(data) || IsDdr3(data) || IsDdr4(data) || IsBridge(data);
}

}  // namespace ref
