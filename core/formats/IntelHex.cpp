// Intel HEX: lines ":LLAAAATT<data>CC". Record types 00 data, 01 end of file, 02 extended
// segment address (base = value * 16), 04 extended linear address (base = value * 65536);
// 03 and 05 (start addresses) mean nothing for a chip's contents and are passed over.
#include "DumpFormats.h"

#include <algorithm>
#include <utility>

#include "LoadFileParts.h"

namespace formats {

namespace {

// Reads the records into image: the fault that stops the reading, or none.
TFaultInfo ReadRecords(const std::vector<uint8_t>& contents, TImage& image)
{
    uint64_t base = 0;
    int endLine = 0;
    std::vector<uint8_t> record;
    TLineReader lines(contents);
    for (TLine line; lines.Next(line);) {
        if (line.Text.empty())
            continue;
        if (endLine != 0)
            return Fault(line.Number, faults::AfterEnd{endLine});
        if (line.Text[0] != ':' || !AllHex(line.Text, 1))
            return Fault(line.Number, faults::NotARecord{TDumpFormat::IntelHex});
        if (!DecodeHex(line.Text, 1, record))
            return Fault(line.Number, faults::OddDigits{});
        if (record.size() < 5 || record.size() != 5u + record[0])
            return Fault(line.Number, faults::LengthMismatch{});
        unsigned sum = 0;
        for (uint8_t b : record)
            sum += b;
        if (sum % 256 != 0) {
            sum -= record.back();
            return BadChecksum(line.Number, record.back(), (256 - sum % 256) % 256);
        }
        const unsigned length = record[0];
        const unsigned offset = record[1] * 256u + record[2];
        const uint8_t type = record[3];
        const uint8_t* data = record.data() + 4;
        switch (type) {
        case 0x00:
            image.Put(base + offset, data, length, line.Number);
            break;
        case 0x01:
            endLine = line.Number;
            break;
        case 0x02:
        case 0x04:
            if (length != 2)
                return Fault(line.Number, faults::AddressRecordSize{});
            base = (data[0] * 256u + data[1]) * (type == 0x02 ? 16ull : 65536ull);
            break;
        case 0x03:
        case 0x05:
            break;
        default:
            return Fault(line.Number, faults::UnknownRecordType{type, TDumpFormat::IntelHex});
        }
    }
    // Without its end record the file may have been cut short on its way here.
    if (endLine == 0)
        return Fault(0, faults::NoEnd{TDumpFormat::IntelHex});
    return TFaultInfo();
}

void AppendRecord(std::string& text, uint8_t type, unsigned address, const uint8_t* data, size_t count)
{
    const uint8_t head[] = {static_cast<uint8_t>(count), static_cast<uint8_t>(address >> 8),
                            static_cast<uint8_t>(address & 0xFF), type};
    unsigned sum = 0;
    text += ':';
    for (uint8_t b : head) {
        AppendHex(text, b, 2);
        sum += b;
    }
    for (size_t i = 0; i < count; ++i) {
        AppendHex(text, data[i], 2);
        sum += data[i];
    }
    AppendHex(text, (256 - sum % 256) % 256, 2);
    text += '\n';
}

}  // namespace

bool RecogniseIntelHex(const std::string& firstLine)
{
    return firstLine.size() >= 2 && firstLine[0] == ':' && AllHex(firstLine, 1);
}

TReadResult ReadIntelHex(const std::vector<uint8_t>& contents)
{
    TImage image;
    TFaultInfo fault = ReadRecords(contents, image);
    return image.Finish(TDumpFormat::IntelHex, std::move(fault));
}

std::vector<uint8_t> WriteIntelHex(const std::vector<uint8_t>& dump, uint64_t startAddress)
{
    return WriteIntelHexRanges(dump, startAddress, {});
}

std::vector<uint8_t> WriteIntelHexRanges(const std::vector<uint8_t>& dump, uint64_t startAddress,
                                         const std::vector<TByteSpan>& ranges)
{
    const std::vector<TByteSpan> whole = {{0, static_cast<int>(dump.size())}};
    std::string text;
    text.reserve(dump.size() / 16 * 44 + 64);
    uint64_t segment = 0;  // the upper 16 bits of the address that the last 04 record gave
    for (const TByteSpan& range : ranges.empty() ? whole : ranges) {
        // Records end at multiples of 16, so none crosses into the next 64 KiB.
        for (size_t at = static_cast<size_t>(range.First); at < static_cast<size_t>(range.End());) {
            const uint64_t address = startAddress + at;
            const size_t n = std::min<size_t>(16 - address % 16, static_cast<size_t>(range.End()) - at);
            if (address >> 16 != segment) {
                segment = address >> 16;
                const uint8_t upper[] = {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment & 0xFF)};
                AppendRecord(text, 0x04, 0, upper, 2);
            }
            AppendRecord(text, 0x00, static_cast<unsigned>(address & 0xFFFF), dump.data() + at, n);
            at += n;
        }
    }
    text += ":00000001FF\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace formats
