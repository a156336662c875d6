#pragma once
// What the text formats' readers and writers share: lines, hex digits, and the image the
// records fill. Internal to core/formats.

#include <cstdint>
#include <string>
#include <vector>

#include "DumpFormats.h"

namespace formats {

// One line of a file, its line end and trailing blanks taken off.
struct TLine {
    int Number;    // from 1
    size_t Start;  // the byte offset of its first character in the contents
    std::string Text;
};

// The file's lines in order; a last line with no line end counts. Editors and old tools
// leave their marks around the text, which are not part of it: a UTF-8 byte order mark
// before the first line, and DOS's end-of-file mark ^Z (0x1A), one or more, ending the
// file, on a line of their own or after the last line's text.
std::vector<TLine> SplitLines(const std::vector<uint8_t>& contents);
std::vector<TLine> SplitLines(const uint8_t* data, size_t size);

// The first line of the contents that is not blank, as SplitLines gives it; empty when
// there is none.
std::string FirstLine(const uint8_t* data, size_t size);

bool AllHex(const std::string& text, size_t from);
// Pairs of hex digits from text[from] on; false when a digit is missing or not hex.
bool DecodeHex(const std::string& text, size_t from, std::vector<uint8_t>& bytes);
void AppendHex(std::string& out, unsigned value, int digits);

// The dump the data records build: the bytes below MaxDumpBytes kept in place, those above
// kept only to see that no two records disagree about them.
class TImage {
public:
    TImage();
    // The fault of giving address this value on the line: a Conflict, or TFault::None.
    TFaultInfo Put(uint64_t address, uint8_t value, int line);
    // The read result of all that was put.
    TReadResult Finish(TDumpFormat format);

private:
    struct THigh {
        uint64_t Address;
        int Line;
        uint8_t Value;
    };
    std::vector<uint8_t> low_;
    std::vector<int> lowLine_;  // the line that gave each low byte; 0 for none yet
    std::vector<THigh> high_;
    uint64_t end_ = 0;  // one past the highest address given
};

// A load-file fault on the line (0 for the file as a whole).
TFaultInfo Fault(int line, TFault code, std::vector<uint64_t> args = {});
// The read result of a fault.
TReadResult Failure(TFaultInfo fault);
TReadResult Failure(int line, TFault code, std::vector<uint64_t> args = {});
// A record whose checksum byte held is not the due one.
TReadResult BadChecksum(int line, unsigned held, unsigned due);

}  // namespace formats
