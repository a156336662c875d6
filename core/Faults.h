#pragma once
// What went wrong with a read or a write: one struct per fault, holding what the fault is
// about by name; the window words it in the user's language. The system's own reason
// (strerror and the like) stays as the system gives it. Hex values and addresses are plain
// numbers: the window chooses their digits.

#include <cstdint>
#include <string>
#include <cstddef>
#include <tuple>
#include <utility>
#include <variant>

#include "formats/DumpFormat.h"

namespace faults {

// Each fault compares equal to another of its kind when every field does.
template <class T>
auto operator==(const T& a, const T& b) -> decltype(a.Tie() == b.Tie())
{
    return a.Tie() == b.Tie();
}
template <class T>
auto operator!=(const T& a, const T& b) -> decltype(a.Tie() != b.Tie())
{
    return a.Tie() != b.Tie();
}

// The system refused, for its reason, in its own words (UTF-8).
struct System {
    std::string Reason;
    auto Tie() const { return std::tie(Reason); }
};
// The path names a device, a pipe or a socket, which a load or a save does not touch.
struct NotRegularFile {
    auto Tie() const { return std::tie(); }
};
// A load file longer than any of a chip.
struct LoadFileTooLong {
    uint64_t LongestLoadFile = 0;  // the longest load file read, in bytes (MaxLoadFileBytes)
    uint64_t LargestDump = 0;      // the largest dump, in bytes (MaxDumpBytes)
    auto Tie() const { return std::tie(LongestLoadFile, LargestDump); }
};
// A dump longer than any. Line is 0.
struct TooLong {
    // The bytes it would hold: a raw file's size; of a file with addresses, the bytes from
    // its lowest address to its highest, both included.
    uint64_t Bytes = 0;
    uint64_t LargestDump = 0;  // MaxDumpBytes
    TDumpFormat Format = TDumpFormat::Raw;
    uint64_t LowestAddress = 0;  // 0 for raw binary
    auto Tie() const { return std::tie(Bytes, LargestDump, Format, LowestAddress); }
};

// Load-file faults. Line is the line at fault, from 1, except where a fault says 0.

// A line that is not a record of the file's format (IntelHex or SRecord; a hex dump's
// lines give NotHexDump).
struct NotARecord {
    TDumpFormat Format = TDumpFormat::IntelHex;
    auto Tie() const { return std::tie(Format); }
};
// A record with an odd number of hex digits.
struct OddDigits {
    auto Tie() const { return std::tie(); }
};
// A record whose length does not match its byte count (or, in Intel HEX, that is too
// short to hold one).
struct LengthMismatch {
    auto Tie() const { return std::tie(); }
};
// An Intel HEX address record (type 02 or 04) that does not hold 2 bytes.
struct AddressRecordSize {
    auto Tie() const { return std::tie(); }
};
// A record type the format does not have.
struct UnknownRecordType {
    uint64_t Type = 0;  // Intel HEX: the type byte, 06 and up; S-record: the digit after S, 4
    TDumpFormat Format = TDumpFormat::IntelHex;
    auto Tie() const { return std::tie(Type, Format); }
};
// An S-record too short for the address its type calls for.
struct TooShortForAddress {
    auto Tie() const { return std::tie(); }
};
// A record whose checksum byte is wrong.
struct BadChecksum {
    uint64_t Held = 0;  // the byte it holds
    uint64_t Due = 0;   // the byte its other bytes call for
    auto Tie() const { return std::tie(Held, Due); }
};
// Two records give one address different values.
struct Conflict {
    uint64_t Address = 0;
    uint64_t Earlier = 0;   // the value the latest record before this one to give it gave
    int EarlierLine = 0;    // that record's line
    uint64_t Value = 0;     // the value this record (on Line) gives
    auto Tie() const { return std::tie(Address, Earlier, EarlierLine, Value); }
};
// Data at an address of more than 32 bits, which no load file can give again. Line is the
// first line that gives one.
struct AddressTooHigh {
    uint64_t Highest = 0;  // the highest address given
    auto Tie() const { return std::tie(Highest); }
};
// A record after the end record, or a line after the bare address that ends a hex dump.
struct AfterEnd {
    int EndLine = 0;
    auto Tie() const { return std::tie(EndLine); }
};
// A load file without its end, so it may have been cut short on its way. Intel HEX ends
// with its end record (:00000001FF); an S-record file with an end record (S7, S8 or S9)
// or, as srec_cat leaves it when it has no start address to give, with a count record (S5
// or S6) last. Line is 0.
struct NoEnd {
    TDumpFormat Format = TDumpFormat::IntelHex;
    auto Tie() const { return std::tie(Format); }
};
// An S-record count record (S5 or S6) that disagrees with the file.
struct CountMismatch {
    uint64_t Counted = 0;      // the number it holds
    uint64_t DataRecords = 0;  // the data records before it
    auto Tie() const { return std::tie(Counted, DataRecords); }
};
// A file whose name calls for a load file (.hex, .ihx, .s19, .srec, .mot) but whose first
// line that is not blank is no record, nor a line of a hex dump. Line is 0.
struct NotALoadFile {
    TDumpFormat Format = TDumpFormat::IntelHex;  // the format its name calls for: IntelHex or SRecord
    auto Tie() const { return std::tie(Format); }
};

// Hex-dump text (an address, then hex bytes and perhaps their text, a line a time).

// A line that is none of a hex dump's lines: an address with bytes, '*', the bare address
// that ends the dump or, first, a column header. Also a '*' with no line of bytes right
// before it, and a line whose bytes would run past 64 bits of address.
struct NotHexDump {
    auto Tie() const { return std::tie(); }
};
// A line whose address lies past the one due, the end of the line before.
struct AddressSkip {
    uint64_t Due = 0;
    uint64_t Address = 0;  // the line's
    auto Tie() const { return std::tie(Due, Address); }
};
// A line whose address lies before the one due, so bytes would be given twice.
struct AddressRepeat {
    uint64_t Due = 0;
    uint64_t Address = 0;  // the line's
    auto Tie() const { return std::tie(Due, Address); }
};
// The address after a '*' line, which repeats the line before it, is not a whole number
// of those lines on.
struct UnevenRepeat {
    uint64_t From = 0;       // the address the repeats start at
    uint64_t LineBytes = 0;  // the bytes of the line repeated
    uint64_t Address = 0;    // the line's
    auto Tie() const { return std::tie(From, LineBytes, Address); }
};
// A '*' line with no address after it to say how far it repeats (or in a listing without
// addresses, which cannot say it); Line is the '*'.
struct RepeatWithoutEnd {
    auto Tie() const { return std::tie(); }
};
// A byte the tool could not read and shows as XX (i2cdump; XXXX in its word mode).
struct UnreadableByte {
    auto Tie() const { return std::tie(); }
};
// Bytes grouped by more than one, whose text shows each group's bytes in the order the
// digits give them on one line and in the reverse order on another.
struct GroupOrder {
    int OtherLine = 0;  // the line that shows the other order
    auto Tie() const { return std::tie(OtherLine); }
};
// A row that stops short where a whole row is due: the last line of a listing that loses
// the bytes' text the rows before it have, or ends where its tool would have written the
// end's address; in a listing without addresses, a short row before the last. The listing
// may have been cut; Line is the row.
struct CutShort {
    auto Tie() const { return std::tie(); }
};
// A C array (xxd -i) whose length line gives another count than its values.
struct ArrayLength {
    uint64_t Given = 0;   // the count given
    uint64_t Values = 0;  // the values
    auto Tie() const { return std::tie(Given, Values); }
};
// i2cdump's word mode, read from a memory, gives each register's word as the byte there
// and the next one: a word whose high byte is not the next word's low byte.
struct WordsApart {
    uint64_t Register = 0;
    auto Tie() const { return std::tie(Register); }
};

}  // namespace faults

// Which fault it is, in the order of TFaultWhat's alternatives: for a switch over faults
// and for tables of them.
enum class TFault {
    None,
    System,
    NotRegularFile,
    LoadFileTooLong,
    TooLong,
    NotARecord,
    OddDigits,
    LengthMismatch,
    AddressRecordSize,
    UnknownRecordType,
    TooShortForAddress,
    BadChecksum,
    Conflict,
    AddressTooHigh,
    AfterEnd,
    NoEnd,
    CountMismatch,
    NotALoadFile,
    NotHexDump,
    AddressSkip,
    AddressRepeat,
    UnevenRepeat,
    RepeatWithoutEnd,
    UnreadableByte,
    GroupOrder,
    CutShort,
    ArrayLength,
    WordsApart,
};

// No fault (std::monostate), or one of them with what it is about.
using TFaultWhat =
    std::variant<std::monostate, faults::System, faults::NotRegularFile, faults::LoadFileTooLong, faults::TooLong,
                 faults::NotARecord, faults::OddDigits, faults::LengthMismatch, faults::AddressRecordSize,
                 faults::UnknownRecordType, faults::TooShortForAddress, faults::BadChecksum, faults::Conflict,
                 faults::AddressTooHigh, faults::AfterEnd, faults::NoEnd, faults::CountMismatch,
                 faults::NotALoadFile, faults::NotHexDump, faults::AddressSkip, faults::AddressRepeat,
                 faults::UnevenRepeat, faults::RepeatWithoutEnd, faults::UnreadableByte, faults::GroupOrder,
                 faults::CutShort, faults::ArrayLength, faults::WordsApart>;
static_assert(std::variant_size_v<TFaultWhat> == static_cast<size_t>(TFault::WordsApart) + 1,
              "TFault names TFaultWhat's alternatives, one for one");

struct TFaultInfo {
    TFaultWhat What;
    int Line = 0;  // the load file's line at fault, from 1; 0 when no one line is

    TFaultInfo() = default;
    TFaultInfo(TFaultWhat what, int line = 0) : What(std::move(what)), Line(line) {}

    TFault Code() const { return static_cast<TFault>(What.index()); }
    // The fault's fields when it is a T, or nullptr.
    template <class T>
    const T* As() const
    {
        return std::get_if<T>(&What);
    }
    // The system's reason of a System fault; empty for any other.
    const std::string& Reason() const;
};

// The fault of a file access that failed: no regular file, or the system's reason.
TFaultInfo FileFault(bool notRegular, const std::string& reason);
