// The serial presence detect of SDRAM, DDR and DDR2 modules: byte 2 names the memory type,
// and byte 63 is the sum of bytes 0 to 62 modulo 256.
//
// Byte 2 alone is a weak sign: any dump may hold 04 there (a USB bridge's configuration read
// with its byte pairs swapped does). So the header must hold together too. These modules
// carry a 128- or 256-byte EEPROM; byte 1 gives its size as a power of two (7 or 8), and
// byte 0 how many of its bytes the maker wrote, at least the 64 the checksum covers and
// holds. A dump is the whole chip, or the first 128 bytes of a 256-byte one.

#include "Checksums.h"

namespace {

constexpr int ChecksumByte = 63;

bool Recognise(const std::vector<uint8_t>& dump)
{
    const size_t size = dump.size();
    if (size != 128 && size != 256)
        return false;
    const uint8_t type = dump[2];
    if (type != 0x04 && type != 0x07 && type != 0x08)  // SDRAM, DDR, DDR2
        return false;
    if (dump[1] != 7 && dump[1] != 8)
        return false;
    const size_t total = size_t{1} << dump[1];
    const size_t written = dump[0];
    return size <= total && written >= ChecksumByte + 1 && written <= total;
}

TChecksumVerdict Check(const std::vector<uint8_t>& dump)
{
    TChecksumVerdict verdict;
    verdict.Rule = TChecksumRuleId::SpdSum;
    verdict.MemoryType = dump[2];
    unsigned sum = 0;
    for (int i = 0; i < ChecksumByte; ++i)
        sum += dump[static_cast<size_t>(i)];
    TChecksumField field;
    field.First = ChecksumByte;
    field.Held = dump[ChecksumByte];
    field.Expected = sum & 0xFF;
    verdict.Fields.push_back(field);
    return verdict;
}

}  // namespace

const TChecksumRule checksum_rules::SpdSum{TChecksumRuleId::SpdSum, Recognise, Check};
