#pragma once
// The two dump slots, the shared current address, and the dump file itself.
// A dump file is the chip's contents as raw bytes, byte 0 first, with no header;
// 16-bit words are big-endian (byte 2i is the high byte of word i).

#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxDumpBytes = 2048;
constexpr int MaxDumpWords = MaxDumpBytes / 2;

enum TOrganization { org8, org16 };

// Item 0 of the organization selector is "8"; every other item means 16-bit words.
TOrganization OrganizationFromIndex(int itemIndex);

struct TDumpSlot {
    // Both views are kept in step by every store, so either one can be shown or saved.
    int32_t Bytes[MaxDumpBytes + 1];
    int32_t Words[MaxDumpBytes + 1];
    int32_t Count;  // dump bytes held, 0..MaxDumpBytes
    bool Loaded;
};

extern TDumpSlot Slot1;
extern TDumpSlot Slot2;
// Address of the data cell most recently made current in either grid (shown in the corner).
extern int32_t CurrentAddress;

// How many cells of the given view hold data: Count bytes, or Count/2 whole words.
int ViewCount(const TDumpSlot& slot, TOrganization organization);

struct TLoadResult {
    bool Ok = false;
    bool Truncated = false;  // the file was longer than MaxDumpBytes; only its start was kept
    std::string Error;       // the system's reason when !Ok, or the fault of a load file
    int Line = 0;            // the load file's line at fault, from 1; 0 when no one line is
    int Filled = 0;          // bytes a load file did not give, set to 0xFF
};

// Paths are UTF-8 text, as the window hands them over, on every platform.

// Reads a dump file into the slot, in the format DumpFormats.h gives it. On failure the
// slot is left exactly as it was.
TLoadResult LoadDump(TDumpSlot& slot, const std::string& path);

// Reads a dump file without a slot: the dump's bytes into bytes, at most MaxDumpBytes.
TLoadResult ReadDumpFile(const std::string& path, std::vector<unsigned char>& bytes);

// Builds both views from the first slot.Count bytes of raw.
void SplitDump(TDumpSlot& slot, const unsigned char* raw);

// The bytes a save writes: all Count bytes, whichever view is asked for.
std::vector<unsigned char> DumpBytes(const TDumpSlot& slot, TOrganization organization);

struct TSaveResult {
    bool Ok = false;
    std::string Error;
};

// Writes the slot to path through a temporary file in the same folder, so that on any
// failure a file already at path stays exactly as it was (see WriteFileAtomically).
TSaveResult SaveDump(const TDumpSlot& slot, const std::string& path, TOrganization organization);

// The same save of any contents: data become the file at path, or nothing changes.
TSaveResult SaveFile(const std::vector<unsigned char>& data, const std::string& path);

// count bytes of the slot from byte first on; the range must lie within the data.
std::vector<uint8_t> ReadBytes(const TDumpSlot& slot, int first, int count);

// Writes bytes from byte first on and keeps the word view in step: the one place, besides
// a load, where the views are written. Bytes beyond the data are not written.
void WriteBytes(TDumpSlot& slot, int first, const std::vector<uint8_t>& bytes);

// The value of one hex digit, either case; -1 for any other character.
int HexDigit(char c);

// Converts the text of an edited cell: one or more hex digits and nothing else.
bool ParseCellText(const std::string& text, uint32_t& value);

// Stores the text's value at address in the view of the organization, and the matching
// entries of the other view. Returns false, changing nothing, when the text does not
// convert, its value does not fit the view (a byte or a word), or address holds no data.
bool StoreCellText(TDumpSlot& slot, TOrganization organization, int address, const std::string& text);

// v in upper-case hex, padded with zeros to at least digits digits.
std::string Hex(uint32_t v, int digits);
