/*
 * Turns cells into clipboard text, and pasted text into an edit step. ParsePasteText tries the
 * text as a hex-dump listing first and hands anything else to ParseHexText; both give values, or a
 * refusal whose line and column Fault works out. PasteStep then checks the values against the slot
 * and builds the bytes before and after, leaving the slot itself unchanged. PasteByteValue
 * supplies the byteValue that the parsers allow, and the ByteValue they report goes on to
 * PasteStep, so the slot, organization and address must be the same throughout.
 */
#include "HexText.h"

#include <algorithm>

#include "formats/DumpFormats.h"
#include "HexDigits.h"

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// Bytes of the UTF-8 sequence that starts at text[at]; a stray byte counts alone.
size_t SequenceLength(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // A continuation byte (0x80 to 0xBF) in the lead's place falls under the first case and counts
    // as one.
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - at);
    // A sequence broken off early ends before the first byte that does not continue it. The result
    // is at least 1 for a valid index, which keeps the loop in Fault moving.
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return k;
    return length;
}

// Builds a fresh result, so values read before the fault are dropped and Listing is false until
// the caller sets it.
THexParse Fault(const std::string& text, THexError error, size_t offset, size_t length, int value = 0, int digits = 0)
{
    THexParse result;
    result.Error = error;
    result.Offset = offset;
    result.Length = length;
    result.Value = value;
    result.Digits = digits;
    result.Line = 1;
    result.Column = 1;
    for (size_t at = 0; at < offset;) {
        if (text[at] == '\n') {
            ++result.Line;
            result.Column = 1;
            ++at;
        } else {
            ++result.Column;
            at += SequenceLength(text, at);
        }
    }
    return result;
}

// The characters must already have passed HexDigit, since its -1 would be mixed into the value;
// more than 8 digits would lose the high ones.
uint32_t ValueOf(const std::string& text, size_t first, size_t count)
{
    uint32_t value = 0;
    for (size_t k = first; k < first + count; ++k)
        value = value * 16 + static_cast<uint32_t>(HexDigit(text[k]));
    return value;
}

}  // namespace

std::string CopyText(const TDumpSlot& slot, TOrganization organization, const std::vector<std::vector<int>>& lines)
{
    // A blanked side shows no values, so none is copied.
    if (!slot.Shows())
        return std::string();
    const int held = slot.CellCount(organization);
    std::string text;
    for (const std::vector<int>& line : lines) {
        std::string values;
        for (int address : line) {
            if (address < 0 || address >= held)
                continue;
            if (!values.empty())
                values += ' ';
            // As the cell shows it: the odd last byte's cell under 16-bit in two digits.
            values += Hex(slot.CellValue(organization, address), 2 * slot.CellWidth(organization, address));
        }
        if (values.empty())
            continue;
        // The break goes in front of a line that has values, so a skipped line leaves no empty one
        // behind.
        if (!text.empty())
            text += '\n';
        text += values;
    }
    return text;
}

THexParse ParseHexText(const std::string& text, int digits, int byteValue)
{
    THexParse result;
    const size_t width = static_cast<size_t>(digits);
    // Only among words can one value be a byte of its own.
    const int byteAt = digits == 4 ? byteValue : -1;
    size_t at = 0;
    while (at < text.size()) {
        if (IsSeparator(text[at])) {
            ++at;
            continue;
        }
        // A token runs to the next separator.
        const size_t start = at;
        size_t end = at;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        size_t first = start;
        size_t last = end;  // the digits are [first, last)
        const bool prefixed = end - start >= 2 && text[start] == '0' && (text[start + 1] == 'x' || text[start + 1] == 'X');
        if (prefixed)
            first += 2;
        // Not looked for after a 0x prefix, so in 0x1Fh the h stays among the digits and is
        // refused as a bad character.
        const bool suffixed = !prefixed && last > first && (text[last - 1] == 'h' || text[last - 1] == 'H');
        if (suffixed)
            --last;
        for (size_t k = first; k < last; ++k)
            if (HexDigit(text[k]) < 0)
                return Fault(text, THexError::BadCharacter, k, SequenceLength(text, k));
        const size_t count = last - first;
        // The values already read are also the index of this token's first value. With digits 4,
        // byteValue 2 and the token 11223344AB, before is 0 and the count of 10 equals 4 * 2 + 2:
        // two words, then the byte AB. Testing byteAt >= before first keeps the subtraction from
        // going negative, and rules out the -1 that allows no byte.
        const int before = static_cast<int>(result.Values.size());
        const int value = before + 1;
        if (count == 0)
            return Fault(text, THexError::NoDigits, start, end - start, value, 0);
        // The token ends in the byte allowed: whole words up to it (in a bare run only),
        // then its 2 digits.
        const bool endsInByte = byteAt >= before && count == width * static_cast<size_t>(byteAt - before) + 2 &&
                                (count == 2 || !(prefixed || suffixed));
        if (!endsInByte) {
            if (count < width)
                return Fault(text, THexError::TooShort, start, end - start, value, static_cast<int>(count));
            if (count > width) {
                if (prefixed || suffixed)
                    return Fault(text, THexError::TooWide, start, end - start, value, static_cast<int>(count));
                if (count % width != 0)
                    return Fault(text, THexError::UnevenRun, start, end - start, value, static_cast<int>(count));
            }
        }
        size_t k = first;
        // Stops short of a final 2-digit byte, which is narrower than a word, and leaves k on its
        // first digit.
        for (; k + width <= last; k += width)
            result.Values.push_back(ValueOf(text, k, width));
        if (endsInByte) {
            result.ByteValue = static_cast<int>(result.Values.size());
            result.Values.push_back(ValueOf(text, k, 2));
        }
        at = end;
    }
    if (result.Values.empty())
        return Fault(text, THexError::NoValues, 0, 0);
    return result;
}

// Measures and checks the whole listing before expanding a single run, so a huge repeat count is
// refused without taking memory for it.
THexParse ParsePasteText(const std::string& text, int digits, int byteValue)
{
    const formats::THexListing listing =
        formats::ReadHexListing(reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
    if (!listing.Listing)
        return ParseHexText(text, digits, byteValue);
    if (listing.Fault.Code() != TFault::None) {
        THexParse refused = Fault(text, THexError::Listing, listing.FaultStart, listing.FaultLength);
        refused.Listing = true;
        refused.Fault = listing.Fault;
        return refused;
    }
    uint64_t bytes = 0;
    for (const formats::THexListingRun& run : listing.Runs) {
        // Times may be as large as an address: counted without overflow.
        const uint64_t room = static_cast<uint64_t>(MaxDumpBytes) - bytes;
        // Dividing first keeps the product from overflowing: with room for 10 bytes, a 4-byte run
        // may repeat twice but not three times. The max avoids a division by zero for a run
        // without bytes.
        if (run.Times > room / std::max<uint64_t>(run.Bytes.size(), 1) ||
            run.Times * run.Bytes.size() > room) {
            THexParse refused = Fault(text, THexError::TooLong, run.Start, run.AddressLength);
            refused.Listing = true;
            return refused;
        }
        bytes += run.Times * run.Bytes.size();
    }
    THexParse result;
    result.Listing = true;
    if (bytes == 0) {
        // A header, or an end address, and no bytes.
        result = Fault(text, THexError::NoValues, 0, 0);
        result.Listing = true;
        return result;
    }
    // As words, an odd count ends in a byte alone, which only the value allowed may be.
    const bool endsInByte = digits == 4 && bytes % 2 != 0;
    // Five bytes make words 0 and 1 and leave the byte as value 2, which is 5 / 2, so byteValue
    // must be 2.
    if (endsInByte && (byteValue < 0 || static_cast<uint64_t>(byteValue) != bytes / 2)) {
        result = Fault(text, THexError::OddBytes, 0, 0, static_cast<int>(bytes));
        result.Listing = true;
        return result;
    }
    std::vector<uint8_t> all;
    all.reserve(static_cast<size_t>(bytes));
    for (const formats::THexListingRun& run : listing.Runs)
        formats::AppendListingRun(all, run);
    if (digits == 4) {
        // Bytes 12 34 56 give the word 1234; the 56 has no partner and is added below as a value
        // of its own.
        for (size_t i = 0; i + 1 < all.size(); i += 2)
            result.Values.push_back(static_cast<uint32_t>(all[i]) << 8 | all[i + 1]);
        if (endsInByte) {
            result.ByteValue = static_cast<int>(result.Values.size());
            result.Values.push_back(all.back());
        }
    } else {
        result.Values.assign(all.begin(), all.end());
    }
    return result;
}

int PasteByteValue(const TDumpSlot& slot, TOrganization organization, int address)
{
    const int last = slot.CellCount(organization) - 1;
    if (organization != org16 || slot.Count() % 2 == 0 || address < 0 || address > last)
        return -1;
    // The odd byte's cell is the last one, so its distance from address is the index of the value
    // landing there: 1 when pasting at cell 1 with last at 2.
    return last - address;
}

TPastePlan PasteStep(const TDumpSlot& slot, TOrganization organization, int address, const std::vector<uint32_t>& values,
                     int byteValue)
{
    TPastePlan plan;
    const int cells = slot.CellCount(organization);
    if (!slot.Loaded() || address < 0 || address >= cells) {
        plan.Error = TPasteError::NoData;
        return plan;
    }
    const int oddCell = PasteByteValue(slot, organization, address);
    // Set before the size checks, so that a TooMany refusal still tells how much would have
    // fitted.
    plan.Room = oddCell == 0 ? 1 : slot.ViewCount(organization) - address;
    // The address was checked to lie below cells, so the difference is positive and the cast keeps
    // its value.
    if (values.size() > static_cast<size_t>(cells - address)) {
        plan.Error = TPasteError::TooMany;
        return plan;
    }
    // A byte goes only into the odd last byte's cell, and that cell takes nothing wider.
    for (size_t k = 0; k < values.size(); ++k)
        if ((static_cast<int>(k) == byteValue) != (static_cast<int>(k) == oddCell)) {
            // Either way round is a mismatch: a lone byte meant for a whole word's cell, or a word
            // meant for the odd byte's cell.
            plan.Error = TPasteError::TooMany;
            return plan;
        }
    const TByteSpan start = BytesOfCell(organization, address);
    plan.Step.First = start.First;
    for (size_t k = 0; k < values.size(); ++k) {
        // A word goes in high byte first, so 1234 becomes 12 34; the lone byte skips this and adds
        // one byte only.
        if (organization == org16 && static_cast<int>(k) != byteValue)
            plan.Step.After.push_back(static_cast<uint8_t>((values[k] >> 8) & 0xFF));
        plan.Step.After.push_back(static_cast<uint8_t>(values[k] & 0xFF));
    }
    // Has to follow the loop, because the length of After decides how many old bytes are asked
    // for.
    plan.Step.Before = slot.Read(start.First, static_cast<int>(plan.Step.After.size()));
    return plan;
}

char PrintableChar(uint8_t byte)
{
    return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
}

std::string BytesAsText(const TDumpSlot& slot, int first, int count)
{
    std::string text;
    if (!slot.Shows())
        return text;
    // Added in 64 bits, as first + count may pass the largest int. A negative first still uses up
    // part of count: -2 with 5 gives bytes 0 to 2.
    const int64_t end = std::min<int64_t>(int64_t{first} + count, slot.Count());
    for (int64_t j = std::max(first, 0); j < end; ++j)
        text += PrintableChar(slot.Byte(static_cast<int>(j)));
    return text;
}

std::string Binary(uint32_t v, int digits)
{
    std::string text;
    // Groups are counted from the lowest bit, so a short group comes first: 2A in 6 digits reads
    // 10 1010. Use at most 32 digits, since a wider shift of v is undefined.
    for (int k = digits - 1; k >= 0; --k) {
        text += (v >> k) & 1 ? '1' : '0';
        if (k > 0 && k % 4 == 0)
            text += ' ';
    }
    return text;
}
