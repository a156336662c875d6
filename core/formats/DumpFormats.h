#pragma once
// The file formats a dump is read from and written to: raw binary, Intel HEX, Motorola
// S-record and hex-dump text. Pure functions over bytes; the files themselves are opened
// and written by core/DumpFile.cpp.
//
// Which format a file is in: a name ending in .bin (any case) is always raw binary, as dumps
// have always been stored. Any other file is a text format if its first line that is not
// blank is one of that format's lines (Intel HEX: ':' and hex digits; S-record: 'S', a
// digit, hex digits; hex-dump text: a row of a listing or a column header, or such a row
// after a few lines its tool printed first, RecogniseHexListing), and
// raw binary otherwise, unless its name calls for a load file (.hex, .ihx, .s19, .srec,
// .mot): such a file is refused rather than shown as the bytes of its text. In a text
// format every line must be one of the format's or blank; a fault anywhere refuses the
// whole file. A UTF-8 byte order mark before the text and DOS's ^Z after it are passed over.
// A text's dump runs from the lowest address it gives to its highest, wherever they lie
// below 4 GiB; the bytes between that it does not give read 0xFF, as on an erased chip.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ByteSpan.h"
#include "CellLayout.h"
#include "DumpFormat.h"
#include "Faults.h"

struct TReadResult {
    bool Ok = false;
    // What is wrong, when !Ok: a load-file fault of TFault, its Line the line at fault,
    // counted from 1, or 0 when the fault is the file's as a whole.
    TFaultInfo Fault;
    // The dump: the bytes from the lowest address the file gives up to its highest, at most
    // MaxDumpBytes of them (a file whose data span more is refused, TFault::TooLong).
    // Empty when !Ok.
    std::vector<uint8_t> Bytes;
    uint64_t StartAddress = 0;  // the address of Bytes[0]; 0 for raw binary and an empty dump
    int Filled = 0;             // bytes of the dump that no record gave, set to 0xFF (an erased cell)
    TDumpFormat Format = TDumpFormat::Raw;
    TReadNotes Notes;
    // The bytes of the dump a load file's records gave, as runs of offsets from Bytes[0],
    // in order, apart from each other; empty for a format that gives every byte.
    std::vector<TByteSpan> Ranges;
};

// What a file's name with one of a format's extensions says of the file.
enum class TNameClaim {
    Decides,   // it is in the format, whatever it holds (.bin: raw binary)
    Promises,  // it is in the format, or refused when it holds text of none (the load files)
    Suggests,  // it is read by what it holds, and said to be raw when it holds no text (.txt)
};

// The one table of the formats: how each is named, found and read, written and offered
// in the file dialogs, which only put their own words before Patterns.
struct TFormatInfo {
    TDumpFormat Format;
    const char* Name;
    // Its name where it is kept (the settings), the same in every language and version.
    const char* Key;
    // The extensions that call for it, in lower case without the dot: a file named so
    // opens as Claim says, and a save under raw binary writes the name's format.
    std::vector<std::string> Extensions;
    TNameClaim Claim;
    // The extension a name saved in the format gets when it is given without one.
    const char* Suffix;
    // The patterns of its filter in the file dialogs, as they have always read; whatever
    // their case, each is one of Extensions.
    const char* Patterns;
    // Whether a file whose first line that is not blank (without its line end) is this
    // one is in the format.
    bool (*Recognise)(const std::string& firstLine);
    // The whole file's contents.
    TReadResult (*Read)(const std::vector<uint8_t>& contents);
    // The file that holds exactly these dump bytes, the first at startAddress (which raw
    // binary has no place for). startAddress + dump.size() is at most 2^32.
    std::vector<uint8_t> (*Write)(const std::vector<uint8_t>& dump, uint64_t startAddress);
};

// The file that holds the dump in format, the first byte at startAddress. A load file
// (Intel HEX, S-record) holds only the bytes of ranges (runs of offsets from dump[0], in
// order, apart from each other; empty for the whole dump), so that what a file left out
// stays out; raw binary and hex-dump text hold every byte.
std::vector<uint8_t> WriteDumpFile(TDumpFormat format, const std::vector<uint8_t>& dump, uint64_t startAddress,
                                   const std::vector<TByteSpan>& ranges);

// Every format, raw binary first.
const std::vector<TFormatInfo>& DumpFormats();
const TFormatInfo& FormatInfo(TDumpFormat format);

// The format whose extensions hold the name's (any case); none when no format's do.
const TFormatInfo* FormatNamed(const std::filesystem::path& path);

// A name ending in .bin, whatever its case.
bool IsRawName(const std::filesystem::path& path);

// The format of a file by its name and the start of its contents (at least its first line
// that is not blank, where it has one). A file whose name calls for a load file but whose
// text is of no format is raw here; ReadDumpContents refuses it.
TDumpFormat FormatOfFile(const std::filesystem::path& path, const uint8_t* data, size_t size);

// The whole file, read in the format its name and first line give (a line within its first
// MaxDumpBytes + 1 bytes, all a load looks at before it knows the file is a text);
// TFault::NotALoadFile when its name calls for a load file that it is not.
TReadResult ReadDumpContents(const std::filesystem::path& path, const std::vector<uint8_t>& contents);
// The same of contents the caller gives up, which a raw dump then keeps without a copy.
TReadResult ReadDumpContents(const std::filesystem::path& path, std::vector<uint8_t>&& contents);

// The format a saved file's name asks for by its extension: .hex and .ihx are Intel HEX,
// .s19, .srec and .mot S-records, .txt hex-dump text, anything else raw binary.
TDumpFormat FormatOfExtension(const std::filesystem::path& path);

// The format a save to path writes when the user chose chosen: a name that decides its
// format (.bin) is saved in that one, as it always opens so; under raw binary the name's
// extension decides (dump.hex is Intel HEX); otherwise the choice does.
TDumpFormat FormatToSave(const std::filesystem::path& path, TDumpFormat chosen);

// A load file read whole is at most this long: room for the text of the largest dump in
// any of the forms tools write. Intel HEX and S-records of 16 bytes a record take 3
// characters a byte, hexdump -C 5, hex-dump text of 8 bytes a line with CR LF line ends
// 6. A longer text holds no dump, and would only keep a load busy.
constexpr size_t MaxLoadFileBytes = 8 * static_cast<size_t>(MaxDumpBytes);

// The highest address a load file gives, plus one: Intel HEX and S3 records hold 32-bit
// addresses.
constexpr uint64_t AddressSpaceEnd = uint64_t{1} << 32;


// The formats' own parts, listed by DumpFormats().
namespace formats {

// Hex-dump text, as dump tools print it and people pass it around: lines of an address and
// the bytes from it on, in hex, often followed by the bytes as characters. The forms read:
//   00000000  92 10 0b 02 03 19 00 09  03 52 01 08 0c 00 7e 00  |.........R....~.|
//   00000000 92 10 0b 02 ...  (the same, single-spaced, with or without its text)
//   00000000: 9210 0b02 0319 0009 0352 0108 0c00 7e00  .........R....~.   (2-byte groups,
//             or groups of any even number of digits, 16, 32 or any number of bytes a line)
//   0000  01 03 00 ...  |....|
//   00: 92 10 0b 03 ...    ????              after a header "     0  1  2 ... f    0123456789abcdef"
//   0x00000000  23 11 0c 03 ...
//   00000: 00 00 ...
//   000000 92 10 0b 02 ...  >.........R....~.<   (od -A x -t x1z)
//   0000000 6548 6c6c 2c6f ...   (hexdump, hexdump -x, od -x: 16-bit words in host order,
//             little-endian; od's addresses in octal, as it writes them by default)
//   00000000: 6c6c6548 77202c6f ...  Hello, world   (xxd -e: groups little-endian)
//   Offset(h) 00 01 02 ... 0F, or PowerShell's Format-Hex, above rows of bytes
//   00: 0a92 0110 ...   after i2cdump's word header "     0,8  1,9 ..."
// and, read from a file, listings without addresses: od -An -tx1 (bytes of 2 digits),
// xxd -p (a run of digits a line) and xxd -i (a C array of 0x values, its length checked).
// An address is hex digits followed by ':', or after 0x, or (then at least 4 of them, with
// bytes of 2 digits, or at least 6 with words of 4) alone. A line "*" stands for as many
// copies of the line before it as reach the next address; a bare address may end the
// listing, giving its end (and cutting off the zero that pads an odd last byte to a word).
// Each line's address must be the end of the line before: one that skips or repeats bytes
// is refused. Groups of more than one byte are read in the order their tool writes them:
// where the bytes' text follows, the order whose bytes the text shows; else big-endian
// after an address with ':' (xxd), unless a short last group stands right-aligned as a
// number does (xxd -e), and little-endian after a bare one (hexdump, od). A file's lines
// before its first row that are none of a listing's (a title, progress, a prompt; at most
// 32, fewer than its rows) are passed over and named.
struct THexListingRun {
    uint64_t Address = 0;        // of its first byte
    std::vector<uint8_t> Bytes;  // the bytes of one line
    uint64_t Times = 1;          // the line and the copies of it that '*' stands for
    int Line = 0;                // the line it was read from, from 1
    size_t Start = 0;            // where that line's address starts in the text
    size_t AddressLength = 0;    // and its bytes there
};
// Appends the run's bytes, its line and every copy of it, to out. A '*' line of a few bytes
// may stand for megabytes of one repeated line, so the copies are made by doubling what
// is already there, not line by line.
void AppendListingRun(std::vector<uint8_t>& out, const THexListingRun& run);
struct THexListing {
    // The text is a hex-dump listing, read whole or refused. When it is not one, nothing
    // else is set.
    bool Listing = false;
    // Why a listing is refused, with its Line; TFault::None when it was read whole.
    TFaultInfo Fault;
    // Where in the text the fault lies: its first byte and how many bytes.
    size_t FaultStart = 0;
    size_t FaultLength = 0;
    std::vector<THexListingRun> Runs;  // in order of their addresses, each ending where the next starts
    uint64_t First = 0;                // the address of its first byte
    uint64_t End = 0;                  // one past its last byte
    std::vector<int> PassedLines;      // lines before its first row passed over, from 1
};
// Reads text as a hex-dump listing. Read from a file (pasted false), the text is one when
// its first line that is not blank is a line of bytes or a column header. Pasted text
// might also be plain hex values, which a line such as "1234 56 78" could be too: it
// counts as a listing only when something only a listing has shows (an address with ':'
// or 0x, two blanks after the address, the bytes' text, a '*', an end address, a header,
// or a second line of bytes); until then a line that is neither makes it plain values.
THexListing ReadHexListing(const uint8_t* text, size_t size, bool pasted);
// Whether a file's contents start as a hex-dump listing does, its first row perhaps after
// lines its tool printed first; only the start of the contents is looked at.
bool RecogniseHexListing(const uint8_t* data, size_t size);

bool RecogniseIntelHex(const std::string& firstLine);
TReadResult ReadIntelHex(const std::vector<uint8_t>& contents);
// 16 bytes a record, at addresses that are multiples of 16 but for the first and the last;
// an 04 record before the first data record above 64 KiB, and wherever the next record
// lies in another 64 KiB. A dump at 0 of at most 64 KiB has none.
std::vector<uint8_t> WriteIntelHex(const std::vector<uint8_t>& dump, uint64_t startAddress = 0);
// The same of the bytes of ranges only (WriteDumpFile), each laid out so.
std::vector<uint8_t> WriteIntelHexRanges(const std::vector<uint8_t>& dump, uint64_t startAddress,
                                         const std::vector<TByteSpan>& ranges);

bool RecogniseSRecord(const std::string& firstLine);
TReadResult ReadSRecord(const std::vector<uint8_t>& contents);
// An S0 header; the data 16 bytes a record as WriteIntelHex lays them out, in S1, S2 or S3
// records, whichever the highest address needs; their count (S5, or S6 past 65535 records,
// none past 2^24 - 1); and the end record that goes with them (S9, S8 or S7).
std::vector<uint8_t> WriteSRecord(const std::vector<uint8_t>& dump, uint64_t startAddress = 0);
std::vector<uint8_t> WriteSRecordRanges(const std::vector<uint8_t>& dump, uint64_t startAddress,
                                        const std::vector<TByteSpan>& ranges);

bool RecogniseHexDumpText(const std::string& firstLine);
TReadResult ReadHexDumpText(const std::vector<uint8_t>& contents);
// Written as hexdump -C -s writes it: lines of 16 bytes from startAddress on, a '*' for
// lines that repeat the one before, and the end's address last.
std::vector<uint8_t> WriteHexDumpText(const std::vector<uint8_t>& dump, uint64_t startAddress = 0);

bool RecogniseRaw(const std::string& firstLine);
TReadResult ReadRaw(const std::vector<uint8_t>& contents);
// ReadRaw of contents the caller gives up: a dump of megabytes is not copied again.
TReadResult TakeRaw(std::vector<uint8_t> contents);
std::vector<uint8_t> WriteRaw(const std::vector<uint8_t>& dump, uint64_t startAddress = 0);
}  // namespace formats
