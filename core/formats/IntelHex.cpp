// Intel HEX: lines ":LLAAAATT<data>CC". Record types 00 data, 01 end of file, 02 extended
// segment address (base = value * 16), 04 extended linear address (base = value * 65536);
// 03 and 05 (start addresses) mean nothing for a chip's contents and are passed over.
#include "DumpFormats.h"

#include <algorithm>
#include <utility>

#include "LoadFileParts.h"

namespace formats {

bool RecogniseIntelHex(const std::string& firstLine)
{
    return firstLine.size() >= 2 && firstLine[0] == ':' && AllHex(firstLine, 1);
}

TReadResult ReadIntelHex(const std::vector<uint8_t>& contents)
{
    TImage image;
    uint64_t base = 0;
    int endLine = 0;
    std::vector<uint8_t> record;
    for (const TLine& line : SplitLines(contents)) {
        if (line.Text.empty())
            continue;
        if (endLine != 0)
            return Failure(line.Number, TFault::AfterEnd, {static_cast<uint64_t>(endLine)});
        if (line.Text[0] != ':' || !AllHex(line.Text, 1))
            return Failure(line.Number, TFault::NotARecord, {static_cast<uint64_t>(TDumpFormat::IntelHex)});
        if (!DecodeHex(line.Text, 1, record))
            return Failure(line.Number, TFault::OddDigits);
        if (record.size() < 5 || record.size() != 5u + record[0])
            return Failure(line.Number, TFault::LengthMismatch);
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
            for (unsigned i = 0; i < length; ++i) {
                TFaultInfo fault = image.Put(base + offset + i, data[i], line.Number);
                if (fault.Code != TFault::None)
                    return Failure(std::move(fault));
            }
            break;
        case 0x01:
            endLine = line.Number;
            break;
        case 0x02:
        case 0x04:
            if (length != 2)
                return Failure(line.Number, TFault::AddressRecordSize);
            base = (data[0] * 256u + data[1]) * (type == 0x02 ? 16ull : 65536ull);
            break;
        case 0x03:
        case 0x05:
            break;
        default:
            return Failure(line.Number, TFault::UnknownRecordType,
                           {type, static_cast<uint64_t>(TDumpFormat::IntelHex)});
        }
    }
    // Without its end record the file may have been cut short on its way here.
    if (endLine == 0)
        return Failure(0, TFault::NoEnd, {static_cast<uint64_t>(TDumpFormat::IntelHex)});
    return image.Finish(TDumpFormat::IntelHex);
}

std::vector<uint8_t> WriteIntelHex(const std::vector<uint8_t>& dump)
{
    std::string text;
    for (size_t at = 0; at < dump.size(); at += 16) {
        const size_t n = std::min<size_t>(16, dump.size() - at);
        const uint8_t head[] = {static_cast<uint8_t>(n), static_cast<uint8_t>(at >> 8), static_cast<uint8_t>(at & 0xFF),
                                0x00};
        unsigned sum = 0;
        text += ':';
        for (uint8_t b : head) {
            AppendHex(text, b, 2);
            sum += b;
        }
        for (size_t i = 0; i < n; ++i) {
            AppendHex(text, dump[at + i], 2);
            sum += dump[at + i];
        }
        AppendHex(text, (256 - sum % 256) % 256, 2);
        text += '\n';
    }
    text += ":00000001FF\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace formats
