#pragma once
// The file formats a dump is read from and written to: raw binary, Intel HEX and Motorola
// S-record. Pure functions over bytes; the files themselves are opened and written by
// core/DumpModel.cpp.
//
// Which format a file is in: a name ending in .bin (any case) is always raw binary, as dumps
// have always been stored. Any other file is a load file if its first line is a record of
// one (Intel HEX: ':' and hex digits; S-record: 'S', a digit, hex digits), and raw binary
// otherwise. In a load file every line must be a record of that format or empty; a fault
// anywhere refuses the whole file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DumpModel.h"

struct TReadResult {
    bool Ok = false;
    // What is wrong, when !Ok: a load-file fault of TFault, its Line the line at fault,
    // counted from 1, or 0 when the fault is the file's as a whole.
    TFaultInfo Fault;
    // The dump: the bytes from address 0 up to the highest address the file holds, at most
    // MaxDumpBytes of them. Empty when !Ok.
    std::vector<uint8_t> Bytes;
    int Filled = 0;          // bytes of the dump that no record gave, set to 0xFF (an erased cell)
    bool Truncated = false;  // the file holds data at MaxDumpBytes or above, which were left out
    TDumpFormat Format = TDumpFormat::Raw;
};

struct TFormatInfo {
    TDumpFormat Format;
    const char* Name;
    // Whether a file whose first line (without its line end) is this one is in the format.
    bool (*Recognise)(const std::string& firstLine);
    // The whole file's contents.
    TReadResult (*Read)(const std::vector<uint8_t>& contents);
    // The file that holds exactly these dump bytes, address 0 first.
    std::vector<uint8_t> (*Write)(const std::vector<uint8_t>& dump);
};

// Every format, raw binary first.
const std::vector<TFormatInfo>& DumpFormats();
const TFormatInfo& FormatInfo(TDumpFormat format);

// A name ending in .bin, whatever its case.
bool IsRawName(const std::filesystem::path& path);

// The format of a file by its name and the start of its contents (at least its first line,
// where it has one).
TDumpFormat FormatOfFile(const std::filesystem::path& path, const uint8_t* data, size_t size);

// The whole file, read in the format its name and first line give.
TReadResult ReadDumpContents(const std::filesystem::path& path, const std::vector<uint8_t>& contents);

// The format a saved file's name asks for by its extension: .hex and .ihx are Intel HEX,
// .s19, .srec and .mot S-records, anything else raw binary.
TDumpFormat FormatOfExtension(const std::filesystem::path& path);

// A load file read whole is at most this long; no file of a 2048-byte chip comes near it.
constexpr size_t MaxLoadFileBytes = 1 << 20;

// The formats' own parts, listed by DumpFormats().
namespace formats {
bool RecogniseIntelHex(const std::string& firstLine);
TReadResult ReadIntelHex(const std::vector<uint8_t>& contents);
std::vector<uint8_t> WriteIntelHex(const std::vector<uint8_t>& dump);

bool RecogniseSRecord(const std::string& firstLine);
TReadResult ReadSRecord(const std::vector<uint8_t>& contents);
std::vector<uint8_t> WriteSRecord(const std::vector<uint8_t>& dump);

bool RecogniseRaw(const std::string& firstLine);
TReadResult ReadRaw(const std::vector<uint8_t>& contents);
std::vector<uint8_t> WriteRaw(const std::vector<uint8_t>& dump);
}  // namespace formats
