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

}  // namespace

bool RecogniseSRecord(const std::string& firstLine)
{
    return firstLine.size() >= 3 && firstLine[0] == 'S' && firstLine[1] >= '0' && firstLine[1] <= '9' &&
           AllHex(firstLine, 2);
}

TReadResult ReadSRecord(const std::vector<uint8_t>& contents)
{
    TImage image;
    int endLine = 0;
    int lastType = -1;
    unsigned long dataRecords = 0;
    std::vector<uint8_t> record;
    for (const TLine& line : SplitLines(contents)) {
        if (line.Text.empty())
            continue;
        if (endLine != 0)
            return Failure(line.Number, TFault::AfterEnd, {static_cast<uint64_t>(endLine)});
        if (line.Text.size() < 2 || line.Text[0] != 'S' || line.Text[1] < '0' || line.Text[1] > '9' ||
            !AllHex(line.Text, 2))
            return Failure(line.Number, TFault::NotARecord, {static_cast<uint64_t>(TDumpFormat::SRecord)});
        const int type = line.Text[1] - '0';
        if (!DecodeHex(line.Text, 2, record))
            return Failure(line.Number, TFault::OddDigits);
        if (record.empty() || record.size() != 1u + record[0])
            return Failure(line.Number, TFault::LengthMismatch);
        if (AddressBytes[type] == 0)
            return Failure(line.Number, TFault::UnknownRecordType,
                           {static_cast<uint64_t>(type), static_cast<uint64_t>(TDumpFormat::SRecord)});
        const size_t addressBytes = static_cast<size_t>(AddressBytes[type]);
        if (record.size() < 2 + addressBytes)
            return Failure(line.Number, TFault::TooShortForAddress);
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
            for (size_t i = 0; i < length; ++i) {
                TFaultInfo fault = image.Put(address + i, data[i], line.Number);
                if (fault.Code != TFault::None)
                    return Failure(std::move(fault));
            }
            break;
        case 5:
        case 6:
            // A count that disagrees means records were lost or repeated on the way.
            if (address != dataRecords)
                return Failure(line.Number, TFault::CountMismatch, {address, dataRecords});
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
        return Failure(0, TFault::NoEnd, {static_cast<uint64_t>(TDumpFormat::SRecord)});
    return image.Finish(TDumpFormat::SRecord);
}

std::vector<uint8_t> WriteSRecord(const std::vector<uint8_t>& dump)
{
    std::string text;
    auto record = [&text](char type, const std::vector<uint8_t>& bytes) {
        unsigned sum = static_cast<unsigned>(bytes.size() + 1);
        text += 'S';
        text += type;
        AppendHex(text, sum, 2);
        for (uint8_t b : bytes) {
            AppendHex(text, b, 2);
            sum += b;
        }
        AppendHex(text, ~sum & 0xFF, 2);
        text += '\n';
    };
    record('0', {0x00, 0x00});
    size_t records = 0;
    for (size_t at = 0; at < dump.size(); at += 16) {
        const size_t n = std::min<size_t>(16, dump.size() - at);
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(at >> 8), static_cast<uint8_t>(at & 0xFF)};
        bytes.insert(bytes.end(), dump.begin() + static_cast<long>(at), dump.begin() + static_cast<long>(at + n));
        record('1', bytes);
        ++records;
    }
    record('5', {static_cast<uint8_t>(records >> 8), static_cast<uint8_t>(records & 0xFF)});
    record('9', {0x00, 0x00});
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace formats
