// Motorola S-record: lines "S<type><count><address><data><checksum>". S0 is a header, S1, S2
// and S3 hold data at 2-, 3- and 4-byte addresses, S5 and S6 count the data records before
// them, S7, S8 and S9 end the file.
#include "DumpFormats.h"

#include <algorithm>
#include <utility>

#include "LoadFileParts.h"

namespace formats {

namespace {

// The address bytes of each record type; 0 for a type that does not exist (S4).
const int AddressBytes[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// Reads the records into image: the fault that stops the reading, or none.
TFaultInfo ReadRecords(const std::vector<uint8_t>& contents, TImage& image)
{
    int endLine = 0;
    int lastType = -1;
    unsigned long dataRecords = 0;
    std::vector<uint8_t> record;
    TLineReader lines(contents);
    for (TLine line; lines.Next(line);) {
        if (line.Text.empty())
            continue;
        if (endLine != 0)
            return Fault(line.Number, faults::AfterEnd{endLine});
        if (line.Text.size() < 2 || line.Text[0] != 'S' || line.Text[1] < '0' || line.Text[1] > '9' ||
            !AllHex(line.Text, 2))
            return Fault(line.Number, faults::NotARecord{TDumpFormat::SRecord});
        const int type = line.Text[1] - '0';
        if (!DecodeHex(line.Text, 2, record))
            return Fault(line.Number, faults::OddDigits{});
        if (record.empty() || record.size() != 1u + record[0])
            return Fault(line.Number, faults::LengthMismatch{});
        if (AddressBytes[type] == 0)
            return Fault(line.Number, faults::UnknownRecordType{static_cast<uint64_t>(type), TDumpFormat::SRecord});
        const size_t addressBytes = static_cast<size_t>(AddressBytes[type]);
        if (record.size() < 2 + addressBytes)
            return Fault(line.Number, faults::TooShortForAddress{});
        unsigned sum = 0;
        for (uint8_t b : record)
            sum += b;
        if (sum % 256 != 0xFF) {
            sum -= record.back();
            return BadChecksum(line.Number, record.back(), ~sum & 0xFF);
        }
        lastType = type;
        uint64_t address = 0;
        for (size_t i = 0; i < addressBytes; ++i)
            address = address * 256 + record[1 + i];
        const uint8_t* data = record.data() + 1 + addressBytes;
        const size_t length = record.size() - 2 - addressBytes;
        switch (type) {
        case 1:
        case 2:
        case 3:
            ++dataRecords;
            image.Put(address, data, length, line.Number);
            break;
        case 5:
        case 6:
            // A count that disagrees means records were lost or repeated on the way.
            if (address != dataRecords)
                return Fault(line.Number, faults::CountMismatch{address, dataRecords});
            break;
        case 7:
        case 8:
        case 9:
            endLine = line.Number;
            break;
        default:  // S0, the header: a name or a comment
            break;
        }
    }
    // A file cut short on its way lacks its end. srec_cat writes no end record when it has
    // no start address to give, but ends with the count of the data records, which tells
    // as well that none was lost.
    if (endLine == 0 && lastType != 5 && lastType != 6)
        return Fault(0, faults::NoEnd{TDumpFormat::SRecord});
    return TFaultInfo();
}

void AppendRecord(std::string& text, char type, const uint8_t* bytes, size_t count)
{
    unsigned sum = static_cast<unsigned>(count + 1);
    text += 'S';
    text += type;
    AppendHex(text, sum, 2);
    for (size_t i = 0; i < count; ++i) {
        AppendHex(text, bytes[i], 2);
        sum += bytes[i];
    }
    AppendHex(text, ~sum & 0xFF, 2);
    text += '\n';
}

// value as a big-endian number of size bytes (at most 8), into out.
void BigEndian(uint64_t value, size_t size, uint8_t* out)
{
    for (size_t i = 0; i < size; ++i)
        out[size - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool RecogniseSRecord(const std::string& firstLine)
{
    return firstLine.size() >= 3 && firstLine[0] == 'S' && firstLine[1] >= '0' && firstLine[1] <= '9' &&
           AllHex(firstLine, 2);
}

TReadResult ReadSRecord(const std::vector<uint8_t>& contents)
{
    TImage image;
    TFaultInfo fault = ReadRecords(contents, image);
    return image.Finish(TDumpFormat::SRecord, std::move(fault));
}

std::vector<uint8_t> WriteSRecord(const std::vector<uint8_t>& dump, uint64_t startAddress)
{
    return WriteSRecordRanges(dump, startAddress, {});
}

std::vector<uint8_t> WriteSRecordRanges(const std::vector<uint8_t>& dump, uint64_t startAddress,
                                        const std::vector<TByteSpan>& ranges)
{
    const std::vector<TByteSpan> whole = {{0, static_cast<int>(dump.size())}};
    // The shortest addresses that reach the last byte, and the end record that goes with them.
    const uint64_t end = startAddress + dump.size();
    const size_t addressBytes = end <= 0x10000 ? 2 : end <= 0x1000000 ? 3 : 4;
    const char dataType = static_cast<char>('1' + (addressBytes - 2));
    const char endType = static_cast<char>('9' - (addressBytes - 2));

    std::string text;
    text.reserve(dump.size() / 16 * (12 + 2 * addressBytes + 32) + 64);
    const uint8_t header[] = {0x00, 0x00};
    AppendRecord(text, '0', header, sizeof header);
    uint8_t bytes[4 + 16];
    size_t records = 0;
    for (const TByteSpan& range : ranges.empty() ? whole : ranges)
        for (size_t at = static_cast<size_t>(range.First); at < static_cast<size_t>(range.End());) {
            const uint64_t address = startAddress + at;
            const size_t n = std::min<size_t>(16 - address % 16, static_cast<size_t>(range.End()) - at);
            BigEndian(address, addressBytes, bytes);
            std::copy(dump.begin() + static_cast<long>(at), dump.begin() + static_cast<long>(at + n),
                      bytes + addressBytes);
            AppendRecord(text, dataType, bytes, addressBytes + n);
            ++records;
            at += n;
        }
    // The count of the data records, in as many bytes as it needs; a count of more than
    // 3 bytes has no record.
    if (records <= 0xFFFFFF) {
        const size_t countBytes = records <= 0xFFFF ? 2 : 3;
        BigEndian(records, countBytes, bytes);
        AppendRecord(text, countBytes == 2 ? '5' : '6', bytes, countBytes);
    }
    const uint8_t zero[4] = {0, 0, 0, 0};
    AppendRecord(text, endType, zero, addressBytes);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace formats
