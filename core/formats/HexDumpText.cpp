// Hex-dump text: the listings dump tools print, read line by line, and written as
// hexdump -C writes them.
#include "DumpFormats.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "LoadFileParts.h"

namespace formats {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsHexRun(const std::string& text, size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return last > first;
}

bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// A run of characters between blanks, and how many blanks stand before it.
struct TToken {
    size_t Start;
    size_t End;
    size_t Gap;
    size_t Length() const { return End - Start; }
};

std::vector<TToken> Tokens(const std::string& text, size_t from)
{
    std::vector<TToken> tokens;
    size_t at = from;
    while (at < text.size()) {
        const size_t blanks = at;
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at == text.size())
            break;
        const size_t start = at;
        while (at < text.size() && !IsBlank(text[at]))
            ++at;
        tokens.push_back({start, at, start - blanks});
    }
    return tokens;
}

enum class TKind { Header, Repeat, End, Data, Other };

struct TListingLine {
    TKind Kind = TKind::Other;
    uint64_t Address = 0;
    size_t AddressStart = 0;  // in the line
    size_t AddressLength = 0;
    std::vector<uint8_t> Bytes;
    bool Marked = false;      // the address has ':' or 0x
    bool TextColumn = false;  // the bytes' text follows them
    bool WideGap = false;     // two blanks or more after the address
};

// i2cdump's column header: "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef".
bool IsHeader(const std::string& text)
{
    const std::vector<TToken> tokens = Tokens(text, 0);
    if (tokens.size() != 16 && tokens.size() != 17)
        return false;
    for (size_t k = 0; k < 16; ++k)
        if (tokens[k].Length() != 1 || HexValue(text[tokens[k].Start]) != k)
            return false;
    if (tokens.size() == 16)
        return true;
    const TToken& last = tokens[16];
    if (last.Length() != 16)
        return false;
    for (size_t k = 0; k < 16; ++k)
        if (HexValue(text[last.Start + k]) != k)
            return false;
    return true;
}

// Where the bytes end and their text starts, among the tokens after the address: tokens
// [0, split) are groups of hex digits, the rest (if any) the text. The text is told
// apart by what dump tools print: it follows two blanks or more (or starts with '|', in
// hexdump -C's form, or '>', in od's), and it has a character for each byte at most
// (fewer when blanks at its ends are lost). Text that reads as hex groups too ("ab cd") is taken for text
// only when it has exactly as many characters as the bytes before it, give or take the
// blanks of a gap wider than any between the groups. 0 when the line is no line of bytes.
size_t SplitOfBytes(const std::string& text, const std::vector<TToken>& tokens, bool marked)
{
    const size_t count = tokens.size();
    if (count == 0)
        return 0;
    const size_t width = tokens[0].Length();
    const auto isGroup = [&](size_t k) {
        return IsHexRun(text, tokens[k].Start, tokens[k].End) && tokens[k].Length() % 2 == 0;
    };
    if (!isGroup(0) || (!marked && width != 2))
        return 0;
    // Groups are all of the first one's width but the last, which may be shorter.
    size_t full = 0;
    while (full < count && isGroup(full) && tokens[full].Length() == width)
        ++full;
    const auto validSplit = [&](size_t split) {
        return split >= 1 && split - 1 <= full && isGroup(split - 1) && tokens[split - 1].Length() <= width;
    };
    const bool allGroups = validSplit(count);
    // The characters from each token on to the end of the line, a UTF-8 sequence counting once.
    std::vector<size_t> charactersFrom(count + 1, 0);
    for (size_t k = count; k-- > 0;) {
        const size_t end = k + 1 < count ? tokens[k + 1].Start : text.size();
        charactersFrom[k] = charactersFrom[k + 1] + static_cast<size_t>(std::count_if(
            text.begin() + static_cast<long>(tokens[k].Start), text.begin() + static_cast<long>(end), StartsCharacter));
    }
    size_t digits = 0;
    size_t widestGap = 0;
    for (size_t split = 1; split < count; ++split) {
        if (!validSplit(split))
            break;
        digits += tokens[split - 1].Length();
        if (split >= 2)
            widestGap = std::max(widestGap, tokens[split - 1].Gap);
        const TToken& next = tokens[split];
        const size_t bytes = digits / 2;
        const size_t characters = charactersFrom[split];
        bool fits;
        if (text[next.Start] == '|' || text[next.Start] == '>')
            fits = characters <= bytes + 2;
        else if (allGroups)
            fits = next.Gap >= 2 && next.Gap > widestGap && characters <= bytes && bytes <= characters + next.Gap - 2;
        else
            fits = next.Gap >= 2 && characters <= bytes;
        if (fits)
            return split;
    }
    return allGroups ? count : 0;
}

TListingLine ReadListingLine(const std::string& text)
{
    TListingLine line;
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (text.size() == at + 1 && text[at] == '*') {
        line.Kind = TKind::Repeat;
        return line;
    }
    if (IsHeader(text)) {
        line.Kind = TKind::Header;
        return line;
    }
    line.AddressStart = at;
    const bool prefixed = text.size() >= at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
    if (prefixed)
        at += 2;
    const size_t digitsStart = at;
    while (at < text.size() && IsHexDigit(text[at]))
        ++at;
    const size_t digits = at - digitsStart;
    const bool colon = at < text.size() && text[at] == ':';
    if (colon)
        ++at;
    // A bare run of digits is an address only when long enough not to be a value.
    if (digits == 0 || digits > 16 || (!prefixed && digits < (colon ? 2u : 4u)) || (at < text.size() && !IsBlank(text[at])))
        return line;
    line.AddressLength = at - line.AddressStart;
    for (size_t i = digitsStart; i < digitsStart + digits; ++i)
        line.Address = line.Address * 16 + HexValue(text[i]);
    line.Marked = prefixed || colon;
    const std::vector<TToken> tokens = Tokens(text, at);
    if (tokens.empty()) {
        line.Kind = TKind::End;
        return line;
    }
    const size_t split = SplitOfBytes(text, tokens, line.Marked);
    if (split == 0)
        return line;
    for (size_t k = 0; k < split; ++k)
        for (size_t i = tokens[k].Start; i < tokens[k].End; i += 2)
            line.Bytes.push_back(static_cast<uint8_t>(HexValue(text[i]) << 4 | HexValue(text[i + 1])));
    line.Kind = TKind::Data;
    line.TextColumn = split < tokens.size();
    line.WideGap = tokens[0].Gap >= 2;
    return line;
}

}  // namespace

THexListing ReadHexListing(const uint8_t* data, size_t size, bool pasted)
{
    THexListing listing;
    TLineReader lines(data, size);
    bool started = false;
    // Whether the text shows itself a listing; a file's first line says so on its own.
    bool shown = !pasted;
    int dataLines = 0;
    int endLine = 0;
    bool repeat = false;  // a '*' line waits for the address after it
    TLine repeatLine;     // that line
    uint64_t due = 0;

    const auto refuse = [&](const TLine& line, size_t at, size_t length, TFault code, std::vector<uint64_t> args = {}) {
        if (!shown)
            return THexListing();
        THexListing refused;
        refused.Listing = true;
        refused.Fault = Fault(line.Number, code, std::move(args));
        refused.FaultStart = line.Start + at;
        refused.FaultLength = length;
        return refused;
    };
    const auto refuseLine = [&](const TLine& line, TFault code, std::vector<uint64_t> args = {}) {
        size_t at = 0;
        while (at < line.Text.size() && IsBlank(line.Text[at]))
            ++at;
        return refuse(line, at, line.Text.size() - at, code, std::move(args));
    };

    for (TLine line; lines.Next(line);) {
        if (line.Text.empty())
            continue;
        TListingLine read = ReadListingLine(line.Text);
        if (!started) {
            // A listing starts with its bytes, or with the header of their columns.
            if (read.Kind != TKind::Data && read.Kind != TKind::Header)
                return THexListing();
            started = true;
            if (read.Kind == TKind::Header) {
                shown = true;
                continue;
            }
        }
        switch (read.Kind) {
        case TKind::Data:
            shown = shown || read.Marked || read.TextColumn || read.WideGap || ++dataLines >= 2;
            break;
        case TKind::Other:
            if (!shown)
                return THexListing();
            break;
        default:
            shown = true;
        }
        if (endLine != 0)
            return refuseLine(line, TFault::AfterEnd, {static_cast<uint64_t>(endLine)});
        if (read.Kind == TKind::Other || read.Kind == TKind::Header)
            return refuseLine(line, TFault::NotHexDump);
        if (read.Kind == TKind::Repeat) {
            if (listing.Runs.empty() || repeat)
                return refuseLine(line, TFault::NotHexDump);
            repeat = true;
            repeatLine = line;
            continue;
        }
        const auto refuseAddress = [&](TFault code, std::vector<uint64_t> args) {
            return refuse(line, read.AddressStart, read.AddressLength, code, std::move(args));
        };
        if (listing.Runs.empty()) {
            listing.First = read.Address;
        } else if (repeat) {
            THexListingRun& repeated = listing.Runs.back();
            const uint64_t length = repeated.Bytes.size();
            if (read.Address < due)
                return refuseAddress(TFault::AddressRepeat, {due, read.Address});
            if ((read.Address - due) % length != 0)
                return refuseAddress(TFault::UnevenRepeat, {due, length, read.Address});
            repeated.Times += (read.Address - due) / length;
            repeat = false;
        } else if (read.Address < due) {
            return refuseAddress(TFault::AddressRepeat, {due, read.Address});
        } else if (read.Address > due) {
            return refuseAddress(TFault::AddressSkip, {due, read.Address});
        }
        if (read.Kind == TKind::End) {
            endLine = line.Number;
            due = read.Address;
            continue;
        }
        if (read.Bytes.size() > std::numeric_limits<uint64_t>::max() - read.Address)
            return refuseLine(line, TFault::NotHexDump);
        due = read.Address + read.Bytes.size();
        listing.Runs.push_back(
            {read.Address, std::move(read.Bytes), 1, line.Number, line.Start + read.AddressStart, read.AddressLength});
    }
    if (!shown)
        return THexListing();
    if (repeat)
        return refuseLine(repeatLine, TFault::RepeatWithoutEnd);
    listing.Listing = true;
    listing.End = listing.Runs.empty() ? 0 : due;
    return listing;
}

bool RecogniseHexDumpText(const std::string& firstLine)
{
    const TKind kind = ReadListingLine(firstLine).Kind;
    return kind == TKind::Data || kind == TKind::Header;
}

TReadResult ReadHexDumpText(const std::vector<uint8_t>& contents)
{
    const THexListing listing = ReadHexListing(contents.data(), contents.size(), false);
    if (!listing.Listing) {
        // Its first line that is not blank is none of a listing's.
        TLineReader lines(contents);
        for (TLine line; lines.Next(line);)
            if (!line.Text.empty())
                return Failure(line.Number, TFault::NotHexDump);
    }
    if (listing.Fault.Code != TFault::None)
        return Failure(listing.Fault);
    // The dump starts at the listing's first address: no byte below it is given. The
    // listing gives every byte from there to its end, a '*' standing for the copies.
    const uint64_t span = listing.Runs.empty() ? 0 : listing.End - listing.First;
    if (span > static_cast<uint64_t>(MaxDumpBytes))
        return Failure(0, TFault::TooLong,
                       {span, static_cast<uint64_t>(MaxDumpBytes), static_cast<uint64_t>(TDumpFormat::HexDumpText),
                        listing.First});
    if (listing.End > AddressSpaceEnd) {
        for (const THexListingRun& run : listing.Runs)
            if (run.Address + run.Times * run.Bytes.size() > AddressSpaceEnd)
                return Failure(run.Line, TFault::AddressTooHigh, {listing.End - 1});
    }
    TReadResult result;
    result.Ok = true;
    result.Format = TDumpFormat::HexDumpText;
    result.StartAddress = listing.Runs.empty() ? 0 : listing.First;
    result.Bytes.reserve(static_cast<size_t>(span));
    for (const THexListingRun& run : listing.Runs)
        AppendListingRun(result.Bytes, run);
    return result;
}

void AppendListingRun(std::vector<uint8_t>& out, const THexListingRun& run)
{
    const size_t total = static_cast<size_t>(run.Times) * run.Bytes.size();
    if (total == 0)
        return;
    const size_t start = out.size();
    out.resize(start + total);
    const auto first = out.begin() + static_cast<std::ptrdiff_t>(start);
    std::copy(run.Bytes.begin(), run.Bytes.end(), first);
    for (size_t done = run.Bytes.size(); done < total;) {
        const size_t more = std::min(done, total - done);
        std::copy_n(first, more, first + static_cast<std::ptrdiff_t>(done));
        done += more;
    }
}

namespace {

// hexdump -C writes lower-case digits.
void AppendLowerHex(std::string& out, uint64_t value, int digits)
{
    static const char symbols[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += symbols[(value >> shift) & 0xF];
}

// hexdump -C gives an address 8 digits, and more where it needs them.
void AppendAddress(std::string& out, uint64_t address)
{
    int digits = 8;
    while (digits < 16 && address >> (4 * digits) != 0)
        ++digits;
    AppendLowerHex(out, address, digits);
}

}  // namespace

std::vector<uint8_t> WriteHexDumpText(const std::vector<uint8_t>& dump, uint64_t startAddress)
{
    std::string text;
    const size_t size = dump.size();
    bool squeezing = false;
    for (size_t at = 0; at < size; at += 16) {
        const size_t count = std::min<size_t>(16, size - at);
        // A whole line like the one before is left out; one '*' stands for the run of them.
        if (at >= 16 && count == 16 && std::equal(dump.begin() + static_cast<long>(at - 16),
                                                  dump.begin() + static_cast<long>(at), dump.begin() + static_cast<long>(at))) {
            if (!squeezing)
                text += "*\n";
            squeezing = true;
            continue;
        }
        squeezing = false;
        AppendAddress(text, startAddress + at);
        text += ' ';
        for (size_t i = 0; i < 16; ++i) {
            text += i == 8 ? "  " : " ";
            if (i < count)
                AppendLowerHex(text, dump[at + i], 2);
            else
                text += "  ";
        }
        text += "  |";
        for (size_t i = 0; i < count; ++i) {
            const uint8_t b = dump[at + i];
            text += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
        }
        text += "|\n";
    }
    if (size > 0) {
        AppendAddress(text, startAddress + size);
        text += '\n';
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace formats
