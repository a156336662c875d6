#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What went wrong with a read or a write, as a code with its arguments; the window words
// it in the user's language. The system's own reason (strerror and the like) stays as the
// system gives it. Each code lists what its Args hold, by index; a code with no list has
// no Args. Hex values and addresses are plain numbers: the window chooses their digits.
enum class TFault {
    None,
    // The system refused: Detail holds its reason, in its own words (UTF-8).
    System,
    // The path names a device, a pipe or a socket, which a load or a save does not touch.
    NotRegularFile,
    // A load file longer than any of a chip: Args[0] the longest load file read, in bytes
    // (MaxLoadFileBytes), Args[1] the largest dump, in bytes (MaxDumpBytes).
    LoadFileTooLong,
    // A dump longer than any: Args[0] the bytes it would hold (a raw file's size; of a file
    // with addresses, the bytes from its lowest address to its highest, both included),
    // Args[1] the most a dump holds (MaxDumpBytes), Args[2] the format, a TDumpFormat as a
    // number, Args[3] the lowest address (0 for raw binary). Line is 0.
    TooLong,
    // Load-file faults. Line is the line at fault, from 1, except where a code says 0.
    // A line that is not a record of the file's format: Args[0] the format, a TDumpFormat
    // as a number (IntelHex or SRecord; a hex dump's lines give NotHexDump).
    NotARecord,
    // A record with an odd number of hex digits.
    OddDigits,
    // A record whose length does not match its byte count (or, in Intel HEX, that is too
    // short to hold one).
    LengthMismatch,
    // An Intel HEX address record (type 02 or 04) that does not hold 2 bytes.
    AddressRecordSize,
    // A record type the format does not have: Args[0] the type (Intel HEX: the type byte,
    // 06 and up; S-record: the digit after S, 4), Args[1] the format, a TDumpFormat as a
    // number.
    UnknownRecordType,
    // An S-record too short for the address its type calls for.
    TooShortForAddress,
    // A record whose checksum byte is wrong: Args[0] the byte it holds, Args[1] the byte
    // its other bytes call for.
    BadChecksum,
    // Two records give one address different values: Args[0] the address, Args[1] the
    // value the latest record before this one to give it gave, Args[2] that record's line,
    // Args[3] the value this record (on Line) gives.
    Conflict,
    // Data at an address of more than 32 bits, which no load file can give again: Args[0]
    // the highest address given. Line is the first line that gives one.
    AddressTooHigh,
    // A record after the end record, or a line after the bare address that ends a hex
    // dump: Args[0] the end's line.
    AfterEnd,
    // A load file without its end, so it may have been cut short on its way: Args[0] the
    // format, a TDumpFormat as a number. Intel HEX ends with its end record (:00000001FF);
    // an S-record file with an end record (S7, S8 or S9) or, as srec_cat leaves it when it
    // has no start address to give, with a count record (S5 or S6) last. Line is 0.
    NoEnd,
    // An S-record count record (S5 or S6) that disagrees with the file: Args[0] the number
    // it holds, Args[1] the data records before it.
    CountMismatch,
    // A file whose name calls for a load file (.hex, .ihx, .s19, .srec, .mot) but whose
    // first line that is not blank is no record, nor a line of a hex dump: Args[0] the
    // format its name calls for, a TDumpFormat as a number (IntelHex or SRecord). Line is 0.
    NotALoadFile,
    // Hex-dump text (an address, then hex bytes and perhaps their text, a line a time).
    // A line that is none of a hex dump's lines: an address with bytes, '*', the bare
    // address that ends the dump or, first, a column header. Also a '*' with no line of
    // bytes right before it, and a line whose bytes would run past 64 bits of address.
    NotHexDump,
    // A line whose address lies past the one due, the end of the line before: Args[0] the
    // address due, Args[1] the line's address.
    AddressSkip,
    // A line whose address lies before the one due, so bytes would be given twice:
    // Args[0] the address due, Args[1] the line's address.
    AddressRepeat,
    // The address after a '*' line, which repeats the line before it, is not a whole
    // number of those lines on: Args[0] the address the repeats start at, Args[1] the
    // bytes of the line repeated, Args[2] the line's address.
    UnevenRepeat,
    // A '*' line with no address after it to say how far it repeats (or in a listing
    // without addresses, which cannot say it); Line is the '*'.
    RepeatWithoutEnd,
    // A byte the tool could not read and shows as XX (i2cdump; XXXX in its word mode).
    UnreadableByte,
    // Bytes grouped by more than one, whose text shows each group's bytes in the order
    // the digits give them on one line and in the reverse order on another: Args[0] the
    // line that shows the other order.
    GroupOrder,
    // A row that stops short where a whole row is due: the last line of a listing that
    // loses the bytes' text the rows before it have, or ends where its tool would have
    // written the end's address; in a listing without addresses, a short row before the
    // last. The listing may have been cut; Line is the row.
    CutShort,
    // A C array (xxd -i) whose length line gives another count than its values: Args[0]
    // the count given, Args[1] the values.
    ArrayLength,
    // i2cdump's word mode, read from a memory, gives each register's word as the byte there
    // and the next one: a word whose high byte is not the next word's low byte. Args[0] the
    // register.
    WordsApart,
};

struct TFaultInfo {
    TFault Code = TFault::None;
    int Line = 0;  // the load file's line at fault, from 1; 0 when no one line is
    std::vector<uint64_t> Args;
    std::string Detail;  // TFault::System: the system's reason
};

// The fault of a file access that failed: no regular file, or the system's reason.
TFaultInfo FileFault(bool notRegular, const std::string& reason);
