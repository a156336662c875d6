#pragma once
// What a dump holds, field by field, as its standard lays it out: a memory module's SPD, a
// display's EDID, a USB serial bridge's configuration, the descriptor of an Intel-style
// flash image. Each field names its bytes, so that a difference between two dumps can be
// told by what it means. A dump is decoded only when it is what it claims to be, under the
// same strict recognition as its checksums; a wrong checksum is shown, never a reason to
// hide the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A run of bytes of the dump.
struct TByteRange {
    int First = 0;
    int Count = 1;
    int Last() const { return First + Count - 1; }
};

struct TDumpField {
    std::string Name;   // as the standard writes it: tCKmin, Module Manufacturer
    std::string Value;  // as people read it: 2400 MT/s, a part number's text, 1920x1080
    // Where the field's bits lie, its main bytes first; a timing whose fine correction is
    // kept elsewhere has two runs.
    std::vector<TByteRange> Ranges;
    bool Checksum = false;  // then Held and Expected are the checksum's
    uint32_t Held = 0;
    uint32_t Expected = 0;
    bool Right() const { return !Checksum || Held == Expected; }
};

enum class TFieldsKind { SpdSdram, SpdDdr, SpdDdr2, SpdDdr3, SpdDdr4, Edid, UsbBridge, FlashDescriptor };

struct TDumpFields {
    TFieldsKind Kind = TFieldsKind::Edid;
    std::string Title;  // "DDR4 SPD", "EDID 1.4", ...
    // The dump is not decoded, as its byte pairs look exchanged: with them exchanged back
    // it would be of this kind. Fields is then empty.
    bool ByteSwapped = false;
    std::vector<TDumpField> Fields;
};

// The dump's fields; nothing when it is of no kind known here.
std::optional<TDumpFields> DecodeFields(const std::vector<uint8_t>& dump);

// A region of a flash image, as its descriptor gives it.
struct TFlashRegion {
    int Number = 0;
    std::string Name;  // Flash Descriptor, BIOS, Intel ME, GbE, Platform Data, EC, ...
    uint32_t Base = 0;
    uint32_t Limit = 0;  // its last byte
};

// The regions in use of an image of 1 MiB or more that starts with a flash descriptor;
// empty for any other dump.
std::vector<TFlashRegion> FlashRegions(const std::vector<uint8_t>& dump);

// The names of the fields whose values differ between two decodings, in the order of the
// left one and then those only the right one has; a field both lack is not named.
std::vector<std::string> DifferingFieldNames(const TDumpFields* left, const TDumpFields* right);

// The decoders, each in a file of its own; each returns nothing for a dump not of its kind.
namespace field_decoders {
std::optional<TDumpFields> Spd(const std::vector<uint8_t>& dump);
std::optional<TDumpFields> Edid(const std::vector<uint8_t>& dump);
std::optional<TDumpFields> UsbBridge(const std::vector<uint8_t>& dump);
std::optional<TDumpFields> FlashDescriptor(const std::vector<uint8_t>& dump);

// Helpers the decoders share.
TDumpField Field(std::string name, std::string value, std::vector<TByteRange> ranges);
TDumpField ChecksumField(std::string name, int first, int width, uint32_t held, uint32_t expected);
std::string Format(const char* format, ...);
}  // namespace field_decoders
