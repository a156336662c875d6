// The serial presence detect of DDR3 and DDR4 modules, guarded by a CRC-16 stored low byte
// first: DDR3 keeps one at bytes 126-127; DDR4 keeps one per 128-byte half, at 126-127 and
// 254-255.
//
// The EEPROM is 256 bytes on DDR3 modules and 512 on DDR4 ones, and byte 0 says so: its bits
// 6-4 give the total (1: 256 bytes, 2: 512), its bits 3-0 how many are used (DDR3: 1, 2
// or 3 for 128, 176 or 256; DDR4: 1 to 4 for 128 to 512). A dump of another size, or whose
// byte 0 says otherwise, is not taken for one, whatever its byte 2.

#include "Checksums.h"

namespace {

constexpr uint8_t Ddr3 = 0x0B;
constexpr uint8_t Ddr4 = 0x0C;

TChecksumField CrcField(const std::vector<uint8_t>& dump, int first, int last, int stored, int block)
{
    TChecksumField field;
    field.First = stored;
    field.Width = 2;
    field.Block = block;
    field.Held = dump[static_cast<size_t>(stored)] | (dump[static_cast<size_t>(stored) + 1] << 8);
    field.Expected = checksum_rules::SpdCrc(dump, first, last);
    return field;
}

bool RecogniseDdr3(const std::vector<uint8_t>& dump)
{
    if (dump.size() != 256 || dump[2] != Ddr3)
        return false;
    const int total = (dump[0] >> 4) & 0x7;
    const int used = dump[0] & 0xF;
    return total == 1 && used >= 1 && used <= 3;
}

TChecksumVerdict CheckDdr3(const std::vector<uint8_t>& dump)
{
    TChecksumVerdict verdict;
    verdict.Rule = TChecksumRuleId::SpdDdr3;
    verdict.MemoryType = Ddr3;
    // Bit 7 of byte 0 leaves the module's serial number and the bytes after it (117-125)
    // out of the CRC.
    const int last = (dump[0] & 0x80) ? 116 : 125;
    verdict.Fields.push_back(CrcField(dump, 0, last, 126, 0));
    return verdict;
}

bool RecogniseDdr4(const std::vector<uint8_t>& dump)
{
    if (dump.size() != 512 || dump[2] != Ddr4)
        return false;
    const int total = (dump[0] >> 4) & 0x7;
    const int used = dump[0] & 0xF;
    return total == 2 && used >= 1 && used <= 4;
}

TChecksumVerdict CheckDdr4(const std::vector<uint8_t>& dump)
{
    TChecksumVerdict verdict;
    verdict.Rule = TChecksumRuleId::SpdDdr4;
    verdict.MemoryType = Ddr4;
    verdict.Fields.push_back(CrcField(dump, 0, 125, 126, 0));
    verdict.Fields.push_back(CrcField(dump, 128, 253, 254, 1));
    return verdict;
}

}  // namespace

uint16_t checksum_rules::SpdCrc(const std::vector<uint8_t>& dump, int first, int last)
{
    uint16_t crc = 0;
    for (int i = first; i <= last; ++i) {
        crc = static_cast<uint16_t>(crc ^ (dump[static_cast<size_t>(i)] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

const TChecksumRule checksum_rules::SpdDdr3{TChecksumRuleId::SpdDdr3, RecogniseDdr3, CheckDdr3};
const TChecksumRule checksum_rules::SpdDdr4{TChecksumRuleId::SpdDdr4, RecogniseDdr4, CheckDdr4};
