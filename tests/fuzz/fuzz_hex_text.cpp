// Arbitrary text as hex-dump text, read as a file and pasted: a listing's runs follow one
// another without a gap; a refused one names a fault of a hex dump with the arguments its
// code promises, on a line and at a place the text has; a file read holds the bytes the
// runs give from the first address on, at most MaxDumpBytes of them below 4 GiB, and
// written again reads back the same at the same address; a paste holds the runs' bytes
// (as words, two a word), and text that is no listing pastes exactly as plain hex values.
// As words, a paste that may end in the cell of an odd last byte takes a byte there and
// nowhere else, and refuses nothing it took before.

#include <algorithm>
#include <limits>

#include "DumpFormats.h"
#include "FuzzSupport.h"
#include "HexText.h"

using namespace fuzz;

namespace {

// Whether a listing may be refused with the fault.
bool ListingFault(TFault code)
{
    switch (code) {
    case TFault::NotHexDump:
    case TFault::RepeatWithoutEnd:
    case TFault::UnreadableByte:
    case TFault::CutShort:
    case TFault::AfterEnd:
    case TFault::GroupOrder:
    case TFault::WordsApart:
    case TFault::AddressSkip:
    case TFault::AddressRepeat:
    case TFault::ArrayLength:
    case TFault::UnevenRepeat:
        return true;
    default:
        return false;
    }
}

long Lines(const uint8_t* data, size_t size)
{
    return static_cast<long>(std::count(data, data + size, '\n')) + 1;
}

// The bytes the runs give, by address, from the listing's first on; the listing spans at
// most MaxDumpBytes.
// A '*' line of a few bytes of text may stand for megabytes, which the oracle below spells
// out byte by byte: a listing longer than this is only counted, so that one such input
// cannot take the run's whole time (the readers are checked at 16 MiB by the unit tests).
constexpr uint64_t LargestSpelled = 1 << 20;

Bytes Spelled(const formats::THexListing& listing)
{
    Bytes bytes(static_cast<size_t>(listing.Runs.empty() ? 0 : listing.End - listing.First));
    std::vector<bool> given(bytes.size(), false);
    for (const formats::THexListingRun& run : listing.Runs)
        for (uint64_t copy = 0; copy < run.Times; ++copy)
            for (size_t i = 0; i < run.Bytes.size(); ++i) {
                const size_t at = static_cast<size_t>(run.Address + copy * run.Bytes.size() + i - listing.First);
                bytes[at] = run.Bytes[i];
                given[at] = true;
            }
    Check(std::find(given.begin(), given.end(), false) == given.end(), "a byte of the listing's span no run gives");
    return bytes;
}

// The listing's bytes in order, at most limit + 1 of them; the count in all in *count.
Bytes InOrder(const formats::THexListing& listing, uint64_t limit, uint64_t* count)
{
    Bytes bytes;
    *count = 0;
    for (const formats::THexListingRun& run : listing.Runs) {
        const uint64_t length = run.Bytes.size();
        if (run.Times > (std::numeric_limits<uint64_t>::max() - *count) / length)
            *count = std::numeric_limits<uint64_t>::max();
        else
            *count += run.Times * length;
        for (uint64_t copy = 0; copy < run.Times && bytes.size() <= limit; ++copy)
            bytes.insert(bytes.end(), run.Bytes.begin(), run.Bytes.end());
    }
    return bytes;
}

void CheckListing(const formats::THexListing& listing, const uint8_t* data, size_t size)
{
    if (!listing.Listing) {
        Check(listing.Fault.Code() == TFault::None && listing.Runs.empty(), "a text that is no listing with a listing's parts");
        return;
    }
    if (listing.Fault.Code() != TFault::None) {
        Check(ListingFault(listing.Fault.Code()), "a listing refused with no fault of a listing",
              static_cast<long>(listing.Fault.Code()));
        Check(listing.Fault.Line >= 1 && listing.Fault.Line <= Lines(data, size), "a line the text does not have",
              listing.Fault.Line);
        Check(listing.FaultLength > 0 && listing.FaultStart + listing.FaultLength <= size, "a fault past the text",
              static_cast<long>(listing.FaultStart), static_cast<long>(listing.FaultLength));
        if (const auto* skip = listing.Fault.As<faults::AddressSkip>())
            Check(skip->Address > skip->Due, "a skip to a lower address");
        if (const auto* repeat = listing.Fault.As<faults::AddressRepeat>())
            Check(repeat->Address < repeat->Due, "a repeat of a higher address");
        return;
    }
    // Lines passed over stand before the first row, at most 32 of them, fewer than the rows.
    int passed = 0;
    for (int number : listing.PassedLines) {
        Check(number > passed && (listing.Runs.empty() || number < listing.Runs.front().Line), "a line passed over out of place",
              number);
        passed = number;
    }
    Check(listing.PassedLines.size() <= 32, "more lines passed over than a tool prints before its listing");
    uint64_t due = listing.Runs.empty() ? 0 : listing.First;
    int line = 0;
    for (const formats::THexListingRun& run : listing.Runs) {
        Check(!run.Bytes.empty() && run.Times >= 1, "an empty run");
        Check(run.Address == due, "a run that does not start where the one before ends");
        Check(run.Line > line && run.Line <= Lines(data, size), "runs out of the text's lines", run.Line, line);
        Check(run.AddressLength > 0 && run.Start + run.AddressLength <= size, "a run's address past the text");
        line = run.Line;
        const uint64_t length = run.Bytes.size();
        Check(run.Times <= (std::numeric_limits<uint64_t>::max() - due) / length, "a run past 64 bits of address");
        due += run.Times * length;
    }
    Check(listing.End == (listing.Runs.empty() ? 0 : due), "an end that is not the last run's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Bytes contents(data, data + size);

    // As a file.
    const formats::THexListing file = formats::ReadHexListing(data, size, false);
    CheckListing(file, data, size);
    const TReadResult read = formats::ReadHexDumpText(contents);
    // A listing read whole is a dump unless it spans more than one, or reaches past 4 GiB.
    const bool whole = file.Listing && file.Fault.Code() == TFault::None;
    const uint64_t span = file.Runs.empty() ? 0 : file.End - file.First;
    const bool tooLong = whole && span > static_cast<uint64_t>(MaxDumpBytes);
    const bool tooHigh = whole && !tooLong && file.End > AddressSpaceEnd;
    // Text that is no listing is refused, but for blank lines alone, an empty dump.
    Check(file.Listing ? read.Ok == (whole && !tooLong && !tooHigh) : !read.Ok || read.Bytes.empty(),
          "the reader and the listing disagree");
    if (read.Ok) {
        Check(read.Format == TDumpFormat::HexDumpText, "a listing read as another format");
        Check(read.Bytes.size() <= static_cast<size_t>(MaxDumpBytes), "more than MaxDumpBytes bytes",
              static_cast<long>(read.Bytes.size()));
        Check(read.Bytes.size() == span, "another count of bytes than the listing spans");
        if (span <= LargestSpelled)
            Check(read.Bytes == Spelled(file), "the bytes are not those the runs give");
        Check(read.StartAddress == (file.Runs.empty() ? 0 : file.First), "the dump starts elsewhere than the listing");
        Check(read.Filled == 0, "bytes filled in", read.Filled);
        const TReadResult again = formats::ReadHexDumpText(formats::WriteHexDumpText(read.Bytes, read.StartAddress));
        Check(again.Ok && again.Bytes == read.Bytes && again.Filled == 0 &&
                  again.StartAddress == (read.Bytes.empty() ? 0 : read.StartAddress),
              "written as text, the dump reads back otherwise");
    } else if (tooLong) {
        Check(read.Fault.Line == 0 &&
                  read.Fault.What == TFaultWhat(faults::TooLong{span, static_cast<uint64_t>(MaxDumpBytes),
                                                                TDumpFormat::HexDumpText, file.First}),
              "a listing longer than a dump refused otherwise");
    } else {
        Check(read.Bytes.empty(), "a refused listing with bytes");
        Check(read.Fault.Line >= 1 && read.Fault.Line <= Lines(data, size), "a fault on a line the file does not have");
        if (tooHigh)
            Check(read.Fault.What == TFaultWhat(faults::AddressTooHigh{file.End - 1}),
                  "a listing past 4 GiB refused otherwise");
    }

    // Pasted.
    const formats::THexListing pasted = formats::ReadHexListing(data, size, true);
    CheckListing(pasted, data, size);
    if (pasted.Listing)
        Check(file.Listing, "a paste read as a listing that a file is not");
    for (int digits : {2, 4}) {
        const THexParse parse = ParsePasteText(text, digits);
        Check(parse.Listing == pasted.Listing, "a paste read otherwise than its listing", digits);
        if (parse.Error != THexError::None) {
            Check(parse.Values.empty(), "a refused paste with values", digits);
            Check(parse.Offset + parse.Length <= size && parse.Line >= 1, "a paste's fault past its text", digits);
        }
        if (!pasted.Listing) {
            const THexParse plain = ParseHexText(text, digits);
            Check(parse.Error == plain.Error && parse.Values == plain.Values && parse.Offset == plain.Offset &&
                      parse.Line == plain.Line && parse.Column == plain.Column,
                  "plain values pasted otherwise than before", digits);
            Check(parse.ByteValue == -1, "a byte among words where none may be", digits);
            // The value that may be a byte: the first, one a few values on, or the last the
            // words alone give.
            for (int byteValue : {0, static_cast<int>(size % 7), static_cast<int>(plain.Values.size()) - 1}) {
                const THexParse mixed = ParsePasteText(text, digits, byteValue);
                const THexParse mixedPlain = ParseHexText(text, digits, byteValue);
                Check(mixed.Error == mixedPlain.Error && mixed.Values == mixedPlain.Values &&
                          mixed.ByteValue == mixedPlain.ByteValue && mixed.Offset == mixedPlain.Offset,
                      "plain values with a byte pasted otherwise than read", byteValue);
                if (digits == 2 || plain.Error == THexError::None) {
                    // Bytes have no byte of their own to take; words taken whole stay so.
                    Check(mixed.Error == plain.Error && mixed.Values == plain.Values && mixed.ByteValue == -1,
                          "a byte's place changed what was read", byteValue);
                    continue;
                }
                if (mixed.Error != THexError::None) {
                    Check(mixed.Values.empty() && mixed.ByteValue == -1, "a refused paste with values", byteValue);
                    continue;
                }
                Check(mixed.ByteValue == byteValue && mixed.Values.size() > static_cast<size_t>(byteValue) &&
                          mixed.Values[static_cast<size_t>(byteValue)] <= 0xFF,
                      "words refused alone, taken with no byte in its place", byteValue, mixed.ByteValue);
            }
            continue;
        }
        if (pasted.Fault.Code() != TFault::None) {
            Check(parse.Error == THexError::Listing && parse.Fault.Code() == pasted.Fault.Code() &&
                      parse.Fault.Line == pasted.Fault.Line && parse.Fault.What == pasted.Fault.What,
                  "a listing's fault pasted as another", digits);
            continue;
        }
        uint64_t count = 0;
        const Bytes bytes = InOrder(pasted, LargestSpelled, &count);
        if (count > LargestSpelled && count <= static_cast<uint64_t>(MaxDumpBytes)) {
            // Only counted: see LargestSpelled.
            const bool odd = digits == 4 && count % 2 != 0;
            Check(parse.Error == (odd ? THexError::OddBytes : THexError::None), "a large paste refused", digits);
            Check(odd || parse.Values.size() == (digits == 2 ? count : count / 2), "another count of values", digits);
            continue;
        }
        if (count > static_cast<uint64_t>(MaxDumpBytes)) {
            Check(parse.Error == THexError::TooLong, "a paste longer than a dump not refused", digits);
        } else if (count == 0) {
            Check(parse.Error == THexError::NoValues, "a paste of no bytes not refused", digits);
        } else if (digits == 4 && count % 2 != 0) {
            Check(parse.Error == THexError::OddBytes && parse.Value == static_cast<int>(count), "odd bytes as words", digits);
            // Where the last byte may stand alone, it does; a place elsewhere changes nothing.
            const int last = static_cast<int>(count / 2);
            const THexParse ending = ParsePasteText(text, digits, last);
            Check(ending.Error == THexError::None && ending.ByteValue == last &&
                      ending.Values.size() == static_cast<size_t>(last) + 1,
                  "odd bytes refused where the last may be a byte", last);
            for (int i = 0; i < last; ++i)
                Check(ending.Values[static_cast<size_t>(i)] ==
                          (static_cast<uint32_t>(bytes[static_cast<size_t>(2 * i)]) << 8 | bytes[static_cast<size_t>(2 * i + 1)]),
                      "a word other than the listing's bytes", i);
            Check(ending.Values.back() == bytes[count - 1], "the last byte is not the listing's");
            Check(ParsePasteText(text, digits, last - 1).Error == THexError::OddBytes &&
                      ParsePasteText(text, digits, last + 1).Error == THexError::OddBytes,
                  "odd bytes taken with the byte's place elsewhere", last);
        } else {
            Check(parse.Error == THexError::None, "a listing's bytes refused", digits);
            Check(parse.ByteValue == -1 && ParsePasteText(text, digits, static_cast<int>(parse.Values.size()) - 1).ByteValue == -1,
                  "an even count of bytes ending in a byte alone", digits);
            Check(parse.Values.size() == (digits == 2 ? count : count / 2), "another count of values", digits);
            for (size_t i = 0; i < parse.Values.size(); ++i) {
                const uint32_t due = digits == 2 ? bytes[i] : static_cast<uint32_t>(bytes[2 * i]) << 8 | bytes[2 * i + 1];
                Check(parse.Values[i] == due, "a value other than the listing's bytes", static_cast<long>(i));
            }
        }
    }
    return 0;
}
