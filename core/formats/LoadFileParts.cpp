/*
 * Splits a load file into trimmed lines, turns hex digits into bytes and back, and gathers the
 * records' bytes into one dump. A format's reader pulls lines from TLineReader, decodes them with
 * DecodeHex and hands each data record to TImage::Put, which only stores it. Once the last record
 * is in, TImage::Finish knows the span, has LayOut place the bytes and settles which fault, if
 * any, is reported.
 */
#include "LoadFileParts.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "CellLayout.h"
#include "DumpFormat.h"
#include "Faults.h"

namespace formats {

namespace {

// Programmer software on every system writes these, and an editor may leave blanks.
void Trimmed(const uint8_t* first, const uint8_t* last, std::string& text)
{
    // Only the end is trimmed. A leading blank stays, so the record readers, which test the first
    // character, refuse such a line.
    while (last > first && (last[-1] == '\r' || last[-1] == ' ' || last[-1] == '\t'))
        --last;
    text.assign(first, last);
}

const uint8_t ByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t EndOfFileMark = 0x1A;

}  // namespace

TLineReader::TLineReader(const uint8_t* data, size_t size) : data_(data), at_(data), end_(data + size)
{
    // The text's lines lie between a UTF-8 byte order mark before them and DOS end-of-file
    // marks after them, which are no part of any line.
    if (size >= sizeof ByteOrderMark && std::equal(ByteOrderMark, ByteOrderMark + sizeof ByteOrderMark, data))
        at_ += sizeof ByteOrderMark;
    while (end_ > at_ && end_[-1] == EndOfFileMark)
        --end_;
}

bool TLineReader::Next(TLine& line)
{
    // A line end closes a line and opens none: "A\n" gives one line, "A\n\n" a second, empty one.
    if (at_ >= end_)
        return false;
    const uint8_t* eol = static_cast<const uint8_t*>(std::memchr(at_, '\n', static_cast<size_t>(end_ - at_)));
    if (!eol)
        eol = end_;
    line.Number = ++number_;
    // Counted from the start of the contents, so after a byte order mark the first line has Start
    // 3.
    line.Start = static_cast<size_t>(at_ - data_);
    Trimmed(at_, eol, line.Text);
    // With no line end left, eol + 1 would point past the contents.
    at_ = eol == end_ ? end_ : eol + 1;
    return true;
}

std::string FirstLine(const uint8_t* data, size_t size)
{
    TLineReader reader(data, size);
    for (TLine line; reader.Next(line);)
        if (!line.Text.empty())
            return line.Text;
    return std::string();
}

// True when nothing follows from: a lone ":" passes here and is refused by its reader's length
// check.
bool AllHex(const std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return true;
}

bool DecodeHex(const std::string& text, size_t from, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // The size is tested first because the unsigned subtraction would wrap when from lies past the
    // end.
    if (from > text.size() || (text.size() - from) % 2 != 0)
        return false;
    bytes.resize((text.size() - from) / 2);
    const char* digits = text.data() + from;
    for (uint8_t& byte : bytes) {
        const uint8_t high = HexValue(digits[0]);
        const uint8_t low = HexValue(digits[1]);
        // Digits reach 0x0F at most and anything else is 0xFF, so one test covers both: "1G" gives
        // 0x01 | 0xFF = 0xFF.
        if ((high | low) > 0x0F) {
            bytes.clear();
            return false;
        }
        byte = static_cast<uint8_t>(high << 4 | low);
        digits += 2;
    }
    return true;
}

void AppendHex(std::string& out, unsigned value, int digits)
{
    static const char symbols[] = "0123456789ABCDEF";
    // Highest digit first; with 2 digits the shifts are 4 and 0, and higher bits of value are
    // dropped, so 0x13A gives "3A".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += symbols[(value >> shift) & 0xF];
}

void TImage::Put(uint64_t address, const uint8_t* data, size_t count, int line)
{
    // An empty record must not widen the span by its address.
    if (count == 0)
        return;
    // Compared with end_ before this record moves it. Once false it stays false: a record at 0x18
    // after one covering 0x10 to 0x1F settles it for the whole image.
    ascending_ = ascending_ && address >= end_;
    records_.push_back({address, data_.size(), count, line});
    data_.insert(data_.end(), data, data + count);
    low_ = std::min(low_, address);
    end_ = std::max(end_, address + count);
}

TFaultInfo TImage::LayOut(int beforeLine, std::vector<uint8_t>& bytes, std::vector<uint8_t>& given,
                          uint64_t& givenCount) const
{
    givenCount = 0;
    if (ascending_) {
        // Records are put in the order of their lines, so the first one at or past beforeLine ends
        // the work.
        for (size_t r = 0; r < records_.size() && records_[r].Line < beforeLine; ++r) {
            const TRecord& record = records_[r];
            std::copy(data_.begin() + static_cast<long>(record.From),
                      data_.begin() + static_cast<long>(record.From + record.Count),
                      bytes.begin() + static_cast<long>(record.Address - low_));
            givenCount += record.Count;
        }
        return TFaultInfo();
    }
    for (size_t r = 0; r < records_.size() && records_[r].Line < beforeLine; ++r) {
        const TRecord& record = records_[r];
        const size_t at = static_cast<size_t>(record.Address - low_);
        const uint8_t* value = data_.data() + record.From;
        for (size_t i = 0; i < record.Count; ++i) {
            // A byte given again with the same value is accepted but counted once, which keeps
            // givenCount equal to the distinct addresses filled.
            if (!given[at + i]) {
                given[at + i] = 1;
                ++givenCount;
            } else if (bytes[at + i] != value[i]) {
                // The address was last given by the latest record before this one to cover it.
                const uint64_t address = record.Address + i;
                int earlier = 0;
                for (size_t k = r; k-- > 0;)
                    if (records_[k].Address <= address && address - records_[k].Address < records_[k].Count) {
                        earlier = records_[k].Line;
                        break;
                    }
                return Fault(record.Line, faults::Conflict{address, bytes[at + i], earlier, value[i]});
            }
            bytes[at + i] = value[i];
        }
    }
    return TFaultInfo();
}

TReadResult TImage::Finish(TDumpFormat format, TFaultInfo fault)
{
    // Without records low_ is still UINT64_MAX, and end_ - low_ would wrap to 1.
    const uint64_t span = records_.empty() ? 0 : end_ - low_;
    const bool fits = span <= static_cast<uint64_t>(MaxDumpBytes);
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> given;
    uint64_t givenCount = 0;
    if (fits) {
        // Addresses that no record gives keep this 0xFF.
        bytes.assign(static_cast<size_t>(span), 0xFF);
        if (!ascending_)
            given.assign(static_cast<size_t>(span), 0);
    }
    if (fault.Code() != TFault::None) {
        // A fault of the file as a whole (line 0) is found last of all.
        const int line = fault.Line > 0 ? fault.Line : INT_MAX;
        if (fits) {
            TFaultInfo conflict = LayOut(line, bytes, given, givenCount);
            if (conflict.Code() != TFault::None)
                return Failure(std::move(conflict));
        }
        return Failure(std::move(fault));
    }
    if (!fits)
        return Failure(0, faults::TooLong{span, static_cast<uint64_t>(MaxDumpBytes), format, low_});
    TFaultInfo conflict = LayOut(INT_MAX, bytes, given, givenCount);
    if (conflict.Code() != TFault::None)
        return Failure(std::move(conflict));
    if (end_ > AddressSpaceEnd) {
        for (const TRecord& record : records_)
            if (record.Address + record.Count > AddressSpaceEnd)
                return Failure(record.Line, faults::AddressTooHigh{end_ - 1});
    }

    TReadResult result;
    result.Ok = true;
    result.Format = format;
    result.StartAddress = records_.empty() ? 0 : low_;
    // The runs the records gave, from the dump's first byte: records that ascend meet end
    // to end or leave a gap; others are told by the bytes they marked.
    const auto add = [&result](uint64_t from, uint64_t end) {
        // Runs that touch are joined: 0 to 16 and 16 to 32 become one range of 32 bytes, while a
        // run from 40 starts another.
        if (!result.Ranges.empty() && static_cast<uint64_t>(result.Ranges.back().End()) == from)
            result.Ranges.back().Count += static_cast<int>(end - from);
        else
            result.Ranges.push_back({static_cast<int>(from), static_cast<int>(end - from)});
    };
    if (ascending_) {
        for (const TRecord& record : records_)
            add(record.Address - low_, record.Address - low_ + record.Count);
    } else {
        for (size_t at = 0; at < given.size();) {
            if (!given[at]) {
                ++at;
                continue;
            }
            const size_t from = at;
            while (at < given.size() && given[at])
                ++at;
            add(from, at);
        }
    }
    // The gap bytes: 16 bytes at 0 and 16 at 32 span 48, of which 32 were given and 16 filled.
    result.Filled = static_cast<int>(span - givenCount);
    result.Bytes = std::move(bytes);
    return result;
}

TFaultInfo Fault(int line, TFaultWhat what)
{
    return TFaultInfo(std::move(what), line);
}

TReadResult Failure(TFaultInfo fault)
{
    TReadResult result;
    result.Fault = std::move(fault);
    return result;
}

TReadResult Failure(int line, TFaultWhat what)
{
    return Failure(Fault(line, std::move(what)));
}

// The caller works out due, since the formats reckon it differently: a sum of 0x10 calls for F0 in
// Intel HEX and EF in an S-record.
TFaultInfo BadChecksum(int line, unsigned held, unsigned due)
{
    return Fault(line, faults::BadChecksum{held, due});
}

}  // namespace formats
