// The serial presence detect of SDRAM, DDR and DDR2 modules: byte 2 names the memory type,
// and byte 63 is the sum of bytes 0 to 62 modulo 256.

#include "Checksums.h"

namespace {

constexpr int ChecksumByte = 63;

bool Recognise(const std::vector<uint8_t>& dump)
{
    if (dump.size() <= ChecksumByte)
        return false;
    const uint8_t type = dump[2];
    return type == 0x04 || type == 0x07 || type == 0x08;  // SDRAM, DDR, DDR2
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
