// The configuration EEPROM of a USB serial bridge, a 93C46, 93C56 or 93C66 (128, 256 or 512
// bytes): its 16-bit words are stored low byte first. Word 1 (bytes 2-3) holds the bridge
// maker's vendor id, 0x0403, word 2 the product id, and bytes 8 and 9 the USB configuration's
// attributes and maximum power, whose rules USB fixes: bit 7 of the attributes set and its
// bits 4-0 clear, the power at most 250 (500 mA). The last word is a checksum over all the
// words before it.

#include "Checksums.h"

namespace {

bool Recognise(const std::vector<uint8_t>& dump)
{
    const size_t size = dump.size();
    if ((size != 128 && size != 256 && size != 512) || dump[2] != 0x03 || dump[3] != 0x04)
        return false;
    const unsigned product = dump[4] | dump[5] << 8;
    const uint8_t attributes = dump[8];
    const uint8_t power = dump[9];
    return product != 0x0000 && product != 0xFFFF && (attributes & 0x9F) == 0x80 && power <= 250;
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
