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

void AppendDigits(const std::string& text, size_t first, size_t last, std::vector<uint8_t>& bytes)
{
    for (size_t i = first; i + 1 < last; i += 2)
        bytes.push_back(static_cast<uint8_t>(HexValue(text[i]) << 4 | HexValue(text[i + 1])));
}

// The column header above a listing's rows: i2cdump's "     0  1  2 ... f    0123456789abcdef"
// and, in its word mode, "     0,8  1,9 ... 7,f"; HxD's "Offset(h) 00 01 ... 0F";
// PowerShell's Format-Hex, "           00 01 02 ... 0F", indented. Columns of two digits
// count only after a label or an indent, as a row of the bytes 00 01 02 ... would not.
struct THeader {
    size_t Columns = 0;  // groups in a whole row; 0 for no header
    bool Words = false;  // i2cdump's word mode: 4 digits a column
};

THeader ReadHeader(const std::string& text)
{
    const std::vector<TToken> tokens = Tokens(text, 0);
    THeader header;
    if (tokens.size() == 8) {
        bool words = true;
        for (size_t k = 0; k < 8 && words; ++k) {
            const TToken& t = tokens[k];
            words = t.Length() == 3 && HexValue(text[t.Start]) == k && text[t.Start + 1] == ',' &&
                    HexValue(text[t.Start + 2]) == k + 8;
        }
        if (words) {
            header.Columns = 8;
            header.Words = true;
            return header;
        }
    }
    size_t k = 0;
    while (k < tokens.size() && k < 2 && !IsHexRun(text, tokens[k].Start, tokens[k].End))
        ++k;
    const bool labelled = k > 0;
    const bool indented = !tokens.empty() && tokens[0].Start >= 4;
    size_t columns = 0;
    bool wide = false;
    for (; k < tokens.size(); ++k) {
        const TToken& t = tokens[k];
        if (t.Length() > 2 || !IsHexRun(text, t.Start, t.End))
            break;
        const unsigned value = t.Length() == 1 ? HexValue(text[t.Start])
                                               : HexValue(text[t.Start]) * 16u + HexValue(text[t.Start + 1]);
        if (value != columns)
            return header;
        wide = wide || t.Length() == 2;
        ++columns;
    }
    // What follows the columns is the label of the text: no more numbers.
    if (columns < 8 || (k < tokens.size() && tokens[k].Length() <= 2) || (wide && !labelled && !indented))
        return header;
    header.Columns = columns;
    return header;
}

enum class TKind { Header, Repeat, End, Data, Other };

// Whether the text shown, text[from, to), could be the bytes' with each group of width
// bytes reversed or not: each printable byte as itself, any other as some character of the
// tool's choice. Blanks at the text's ends are lost in the line.
bool TextFits(const std::vector<uint8_t>& bytes, size_t width, bool reversed, const std::string& text, size_t from,
              size_t to)
{
    const auto byteAt = [&](size_t i) {
        if (!reversed)
            return bytes[i];
        const size_t group = i / width * width;
        return bytes[std::min(bytes.size(), group + width) - 1 - (i - group)];
    };
    size_t first = 0;
    size_t last = bytes.size();
    while (first < last && byteAt(first) == ' ')
        ++first;
    while (last > first && byteAt(last - 1) == ' ')
        --last;
    size_t at = from;
    for (size_t i = first; i < last; ++i) {
        if (at >= to)
            return false;
        size_t length = 1;
        while (at + length < to && !StartsCharacter(text[at + length]))
            ++length;
        const uint8_t b = byteAt(i);
        if (b >= 0x20 && b < 0x7F && (length != 1 || static_cast<uint8_t>(text[at]) != b))
            return false;
        at += length;
    }
    return at == to;
}

// The bytes of each group of width bytes, the last perhaps shorter, reversed.
void ReverseGroups(uint8_t* bytes, size_t count, size_t width)
{
    for (size_t at = 0; at < count; at += width)
        std::reverse(bytes + at, bytes + std::min(count, at + width));
}

// Which order of each group's bytes the line's text shows, when only one fits.
enum class TOrderFit { None, Big, Little };

struct TListingLine {
    TKind Kind = TKind::Other;
    THeader Header;           // of a Header line
    uint64_t Address = 0;     // its digits read in hex
    uint64_t Octal = 0;       // and in octal, where they are all octal digits
    bool OctalDigits = false;
    size_t AddressStart = 0;  // in the line
    size_t AddressLength = 0;
    std::vector<uint8_t> Bytes;  // in the order of the digits
    size_t Group = 1;         // bytes of each group of digits; the last may be shorter
    size_t LastDigits = 0;    // digits of the last group
    size_t LastGap = 0;       // and blanks before it
    bool Marked = false;      // the address has ':' or 0x
    bool TextColumn = false;  // the bytes' text follows them
    bool WideGap = false;     // two blanks or more after the address
    bool Unreadable = false;  // XX stands for a byte
    TOrderFit Fit = TOrderFit::None;
};

// Where the bytes end and their text starts, among the tokens after the address: tokens
// [0, split) are groups of hex digits, the rest (if any) the text. The text is told
// apart by what dump tools print: it follows two blanks or more (or starts with '|', in
// hexdump -C's form, or '>', in od's), and it has a character for each byte at most
// (fewer when blanks at its ends are lost). Text that reads as hex groups too ("ab cd") is taken for text
// only when it has exactly as many characters as the bytes before it, give or take the
// blanks of a gap wider than any between the groups. Under a header, a whole row's
// groups are the bytes and what follows them their text, after a single blank too. 0
// when the line is no line of bytes.
size_t SplitOfBytes(const std::string& text, const std::vector<TToken>& tokens, bool marked, bool longAddress,
                    const THeader& header)
{
    const size_t count = tokens.size();
    if (count == 0)
        return 0;
    const size_t width = tokens[0].Length();
    const auto isGroup = [&](size_t k) {
        return IsHexRun(text, tokens[k].Start, tokens[k].End) && tokens[k].Length() % 2 == 0;
    };
    // A bare address is followed by bytes, or (hexdump's and od's words) by words.
    if (!isGroup(0) || (!marked && width != 2 && !(longAddress && width == 4)))
        return 0;
    // Groups are all of the first one's width but the last, which may be shorter.
    size_t full = 0;
    while (full < count && isGroup(full) && tokens[full].Length() == width)
        ++full;
    if (header.Columns > 0 && width == (header.Words ? 4u : 2u) && full >= header.Columns)
        return header.Columns;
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

// XX where a byte should stand: i2cdump could not read it.
bool IsUnreadable(const std::string& text, const TToken& token)
{
    if (token.Length() != 2 && token.Length() != 4)
        return false;
    for (size_t i = token.Start; i < token.End; ++i)
        if (text[i] != 'X')
            return false;
    return true;
}

TListingLine ReadListingLine(const std::string& text, const THeader& header)
{
    TListingLine line;
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (text.size() == at + 1 && text[at] == '*') {
        line.Kind = TKind::Repeat;
        return line;
    }
    // A row starts with its address, which no header does: "00:", or 4 digits and more.
    size_t first = at;
    while (first < text.size() && IsHexDigit(text[first]))
        ++first;
    const bool addressFirst = first > at && (first == text.size() || IsBlank(text[first]) || text[first] == ':') &&
                              (first - at >= 3 || (first < text.size() && text[first] == ':'));
    if (!addressFirst)
        line.Header = ReadHeader(text);
    if (line.Header.Columns > 0) {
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
    line.OctalDigits = digits <= 21;
    for (size_t i = digitsStart; i < digitsStart + digits; ++i) {
        line.Address = line.Address * 16 + HexValue(text[i]);
        line.OctalDigits = line.OctalDigits && text[i] <= '7';
        line.Octal = line.Octal * 8 + (HexValue(text[i]) & 7);
    }
    line.Marked = prefixed || colon;
    const std::vector<TToken> tokens = Tokens(text, at);
    if (tokens.empty()) {
        line.Kind = TKind::End;
        return line;
    }
    if (line.Marked)
        for (size_t k = 0; k < tokens.size() && k < 16; ++k)
            if (IsUnreadable(text, tokens[k])) {
                line.Kind = TKind::Data;
                line.Unreadable = true;
                return line;
            }
    const size_t split = SplitOfBytes(text, tokens, line.Marked, digits >= 6, header);
    if (split == 0)
        return line;
    for (size_t k = 0; k < split; ++k)
        AppendDigits(text, tokens[k].Start, tokens[k].End, line.Bytes);
    line.Kind = TKind::Data;
    line.Group = tokens[0].Length() / 2;
    line.LastDigits = tokens[split - 1].Length();
    line.LastGap = tokens[split - 1].Gap;
    line.TextColumn = split < tokens.size();
    line.WideGap = tokens[0].Gap >= 2;
    if (line.TextColumn && line.Group > 1 && !header.Words) {
        // Which order the text shows, without the marks around it.
        size_t from = tokens[split].Start;
        size_t to = text.size();
        if (to - from >= 2 && ((text[from] == '|' && text[to - 1] == '|') || (text[from] == '>' && text[to - 1] == '<'))) {
            ++from;
            --to;
        }
        while (from < to && IsBlank(text[from]))
            ++from;
        while (to > from && IsBlank(text[to - 1]))
            --to;
        const bool big = TextFits(line.Bytes, line.Group, false, text, from, to);
        const bool little = TextFits(line.Bytes, line.Group, true, text, from, to);
        line.Fit = big == little ? TOrderFit::None : big ? TOrderFit::Big : TOrderFit::Little;
    }
    return line;
}

// The rows of listings without addresses, which only a file's first row can start.
enum class TForm {
    Unknown,    // no row yet
    Addressed,  // an address, then the bytes
    Bytes,      // od -An -tx1: bytes of 2 digits
    Runs,       // xxd -p: a run of digits a line
    Array,      // xxd -i: a C array of 0x values
};

// The bytes of a line of a listing without addresses; false when it is none.
bool ReadBareLine(const std::string& text, TForm form, bool first, std::vector<uint8_t>& bytes)
{
    const std::vector<TToken> tokens = Tokens(text, 0);
    bytes.clear();
    if (tokens.empty())
        return false;
    if (form == TForm::Runs) {
        const TToken& t = tokens[0];
        // A first run no longer than an address, which a line alone might be, is none.
        if (tokens.size() != 1 || t.Length() % 2 != 0 || !IsHexRun(text, t.Start, t.End) || (first && t.Length() <= 16))
            return false;
        AppendDigits(text, t.Start, t.End, bytes);
        return true;
    }
    // od -An starts each line with a blank, as plain values typed in do not.
    if (form == TForm::Bytes && (tokens[0].Start == 0 || (first && tokens.size() < 2)))
        return false;
    for (const TToken& t : tokens) {
        if (form == TForm::Bytes) {
            if (t.Length() != 2 || !IsHexRun(text, t.Start, t.End))
                return false;
            AppendDigits(text, t.Start, t.End, bytes);
            continue;
        }
        // 0x48, as a C array's values are written, the last with no comma.
        const size_t end = text[t.End - 1] == ',' ? t.End - 1 : t.End;
        if (end - t.Start != 4 || text[t.Start] != '0' || (text[t.Start + 1] != 'x' && text[t.Start + 1] != 'X') ||
            !IsHexRun(text, t.Start + 2, end))
            return false;
        AppendDigits(text, t.Start + 2, end, bytes);
    }
    return true;
}

// "unsigned char dump_bin[] = {", as xxd -i opens its array.
bool IsArrayHead(const std::string& text)
{
    const size_t open = text.find('[');
    const size_t equals = text.find('=');
    return open != std::string::npos && equals != std::string::npos && open < equals && text.back() == '{' &&
           text.find(']', open) < equals;
}

// "unsigned int dump_bin_len = 256;", after the array: the count, or false.
bool ReadArrayLength(const std::string& text, uint64_t& count)
{
    const std::vector<TToken> tokens = Tokens(text, 0);
    if (tokens.size() < 3 || text.compare(tokens[tokens.size() - 2].Start, 1, "=") != 0 ||
        tokens[tokens.size() - 2].Length() != 1)
        return false;
    const TToken& value = tokens.back();
    if (value.Length() < 2 || text[value.End - 1] != ';' || value.Length() > 12)
        return false;
    count = 0;
    for (size_t i = value.Start; i + 1 < value.End; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        count = count * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return true;
}

// A line a tool may print before its listing: text, not too long, with no control character.
bool Passable(const std::string& text)
{
    if (text.size() > 1024)
        return false;
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            return false;
    return true;
}

constexpr size_t MostPassed = 32;

// Whether anything but blanks follows in the text the reader has not read yet.
bool MoreFollows(TLineReader lines)
{
    for (TLine line; lines.Next(line);)
        if (!line.Text.empty())
            return true;
    return false;
}

// The listing, reading a bare address's digits as octal or not; octalAddresses tells
// whether they all could be read so.
THexListing ReadListing(const uint8_t* data, size_t size, bool pasted, bool octal, bool& octalAddresses)
{
    THexListing listing;
    TLineReader lines(data, size);
    TForm form = TForm::Unknown;
    THeader header;
    bool headed = false;
    // Whether the text shows itself a listing; a file's first row says so on its own.
    bool shown = !pasted;
    int dataLines = 0;
    int endLine = 0;
    TLine endRow;  // the end's address, where a fault of it points
    size_t endAt = 0;
    size_t endLength = 0;
    bool repeat = false;  // a '*' line waits for the address after it
    TLine repeatLine;     // that line
    uint64_t due = 0;
    octalAddresses = true;
    // The bytes of each run's groups, which the listing's order may reverse at the end.
    std::vector<uint8_t> groups;
    bool marked = false;      // the first row's address has ':' or 0x
    int bigLine = 0;          // the first row whose text shows its groups as the digits give them
    int littleLine = 0;       // the first whose text shows them reversed, or that right-aligns a short group
    size_t groupDigits = 0;   // of the first row's groups
    bool wideGroups = false;  // some row has groups of more than a byte
    uint64_t cut = 0;         // bytes of padding the end's address cuts off the last group
    // The first row's bytes and whether the rows so far had their text.
    size_t rowBytes = 0;
    bool rowsTexted = true;
    bool shortRow = false;  // a row without addresses shorter than the first
    bool lastShort = false;  // the last row read stops short of a whole row, without its text
    // i2cdump's word mode: the high byte of the last word read, which the next word's low byte must be.
    int high = -1;
    bool arrayClosed = false;
    bool arrayCounted = false;

    const auto refuse = [&](const TLine& line, size_t at, size_t length, TFaultWhat what) {
        if (!shown)
            return THexListing();
        THexListing refused;
        refused.Listing = true;
        refused.Fault = Fault(line.Number, std::move(what));
        refused.FaultStart = line.Start + at;
        refused.FaultLength = length;
        return refused;
    };
    const auto refuseLine = [&](const TLine& line, TFaultWhat what) {
        size_t at = 0;
        while (at < line.Text.size() && IsBlank(line.Text[at]))
            ++at;
        return refuse(line, at, line.Text.size() - at, std::move(what));
    };
    // A fault of the row a run was read from, at its address (or, without one, the row).
    const auto refuseRun = [&](const THexListingRun& run, TFaultWhat what) {
        TLine at;
        at.Number = run.Line;
        at.Start = run.Start;
        return refuse(at, 0, run.AddressLength, std::move(what));
    };
    const auto addRun = [&](uint64_t address, std::vector<uint8_t>&& bytes, size_t group, const TLine& line, size_t start,
                            size_t length) {
        listing.Runs.push_back({address, std::move(bytes), 1, line.Number, line.Start + start, length});
        groups.push_back(static_cast<uint8_t>(std::min<size_t>(group, 255)));
    };

    std::vector<uint8_t> bare;
    for (TLine line; lines.Next(line);) {
        if (line.Text.empty())
            continue;
        if (form == TForm::Bytes || form == TForm::Runs) {
            if (line.Text.find_first_not_of(" \t") == line.Text.find('*') && line.Text.find('*') + 1 == line.Text.size())
                return refuseLine(line, faults::RepeatWithoutEnd{});
            if (!ReadBareLine(line.Text, form, false, bare) || bare.size() > rowBytes)
                return refuseLine(line, faults::NotHexDump{});
            if (shortRow)
                return refuseRun(listing.Runs.back(), faults::CutShort{});
            shortRow = bare.size() < rowBytes;
            const size_t count = bare.size();
            addRun(due, std::move(bare), 1, line, 0, line.Text.size());
            due += count;
            continue;
        }
        if (form == TForm::Array) {
            uint64_t given = 0;
            if (arrayClosed && !arrayCounted && ReadArrayLength(line.Text, given)) {
                arrayCounted = true;
                if (given != due)
                    return refuseLine(line, faults::ArrayLength{given, due});
                continue;
            }
            if (!arrayClosed && line.Text.find_first_not_of(" \t") == line.Text.find('}')) {
                arrayClosed = line.Text.find_first_not_of(" \t};") == std::string::npos;
                if (arrayClosed)
                    continue;
            }
            if (arrayClosed || !ReadBareLine(line.Text, form, false, bare))
                return refuseLine(line, faults::NotHexDump{});
            const size_t count = bare.size();
            addRun(due, std::move(bare), 1, line, 0, line.Text.size());
            due += count;
            continue;
        }
        TListingLine read = ReadListingLine(line.Text, header);
        if (form == TForm::Unknown) {
            // Before the first row: its tool's header, or (in a file) its title and the like.
            if (read.Kind == TKind::Header && !headed) {
                header = read.Header;
                headed = true;
                shown = true;
                continue;
            }
            if (read.Kind == TKind::Data || (headed && (read.Kind == TKind::End || read.Kind == TKind::Repeat))) {
                form = TForm::Addressed;
            } else if (!headed && IsArrayHead(line.Text)) {
                form = TForm::Array;
                shown = true;
                continue;
            } else if (!pasted && !headed) {
                for (TForm bareForm : {TForm::Bytes, TForm::Runs, TForm::Array})
                    if (ReadBareLine(line.Text, bareForm, true, bare)) {
                        form = bareForm;
                        break;
                    }
            }
            if (form != TForm::Addressed && form != TForm::Unknown) {
                rowBytes = bare.size();
                const size_t count = bare.size();
                addRun(due, std::move(bare), 1, line, 0, line.Text.size());
                due += count;
                continue;
            }
            if (form == TForm::Unknown) {
                if (pasted && !headed)
                    return THexListing();
                if (pasted || !Passable(line.Text) || listing.PassedLines.size() >= MostPassed)
                    return headed ? refuseLine(line, faults::NotHexDump{}) : THexListing();
                listing.PassedLines.push_back(line.Number);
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
            return refuseLine(line, faults::AfterEnd{endLine});
        if (read.Kind == TKind::Other || read.Kind == TKind::Header) {
            // A last row that breaks off in the middle of a group of digits.
            if (read.Kind == TKind::Other && !listing.Runs.empty() && !repeat && !MoreFollows(lines)) {
                const size_t blank = line.Text.find_last_of(" \t");
                if (blank != std::string::npos &&
                    ReadListingLine(line.Text.substr(0, blank), header).Kind == TKind::Data)
                    return refuseLine(line, faults::CutShort{});
            }
            return refuseLine(line, faults::NotHexDump{});
        }
        if (read.Kind == TKind::Repeat) {
            if (listing.Runs.empty() || repeat)
                return refuseLine(line, faults::NotHexDump{});
            repeat = true;
            repeatLine = line;
            continue;
        }
        if (read.Unreadable)
            return refuseLine(line, faults::UnreadableByte{});
        const auto refuseAddress = [&](TFaultWhat what) {
            return refuse(line, read.AddressStart, read.AddressLength, std::move(what));
        };
        octalAddresses = octalAddresses && read.OctalDigits && !read.Marked;
        uint64_t address = octal ? read.Octal : read.Address;
        if (header.Words && read.Kind == TKind::Data) {
            // Register r's word, read from a memory, is its byte (the low one) and the next.
            if (read.Bytes.size() % 2 != 0 || read.Group != 2)
                return refuseLine(line, faults::NotHexDump{});
            std::vector<uint8_t> low;
            for (size_t i = 0; i < read.Bytes.size(); i += 2) {
                if (high >= 0 && high != read.Bytes[i + 1])
                    return refuseLine(line, faults::WordsApart{address + i / 2 - 1});
                low.push_back(read.Bytes[i + 1]);
                high = read.Bytes[i];
            }
            read.Bytes = std::move(low);
            read.Group = 1;
        }
        if (listing.Runs.empty()) {
            listing.First = address;
            marked = read.Marked;
        } else if (repeat) {
            THexListingRun& repeated = listing.Runs.back();
            const uint64_t length = repeated.Bytes.size();
            if (address < due)
                return refuseAddress(faults::AddressRepeat{due, address});
            if ((address - due) % length != 0)
                return refuseAddress(faults::UnevenRepeat{due, length, address});
            repeated.Times += (address - due) / length;
            repeat = false;
        } else if (address < due && read.Kind == TKind::End && due - address < groups.back()) {
            // The end's address cuts the zero that pads an odd last byte to a word off it.
            cut = due - address;
            due = address;
        } else if (address < due) {
            return refuseAddress(faults::AddressRepeat{due, address});
        } else if (address > due) {
            return refuseAddress(faults::AddressSkip{due, address});
        }
        if (read.Kind == TKind::End) {
            endLine = line.Number;
            endRow = line;
            endAt = read.AddressStart;
            endLength = read.AddressLength;
            due = address;
            lastShort = false;
            continue;
        }
        if (read.Bytes.size() > std::numeric_limits<uint64_t>::max() - address)
            return refuseLine(line, faults::NotHexDump{});
        if (listing.Runs.empty()) {
            rowBytes = read.Bytes.size();
            groupDigits = read.Group * 2;
        }
        // A short last group that stands right-aligned is a number's low digits: xxd -e.
        if (groupDigits > 2 && read.LastDigits < groupDigits && read.LastGap == 1 + groupDigits - read.LastDigits &&
            littleLine == 0)
            littleLine = line.Number;
        if (read.Fit == TOrderFit::Big && bigLine == 0)
            bigLine = line.Number;
        if (read.Fit == TOrderFit::Little && littleLine == 0)
            littleLine = line.Number;
        wideGroups = wideGroups || read.Group > 1;
        // A row shorter than the first that lacks the text the rows before it have, or
        // (in the forms that end with an address) that no end follows, is cut short.
        lastShort = read.Bytes.size() < rowBytes && ((rowsTexted && !read.TextColumn) || (!marked && !read.TextColumn));
        rowsTexted = rowsTexted && read.TextColumn;
        due = address + read.Bytes.size();
        addRun(address, std::move(read.Bytes), read.Group, line, read.AddressStart, read.AddressLength);
    }
    if (!shown || (form == TForm::Unknown && !headed))
        return THexListing();
    if (repeat)
        return refuseLine(repeatLine, faults::RepeatWithoutEnd{});
    // An array with no end has lost its last values.
    if (form == TForm::Array && !arrayClosed)
        return listing.Runs.empty() ? THexListing() : refuseRun(listing.Runs.back(), faults::CutShort{});
    // Rows must be most of what a file holds for its text to be taken for them, unless a
    // header over them shows them the listing of a tool.
    if (!headed && !listing.PassedLines.empty() && listing.PassedLines.size() >= listing.Runs.size())
        return THexListing();
    if (lastShort && listing.Runs.size() >= 2)
        return refuseRun(listing.Runs.back(), faults::CutShort{});
    if (wideGroups) {
        if (bigLine != 0 && littleLine != 0) {
            const int later = std::max(bigLine, littleLine);
            for (const THexListingRun& run : listing.Runs)
                if (run.Line == later)
                    return refuseRun(run, faults::GroupOrder{std::min(bigLine, littleLine)});
        }
        const bool little = littleLine != 0 || (bigLine == 0 && !marked);
        if (little)
            for (size_t k = 0; k < listing.Runs.size(); ++k)
                ReverseGroups(listing.Runs[k].Bytes.data(), listing.Runs[k].Bytes.size(), groups[k]);
    }
    if (cut > 0) {
        std::vector<uint8_t>& last = listing.Runs.back().Bytes;
        if (!std::all_of(last.end() - static_cast<long>(cut), last.end(), [](uint8_t b) { return b == 0; }))
            return refuse(endRow, endAt, endLength, faults::AddressRepeat{due + cut, due});
        last.resize(last.size() - static_cast<size_t>(cut));
    }
    listing.Listing = true;
    listing.End = listing.Runs.empty() ? 0 : due;
    return listing;
}

}  // namespace

THexListing ReadHexListing(const uint8_t* data, size_t size, bool pasted)
{
    bool octalAddresses = false;
    THexListing listing = ReadListing(data, size, pasted, false, octalAddresses);
    // od gives its addresses in octal unless told otherwise: read in hex, they skip.
    const TFault code = listing.Fault.Code();
    if (octalAddresses && (code == TFault::AddressSkip || code == TFault::AddressRepeat || code == TFault::UnevenRepeat)) {
        THexListing octal = ReadListing(data, size, pasted, true, octalAddresses);
        if (octal.Listing && octal.Fault.Code() == TFault::None)
            return octal;
    }
    return listing;
}

bool RecogniseHexListing(const uint8_t* data, size_t size)
{
    // Its first whole lines, as far as the lines passed over and many rows after them reach.
    size_t end = std::min<size_t>(size, 64 * 1024);
    if (end < size) {
        while (end > 0 && data[end - 1] != '\n')
            --end;
        if (end == 0)
            return false;
    }
    return ReadHexListing(data, end, false).Listing;
}

bool RecogniseHexDumpText(const std::string& firstLine)
{
    const TKind kind = ReadListingLine(firstLine, THeader()).Kind;
    if (kind == TKind::Data || kind == TKind::Header)
        return true;
    std::vector<uint8_t> bytes;
    return IsArrayHead(firstLine) || ReadBareLine(firstLine, TForm::Bytes, true, bytes) ||
           ReadBareLine(firstLine, TForm::Runs, true, bytes) || ReadBareLine(firstLine, TForm::Array, true, bytes);
}

TReadResult ReadHexDumpText(const std::vector<uint8_t>& contents)
{
    const THexListing listing = ReadHexListing(contents.data(), contents.size(), false);
    if (!listing.Listing) {
        // Its first line that is not blank is none of a listing's.
        TLineReader lines(contents);
        for (TLine line; lines.Next(line);)
            if (!line.Text.empty())
                return Failure(line.Number, faults::NotHexDump{});
    }
    if (listing.Fault.Code() != TFault::None)
        return Failure(listing.Fault);
    // The dump starts at the listing's first address: no byte below it is given. The
    // listing gives every byte from there to its end, a '*' standing for the copies.
    const uint64_t span = listing.Runs.empty() ? 0 : listing.End - listing.First;
    if (span > static_cast<uint64_t>(MaxDumpBytes))
        return Failure(0, faults::TooLong{span, static_cast<uint64_t>(MaxDumpBytes), TDumpFormat::HexDumpText, listing.First});
    if (listing.End > AddressSpaceEnd) {
        for (const THexListingRun& run : listing.Runs)
            if (run.Address + run.Times * run.Bytes.size() > AddressSpaceEnd)
                return Failure(run.Line, faults::AddressTooHigh{listing.End - 1});
    }
    TReadResult result;
    result.Ok = true;
    result.Format = TDumpFormat::HexDumpText;
    result.StartAddress = listing.Runs.empty() ? 0 : listing.First;
    result.Notes.PassedLines = listing.PassedLines;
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
