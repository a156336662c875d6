// The configuration EEPROM of a USB serial bridge: its bytes 2-3 hold the bridge maker's
// vendor id (0x0403, low byte first), and its last 16-bit word (low byte first) a checksum
// over all the words before it.

#include "Checksums.h"

namespace {

bool Recognise(const std::vector<uint8_t>& dump)
{
    const size_t size = dump.size();
    return (size == 128 || size == 256 || size == 512) && dump[2] == 0x03 && dump[3] == 0x04;
}

TChecksumVerdict Check(const std::vector<uint8_t>& dump)
{
    TChecksumVerdict verdict;
    verdict.Rule = TChecksumRuleId::UsbBridge;
    const size_t last = dump.size() - 2;
    uint16_t c = 0xAAAA;
    for (size_t i = 0; i < last; i += 2) {
        c = static_cast<uint16_t>(c ^ (dump[i] | (dump[i + 1] << 8)));
        c = static_cast<uint16_t>((c << 1) | (c >> 15));
    }
    TChecksumField field;
    field.First = static_cast<int>(last);
    field.Width = 2;
    field.Held = dump[last] | (dump[last + 1] << 8);
    field.Expected = c;
    verdict.Fields.push_back(field);
    return verdict;
}

}  // namespace

const TChecksumRule checksum_rules::UsbBridge{TChecksumRuleId::UsbBridge, Recognise, Check};
