#pragma once
// What the text formats' readers and writers share: lines, hex digits, and the image the
// records fill. Internal to core/formats.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DumpFormats.h"

namespace formats {

// One line of a file, its line end and trailing blanks taken off.
struct TLine {
    int Number = 0;  // from 1
    size_t Start = 0;  // the byte offset of its first character in the contents
    std::string Text;
};

// A file's lines one at a time, in order; a last line with no line end counts. Editors and
// old tools leave their marks around the text, which are not part of it: a UTF-8 byte order
// mark before the first line, and DOS's end-of-file mark ^Z (0x1A), one or more, ending the
// file, on a line of their own or after the last line's text. The contents must outlive it.
class TLineReader {
public:
    TLineReader(const uint8_t* data, size_t size);
    explicit TLineReader(const std::vector<uint8_t>& contents) : TLineReader(contents.data(), contents.size()) {}
    // The next line into line, reusing its room; false past the last one.
    bool Next(TLine& line);

private:
    const uint8_t* data_;
    const uint8_t* at_;
    const uint8_t* end_;
    int number_ = 0;
};

// The first line of the contents that is not blank, as TLineReader gives it; empty when
// there is none.
std::string FirstLine(const uint8_t* data, size_t size);

// The value of each character as a hex digit, either case, and 0xFF for any other: as
// HexDigit gives it, for the tens of millions of digits of a large chip's load file.
struct THexValues {
    uint8_t Of[256] = {};
    constexpr THexValues()
    {
        for (int c = 0; c < 256; ++c)
            Of[c] = c >= '0' && c <= '9'   ? static_cast<uint8_t>(c - '0')
                    : c >= 'A' && c <= 'F' ? static_cast<uint8_t>(c - 'A' + 10)
                    : c >= 'a' && c <= 'f' ? static_cast<uint8_t>(c - 'a' + 10)
                                           : 0xFF;
    }
};
inline constexpr THexValues HexValues;
inline uint8_t HexValue(char c)
{
    return HexValues.Of[static_cast<unsigned char>(c)];
}
inline bool IsHexDigit(char c)
{
    return HexValue(c) != 0xFF;
}

bool AllHex(const std::string& text, size_t from);
// Pairs of hex digits from text[from] on; false when a digit is missing or not hex.
bool DecodeHex(const std::string& text, size_t from, std::vector<uint8_t>& bytes);
void AppendHex(std::string& out, unsigned value, int digits);

// The dump the data records build, from the lowest address they give to the highest. The
// records are kept as they come and laid out at the end, when the span is known: records
// far apart cost only what they hold, and a span longer than a dump is refused without
// taking its room.
class TImage {
public:
    // The record on line gives count bytes from address on.
    void Put(uint64_t address, const uint8_t* data, size_t count, int line);
    // The read result of all that was put, or of the fault that stopped the reading
    // (no fault for none). Two records that give one address different values are a
    // Conflict, told instead of that fault when it stands on an earlier line, as a reader
    // that looked at every byte as it came would have found it first.
    TReadResult Finish(TDumpFormat format, TFaultInfo fault = TFaultInfo());

private:
    struct TRecord {
        uint64_t Address;
        size_t From;  // its bytes in data_
        size_t Count;
        int Line;
    };
    // Lays the records before line out in bytes, in the order they came, counting the bytes
    // given; given marks them, unless the records ascend. The first Conflict, or
    // TFault::None.
    TFaultInfo LayOut(int beforeLine, std::vector<uint8_t>& bytes, std::vector<uint8_t>& given,
                      uint64_t& givenCount) const;

    std::vector<TRecord> records_;
    std::vector<uint8_t> data_;
    uint64_t low_ = UINT64_MAX;  // the lowest address given
    uint64_t end_ = 0;           // one past the highest
    // Each record starts at or past the end of the one before, as nearly every file's do:
    // no two give one address, and the records are laid out without looking at each byte.
    bool ascending_ = true;
};

// A load-file fault on the line (0 for the file as a whole).
TFaultInfo Fault(int line, TFaultWhat what);
// The read result of a fault.
TReadResult Failure(TFaultInfo fault);
TReadResult Failure(int line, TFaultWhat what);
// A record whose checksum byte held is not the due one.
TFaultInfo BadChecksum(int line, unsigned held, unsigned due);

}  // namespace formats
