#include "LoadFileParts.h"

#include <algorithm>
#include <utility>

#include "DumpModel.h"

namespace formats {

namespace {

// Programmer software on every system writes these, and an editor may leave blanks.
std::string Trimmed(const uint8_t* first, const uint8_t* last)
{
    while (last > first && (last[-1] == '\r' || last[-1] == ' ' || last[-1] == '\t'))
        --last;
    return std::string(first, last);
}

const uint8_t ByteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t EndOfFileMark = 0x1A;

// The text's lines lie in [first, second): a UTF-8 byte order mark before them and DOS
// end-of-file marks after them are no part of any line.
std::pair<const uint8_t*, const uint8_t*> TextBody(const uint8_t* data, size_t size)
{
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    if (size >= sizeof ByteOrderMark && std::equal(ByteOrderMark, ByteOrderMark + sizeof ByteOrderMark, data))
        at += sizeof ByteOrderMark;
    while (end > at && end[-1] == EndOfFileMark)
        --end;
    return {at, end};
}

}  // namespace

std::vector<TLine> SplitLines(const std::vector<uint8_t>& contents)
{
    return SplitLines(contents.data(), contents.size());
}

std::vector<TLine> SplitLines(const uint8_t* data, size_t size)
{
    std::vector<TLine> lines;
    auto [at, end] = TextBody(data, size);
    int number = 0;
    while (at < end) {
        const uint8_t* eol = std::find(at, end, '\n');
        lines.push_back({++number, static_cast<size_t>(at - data), Trimmed(at, eol)});
        at = eol == end ? end : eol + 1;
    }
    return lines;
}

std::string FirstLine(const uint8_t* data, size_t size)
{
    // As SplitLines reads them, without keeping the lines passed over.
    auto [at, end] = TextBody(data, size);
    while (at < end) {
        const uint8_t* eol = std::find(at, end, '\n');
        std::string text = Trimmed(at, eol);
        if (!text.empty())
            return text;
        at = eol == end ? end : eol + 1;
    }
    return std::string();
}

bool AllHex(const std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (HexDigit(text[i]) < 0)
            return false;
    return true;
}

bool DecodeHex(const std::string& text, size_t from, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (from > text.size() || (text.size() - from) % 2 != 0 || !AllHex(text, from))
        return false;
    for (size_t i = from; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
    return true;
}

void AppendHex(std::string& out, unsigned value, int digits)
{
    static const char symbols[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += symbols[(value >> shift) & 0xF];
}

TImage::TImage() : low_(MaxDumpBytes, 0xFF), lowLine_(MaxDumpBytes, 0) {}

TFaultInfo TImage::Put(uint64_t address, uint8_t value, int line)
{
    end_ = std::max(end_, address + 1);
    if (address >= static_cast<uint64_t>(MaxDumpBytes)) {
        high_.push_back({address, line, value});
        return TFaultInfo();
    }
    const size_t at = static_cast<size_t>(address);
    if (lowLine_[at] != 0 && low_[at] != value)
        return Fault(line, TFault::Conflict, {address, low_[at], static_cast<uint64_t>(lowLine_[at]), value});
    low_[at] = value;
    lowLine_[at] = line;
    return TFaultInfo();
}

TReadResult TImage::Finish(TDumpFormat format)
{
    // Data past the dump are left out, but two records that disagree about them still make
    // the file a broken one. The earliest line that disagrees with one before it is named.
    std::stable_sort(high_.begin(), high_.end(),
                     [](const THigh& a, const THigh& b) { return a.Address < b.Address; });
    const THigh* worst = nullptr;
    const THigh* first = nullptr;
    size_t group = 0;  // the first record of the address being looked at, in file order
    for (size_t i = 1; i < high_.size(); ++i) {
        if (high_[i].Address != high_[i - 1].Address) {
            group = i;
            continue;
        }
        if (high_[i].Value != high_[group].Value && (!worst || high_[i].Line < worst->Line)) {
            worst = &high_[i];
            first = &high_[group];
        }
    }
    if (worst)
        return Failure(worst->Line, TFault::Conflict,
                       {worst->Address, first->Value, static_cast<uint64_t>(first->Line), worst->Value});

    TReadResult result;
    result.Ok = true;
    result.Format = format;
    result.Truncated = end_ > static_cast<uint64_t>(MaxDumpBytes);
    const size_t count = static_cast<size_t>(std::min<uint64_t>(end_, MaxDumpBytes));
    result.Bytes.assign(low_.begin(), low_.begin() + static_cast<long>(count));
    result.Filled = static_cast<int>(std::count(lowLine_.begin(), lowLine_.begin() + static_cast<long>(count), 0));
    return result;
}

TFaultInfo Fault(int line, TFault code, std::vector<uint64_t> args)
{
    TFaultInfo fault;
    fault.Code = code;
    fault.Line = line;
    fault.Args = std::move(args);
    return fault;
}

TReadResult Failure(TFaultInfo fault)
{
    TReadResult result;
    result.Fault = std::move(fault);
    return result;
}

TReadResult Failure(int line, TFault code, std::vector<uint64_t> args)
{
    return Failure(Fault(line, code, std::move(args)));
}

TReadResult BadChecksum(int line, unsigned held, unsigned due)
{
    return Failure(line, TFault::BadChecksum, {held, due});
}

}  // namespace formats
