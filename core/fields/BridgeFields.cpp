// The configuration EEPROM of a USB serial bridge (93C46/56/66, words low byte first): its
// USB identity, power and strings, and the checksum in its last word. Each string is kept as
// a USB string descriptor (its length, type 3, UTF-16LE text) where a byte of the header
// points, with the descriptor's length beside the pointer.

#include "Checksums.h"
#include "DumpFields.h"

using field_decoders::ChecksumField;
using field_decoders::Field;
using field_decoders::Format;

namespace {

using Bytes = std::vector<uint8_t>;

// The string whose pointer and length are at bytes at and at + 1, or why it cannot be read.
std::string StringAt(const Bytes& d, int at, TByteRange* where)
{
    const int size = int(d.size());
    // A 93C46's pointers carry bit 7: the address is taken within the chip.
    const int first = d[size_t(at)] & (size - 1);
    const int length = d[size_t(at) + 1];
    *where = {first, length > 0 ? length : 1};
    if (length == 0)
        return "(none)";
    if (length < 2 || length % 2 || first + length > size - 2 || d[size_t(first)] != length ||
        d[size_t(first) + 1] != 0x03)
        return "(not a string)";
    std::string text;
    for (int i = first + 2; i + 1 < first + length; i += 2) {
        const unsigned c = d[size_t(i)] | d[size_t(i) + 1] << 8;
        text += c >= 32 && c < 127 ? char(c) : '?';
    }
    return text;
}

}  // namespace

std::optional<TDumpFields> field_decoders::UsbBridge(const Bytes& d)
{
    if (!checksum_rules::UsbBridge.Recognise(d))
        return std::nullopt;
    auto word = [&](int at) { return unsigned(d[size_t(at)] | d[size_t(at) + 1] << 8); };
    TDumpFields out;
    out.Kind = TFieldsKind::UsbBridge;
    out.Title = Format("USB bridge EEPROM, %d bytes", int(d.size()));
    out.Fields.push_back(Field("Vendor ID", Format("0x%04X", word(2)), {{2, 2}}));
    out.Fields.push_back(Field("Product ID", Format("0x%04X", word(4)), {{4, 2}}));
    out.Fields.push_back(Field("Release", Format("0x%04X", word(6)), {{6, 2}}));
    const uint8_t attributes = d[8];
    std::string power = (attributes & 0x40) ? "Self-powered" : "Bus-powered";
    if (attributes & 0x20)
        power += ", remote wake-up";
    out.Fields.push_back(Field("Power source", power, {{8, 1}}));
    out.Fields.push_back(Field("Maximum power", Format("%d mA", d[9] * 2), {{9, 1}}));
    const char* names[] = {"Manufacturer", "Product", "Serial Number"};
    for (int i = 0; i < 3; ++i) {
        TByteRange where;
        const std::string text = StringAt(d, 14 + 2 * i, &where);
        out.Fields.push_back(Field(names[i], text, {where, {14 + 2 * i, 2}}));
    }
    const TChecksumField sum = checksum_rules::UsbBridge.Check(d).Fields.front();
    out.Fields.push_back(ChecksumField("Checksum", sum.First, 2, sum.Held, sum.Expected));
    return out;
}
