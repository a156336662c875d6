#pragma once
// A side's dump document: the dump's bytes, the file it stands for and the format it was
// read in, its undo history, whether it is loaded or blanked, and the fingerprint of the
// file as it was last read or written. Every change goes through one call that records
// one undo step and tells the document's views which bytes it changed.
//
// A dump is the chip's contents as bytes, byte 0 first; 16-bit words are big-endian
// (byte 2i is the high byte of word i) and are computed from the bytes when asked for.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditHistory.h"

// The most bytes a dump holds: the largest SPI flash a technician reads, 128 Mbit. Nothing
// else rests on its value: a larger chip is a change of this line alone.
constexpr int MaxDumpBytes = 16 * 1024 * 1024;

enum TOrganization { org8, org16 };

// Item 0 of the organization selector is "8"; every other item means 16-bit words.
TOrganization OrganizationFromIndex(int itemIndex);

// The file formats a dump is read from and written to (formats/DumpFormats.h).
enum class TDumpFormat { Raw, IntelHex, SRecord, HexDumpText };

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
    // A '*' line with no address after it to say how far it repeats; Line is the '*'.
    RepeatWithoutEnd,
};

struct TFaultInfo {
    TFault Code = TFault::None;
    int Line = 0;  // the load file's line at fault, from 1; 0 when no one line is
    std::vector<uint64_t> Args;
    std::string Detail;  // TFault::System: the system's reason
};

struct TLoadResult {
    bool Ok = false;
    TFaultInfo Fault;           // when !Ok
    int Filled = 0;             // bytes a load file did not give, set to 0xFF
    uint64_t StartAddress = 0;  // the address of the dump's first byte: a load file's lowest
};

// The fault of a file access that failed: no regular file, or the system's reason.
TFaultInfo FileFault(bool notRegular, const std::string& reason);

struct TSaveResult {
    bool Ok = false;
    TFaultInfo Fault;  // when !Ok
};

// The bytes a change touched: Count bytes from First on. Empty when nothing changed.
struct TByteSpan {
    int First = 0;
    int Count = 0;
    bool Empty() const { return Count <= 0; }
    int End() const { return First + Count; }
};

// What a document tells its views after a change.
struct TDumpChange {
    enum TKind {
        Bytes,   // Span's bytes took other values; the size is unchanged. Whether the
                 // data count as unsaved may have changed with them (Modified).
        Reset,   // a load: everything may differ, the size and the blanking included
        Shown,   // blanked or shown again; a change of a blanked side's bytes tells
                 // this first, then Bytes
        Status,  // a save: the file, the format or the unsaved state changed; no byte did
    };
    TKind Kind = Bytes;
    TByteSpan Span;
};

// A 64-bit hash of a file's bytes (XXH64, seed 0), with their count. Of a raw file longer than a
// dump, which a load refuses, the bytes it reads to find that out: the first
// MaxDumpBytes + 1.
struct TFingerprint {
    uint64_t Hash = 0;
    uint64_t Size = 0;
    bool operator==(const TFingerprint& other) const { return Hash == other.Hash && Size == other.Size; }
    bool operator!=(const TFingerprint& other) const { return !(*this == other); }
};
TFingerprint FingerprintOf(const uint8_t* data, size_t size);
TFingerprint FingerprintOf(const std::vector<uint8_t>& data);

class TDumpSlot {
public:
    using TListener = std::function<void(const TDumpChange&)>;

    TDumpSlot() = default;
    TDumpSlot(const TDumpSlot&) = delete;
    TDumpSlot& operator=(const TDumpSlot&) = delete;

    // A loaded document holding bytes, with no file: for --diff, tests and tools.
    explicit TDumpSlot(std::vector<uint8_t> bytes, uint64_t startAddress = 0);

    // --- The dump ---
    int Count() const { return static_cast<int>(bytes_.size()); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint8_t Byte(int index) const { return bytes_[static_cast<size_t>(index)]; }
    // Word index, high byte first; the index must lie below Count() / 2.
    uint32_t Word(int index) const;
    // How many cells of the view the data fill whole: Count bytes, or Count/2 words. An
    // odd last byte fills no word; CellCount counts its cell too.
    int ViewCount(TOrganization organization) const;
    // How many cells of the view show data: ViewCount, and under 16-bit one more for a
    // dump of odd length, whose last cell holds its last byte alone.
    int CellCount(TOrganization organization) const;
    // How many of the dump's bytes cell address of the view holds: 1 for a byte, 2 for a
    // word, 1 for the last cell of a dump of odd length under 16-bit, 0 past the data.
    int CellWidth(TOrganization organization, int address) const;
    // The value of cell address of the view: its byte, its word, or the odd last byte
    // alone; the address must lie below CellCount.
    uint32_t CellValue(TOrganization organization, int address) const;
    // count bytes from first on, clipped to the dump.
    std::vector<uint8_t> Read(int first, int count) const;
    // The address byte 0 had in the file it was read from: a load file's lowest address,
    // which a save as a load file gives it again. Cells, spans and every other index of
    // the document count from byte 0, whatever this is.
    uint64_t StartAddress() const { return startAddress_; }

    // --- Its state ---
    // An OPEN has filled it (an empty file counts too).
    bool Loaded() const { return loaded_; }
    // CLEAR blanked its table; a change of organization, an OPEN cancelled or any change
    // of its bytes shows it again. Its data stay as they are.
    bool Blanked() const { return blanked_; }
    // Loaded and not blanked: its table shows its data.
    bool Shows() const { return loaded_ && !blanked_; }
    void Blank();
    void Show();

    // The file it stands for: the one last opened or saved to; empty for none.
    const std::filesystem::path& Path() const { return path_; }
    TDumpFormat Format() const { return format_; }
    // The file's bytes as this document last read or wrote them.
    const TFingerprint& Fingerprint() const { return fingerprint_; }

    // --- Changes: each records one undo step and returns the bytes it changed ---
    // Typing: stores the text of an edited cell (hex digits, at most the cell's width) at
    // cell address of the view: a byte, a word, or under 16-bit the odd last byte alone.
    // Nothing changes for a text that does not convert, a value too wide for the cell, or
    // an address past the data.
    TByteSpan StoreCellText(TOrganization organization, int address, const std::string& text);
    // Take, paste, swap, checksum fix: the step's After bytes replace its range, which
    // must lie within the data; a step that changes nothing records nothing. The step
    // recorded takes its Before from the document, whatever the step brought, so that
    // an undo always gives back what was there.
    TByteSpan Apply(TEditStep step);
    TByteSpan Undo();
    TByteSpan Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The data differ from what was last opened or saved, as far as the history tells.
    bool Modified() const { return history_.Modified(); }

    // --- Whole documents, from a file or to one ---
    // The bytes a read gave, from startAddress on, standing for path in format now; the
    // history starts afresh.
    void Replace(std::vector<uint8_t> bytes, const std::filesystem::path& path, TDumpFormat format,
                 const TFingerprint& fingerprint, uint64_t startAddress = 0);
    // The document was just written whole to path in format: it stands for that file now.
    void Saved(const std::filesystem::path& path, TDumpFormat format, const TFingerprint& fingerprint);

    // --- Views ---
    // Calls listener after every change until the returned id is passed to Unlisten.
    // While it is told, a listener may listen or unlisten, itself or another; one that
    // is unlistened before its turn is not told, one that starts listening is told from
    // the next change on. Watching changes nothing, so a view of a document it may only
    // read (the other side's, for the marks) can watch it too.
    int Listen(TListener listener) const;
    void Unlisten(int id) const;

private:
    void Tell(const TDumpChange& change);
    TByteSpan Changed(TByteSpan span);

    std::vector<uint8_t> bytes_;
    uint64_t startAddress_ = 0;
    bool loaded_ = false;
    bool blanked_ = false;
    std::filesystem::path path_;
    TDumpFormat format_ = TDumpFormat::Raw;
    TFingerprint fingerprint_;
    TEditHistory history_;
    struct TListenerEntry {
        int Id;
        TListener Listener;
    };
    mutable std::vector<TListenerEntry> listeners_;
    mutable int nextListener_ = 1;
};

// The bytes behind cell address of the organization's view: one byte, or a word's two
// (of which a dump of odd length holds only the first in its last cell: CellWidth).
TByteSpan BytesOfCell(TOrganization organization, int address);

// What taking the other side's values at the given cell addresses of the organization's
// view would do to own. Only bytes both sides hold are taken: a cell either side does not
// hold is skipped, and of a word cell where one side holds only the odd last byte, that
// byte is taken. The step's range runs from the first to the last byte taken; Before
// equals After when nothing would change.
TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses);

// The file's contents as a load reads them: at most the bytes a load looks at. Only a
// regular file is read: a folder, a device or a pipe is refused at once.
struct TFileContents {
    bool Ok = false;
    TFaultInfo Fault;
    std::vector<uint8_t> Bytes;
    uint64_t FileSize = 0;  // the whole file's, of which Bytes may be the start
};
TFileContents ReadDumpFileContents(const std::filesystem::path& path);

// Reads a dump file without a document: the dump's bytes and format. The fingerprint is
// taken from the very bytes read.
struct TDumpRead {
    TLoadResult Result;
    std::vector<uint8_t> Bytes;
    TDumpFormat Format = TDumpFormat::Raw;
    TFingerprint Fingerprint;
};
// fingerprint false leaves Fingerprint empty, for a reader that watches nothing and would
// only pay for it.
TDumpRead ReadDumpFile(const std::filesystem::path& path, bool fingerprint = true);

// Reads a dump file into the document, which then stands for it (an OPEN, or a reload).
// On failure the document is left exactly as it was.
TLoadResult LoadDump(TDumpSlot& slot, const std::filesystem::path& path);

// Writes the document's bytes to path in format through a temporary file in the same
// folder, so that on any failure a file already at path stays exactly as it was. On
// success the document stands for path in that format, and counts as saved. A load file
// gives the bytes their addresses from StartAddress on; raw binary is the bytes alone.
TSaveResult SaveDump(TDumpSlot& slot, const std::filesystem::path& path, TDumpFormat format);

// The same save of any contents: data become the file at path, or nothing changes.
TSaveResult SaveFile(const std::vector<uint8_t>& data, const std::filesystem::path& path);

// The value of one hex digit, either case; -1 for any other character.
int HexDigit(char c);

// Converts the text of an edited cell: one or more hex digits and nothing else.
bool ParseCellText(const std::string& text, uint32_t& value);

// v in upper-case hex, padded with zeros to at least digits digits.
std::string Hex(uint32_t v, int digits);
