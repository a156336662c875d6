// A display's EDID 1.3/1.4 base block as VESA lays it out, and of each CTA-861 extension
// its checksum, the HDMI source physical address and the video modes it lists.

#include "Checksums.h"
#include "DumpFields.h"

using field_decoders::ChecksumField;
using field_decoders::Field;
using field_decoders::Format;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int BlockSize = 128;

// Three letters of five bits each, 1 for A, packed into a word stored high byte first, unlike the
// model and serial numbers. Bytes 0x04 0x43 make 0x0443, whose groups 1, 2 and 3 read "ABC". A
// group outside 1-26 becomes a question mark.
std::string Manufacturer(uint8_t high, uint8_t low)
{
    const unsigned id = high << 8 | low;
    std::string text;
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (id >> shift) & 0x1F;
        text += letter >= 1 && letter <= 26 ? char('A' + letter - 1) : '?';
    }
    return text;
}

// The year byte counts from 1990, so 30 is 2020. A week of 0xFF turns the year into a model year
// and a week of 0 leaves the week out, so both are tested before the week is printed.
std::string MadeIn(uint8_t week, uint8_t year)
{
    if (week == 0xFF)
        return Format("model year %d", 1990 + year);
    if (week == 0)
        return Format("%d", 1990 + year);
    return Format("week %d of %d", week, 1990 + year);
}

// Bit 7 tells digital from analog, and the other bits are read only for digital. 0xA5 has depth
// index 2 and interface 5: "Digital, 8 bits per color, DisplayPort".
std::string Input(uint8_t b)
{
    if (!(b & 0x80))
        return "Analog";
    static const char* const depths[] = {"undefined", "6", "8", "10", "12", "14", "16", "reserved"};
    static const char* const interfaces[] = {"undefined", "DVI", "HDMI-a", "HDMI-b", "MDDI", "DisplayPort"};
    const int depth = (b >> 4) & 7;
    // Four bits can reach 15 but the table ends at 5, so the index is checked before use. The
    // three bits of depth cannot leave their table of eight.
    const int interface = b & 0x0F;
    return Format("Digital, %s bits per color, %s", depths[depth],
                  interface < 6 ? interfaces[interface] : "reserved interface");
}

// A detailed timing descriptor: the mode, its refresh and its pixel clock.
std::string Timing(const Bytes& d, int at)
{
    auto b = [&](int i) { return unsigned(d[size_t(at + i)]); };
    const unsigned clock = b(0) | b(1) << 8;  // 10 kHz units
    // Sizes are 12 bits wide: the low eight have a byte of their own, and the upper four share a
    // byte, active in its high nibble and blanking in its low one. With bytes 2 and 4 at 0x80 and
    // 0x70, hActive is 0x780, or 1920.
    const unsigned hActive = b(2) | (b(4) >> 4) << 8;
    const unsigned hBlank = b(3) | (b(4) & 0x0F) << 8;
    const unsigned vActive = b(5) | (b(7) >> 4) << 8;
    const unsigned vBlank = b(6) | (b(7) & 0x0F) << 8;
    const bool interlaced = b(17) & 0x80;
    // Pixels in one pass, blanking included. For a progressive 1920x1080 with 280 and 45 of
    // blanking it is 2200 * 1125 = 2475000, and a clock of 14850 (148.5 MHz) gives 60.000 Hz. An
    // all-zero size would divide by zero, so the refresh is then given as 0.
    const double total = double(hActive + hBlank) * (vActive + vBlank);
    const double refresh = total > 0 ? clock * 10000.0 / total * (interlaced ? 2 : 1) : 0;
    return Format("%ux%u%s %.3f Hz, %.3f MHz", hActive, interlaced ? vActive * 2 : vActive, interlaced ? "i" : "",
                  refresh, clock / 100.0);
}

// The text takes the last 13 of the descriptor's 18 bytes. A shorter one ends at a line feed
// (0x0A), and spaces at its end are dropped. Unprintable bytes become question marks, so the text
// keeps its length.
std::string DescriptorText(const Bytes& d, int at)
{
    std::string text;
    for (int i = at + 5; i < at + 18 && d[size_t(i)] != 0x0A; ++i)
        text += d[size_t(i)] >= 32 && d[size_t(i)] < 127 ? char(d[size_t(i)]) : '?';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string RangeLimits(const Bytes& d, int at)
{
    auto b = [&](int i) { return unsigned(d[size_t(at + i)]); };
    // Offsets of 255 for the maxima and minima, as EDID 1.4 allows.
    const unsigned flags = b(4);
    // A minimum is raised only when both bits of its pair are set, a maximum whenever the upper
    // bit is. With flags 0x08 and a byte 8 of 45, hMax is 300 kHz while hMin stays as stored.
    const unsigned vMin = b(5) + ((flags & 0x03) == 0x03 ? 255 : 0);
    const unsigned vMax = b(6) + ((flags & 0x02) ? 255 : 0);
    const unsigned hMin = b(7) + ((flags & 0x0C) == 0x0C ? 255 : 0);
    const unsigned hMax = b(8) + ((flags & 0x08) ? 255 : 0);
    return Format("%u-%u Hz V, %u-%u kHz H, max dotclock %u MHz", vMin, vMax, hMin, hMax, b(9) * 10);
}

// Walks the four 18-byte descriptors at 54, 72, 90 and 108. Fields come out in the order of the
// descriptors, and a tag not handled here adds none.
void AddDescriptors(TDumpFields& out, const Bytes& d)
{
    int timings = 0;
    for (int at = 54; at < 126; at += 18) {
        // The first two bytes are a timing's pixel clock. Zero in both marks a display descriptor,
        // whose tag is in byte 3.
        if (d[size_t(at)] || d[size_t(at) + 1]) {
            ++timings;
            out.Fields.push_back(Field(timings == 1 ? "Preferred timing" : Format("Detailed timing %d", timings),
                                       Timing(d, at), {{at, 18}}));
            continue;
        }
        const uint8_t tag = d[size_t(at) + 3];
        if (tag == 0xFC)
            out.Fields.push_back(Field("Display Product Name", DescriptorText(d, at), {{at, 18}}));
        else if (tag == 0xFF)
            out.Fields.push_back(Field("Display Product Serial Number", DescriptorText(d, at), {{at, 18}}));
        else if (tag == 0xFE)
            out.Fields.push_back(Field("Alphanumeric Data String", DescriptorText(d, at), {{at, 18}}));
        else if (tag == 0xFD)
            out.Fields.push_back(Field("Display Range Limits", RangeLimits(d, at), {{at, 18}}));
    }
}

// A CTA-861 extension: its data blocks lie from byte 4 to the offset byte 2 gives.
void AddCta(TDumpFields& out, const Bytes& d, int block)
{
    const int at = block * BlockSize;
    const std::string prefix = Format("Block %d ", block);
    out.Fields.push_back(Field(prefix + "CTA-861 revision", std::to_string(d[size_t(at) + 1]), {{at + 1, 1}}));
    const int end = d[size_t(at) + 2];
    // Below 4 there is no room for data blocks, and past 127 they would run into the next block.
    // The revision field has already been added either way.
    if (end < 4 || end > BlockSize - 1)
        return;
    std::string modes;
    int modesFirst = -1, modesLast = -1;
    for (int p = at + 4; p < at + end;) {
        // A data block's header holds its tag in the top three bits and the count of bytes after
        // it in the low five: 0x43 is tag 2 with three bytes.
        const int tag = d[size_t(p)] >> 5;
        const int length = d[size_t(p)] & 0x1F;
        if (p + length >= at + end + 1)
            break;
        if (tag == 2) {
            for (int i = p + 1; i <= p + length; ++i) {
                const int code = d[size_t(i)];
                // Codes 129-192 are 1-64 marked as native.
                const bool native = code >= 129 && code <= 192;
                // 144 is listed as "16 (native)"; codes outside 129-192 are listed unchanged.
                modes += (modes.empty() ? "" : ", ") + std::to_string(native ? code & 0x7F : code) +
                         (native ? " (native)" : "");
            }
            if (modesFirst < 0)
                modesFirst = p;
            // Several video blocks are merged into one field, whose range runs from the first
            // block's header to the last one's end and so takes in blocks lying between them.
            modesLast = p + length;
        } else if (tag == 3 && length >= 5 && d[size_t(p) + 1] == 0x03 && d[size_t(p) + 2] == 0x0C &&
                   d[size_t(p) + 3] == 0x00) {
            const uint8_t a = d[size_t(p) + 4], b = d[size_t(p) + 5];
            out.Fields.push_back(Field(prefix + "Source physical address",
                                       Format("%d.%d.%d.%d", a >> 4, a & 0x0F, b >> 4, b & 0x0F), {{p + 4, 2}}));
        }
        p += 1 + length;
    }
    if (modesFirst >= 0)
        out.Fields.push_back(Field(prefix + "VICs", modes, {{modesFirst, modesLast - modesFirst + 1}}));
}

}  // namespace

// Recognise comes first, as the reads below use fixed offsets without checking the size. The base
// block's fields are added in address order, then the checksums, with a CTA-861 block's fields
// just before that block's own checksum.
std::optional<TDumpFields> field_decoders::Edid(const Bytes& d)
{
    if (!checksum_rules::Edid.Recognise(d))
        return std::nullopt;
    auto b = [&](int i) { return unsigned(d[size_t(i)]); };
    TDumpFields out;
    out.Kind = TFieldsKind::Edid;
    out.Title = Format("EDID %u.%u", b(18), b(19));
    out.Fields.push_back(Field("Header", "00 FF FF FF FF FF FF 00", {{0, 8}}));
    out.Fields.push_back(Field("Manufacturer", Manufacturer(d[8], d[9]), {{8, 2}}));
    out.Fields.push_back(Field("Model", std::to_string(b(10) | b(11) << 8), {{10, 2}}));
    out.Fields.push_back(Field("Serial Number", std::to_string(b(12) | b(13) << 8 | b(14) << 16 | uint32_t(b(15)) << 24),
                               {{12, 4}}));
    out.Fields.push_back(Field("Made in", MadeIn(d[16], d[17]), {{16, 2}}));
    out.Fields.push_back(Field("EDID Structure Version & Revision", Format("%u.%u", b(18), b(19)), {{18, 2}}));
    out.Fields.push_back(Field("Video input", Input(d[20]), {{20, 1}}));
    // A zero in either byte means that the two do not give a size in centimetres.
    out.Fields.push_back(Field("Maximum image size", b(21) && b(22) ? Format("%u cm x %u cm", b(21), b(22)) : "undefined",
                               {{21, 2}}));
    // Stored as gamma times 100, less 100: 120 is 2.20. 0xFF means that no value is given.
    out.Fields.push_back(Field("Gamma", b(23) == 0xFF ? "undefined" : Format("%.2f", (b(23) + 100) / 100.0), {{23, 1}}));
    AddDescriptors(out, d);
    out.Fields.push_back(Field("Extension blocks", std::to_string(b(126)), {{126, 1}}));
    const TChecksumVerdict verdict = checksum_rules::Edid.Check(d);
    for (const TChecksumField& sum : verdict.Fields) {
        const std::string name = sum.Block == 0 ? "Checksum" : Format("Block %d checksum", sum.Block);
        if (sum.Block > 0 && d[size_t(sum.Block * BlockSize)] == 0x02)
            AddCta(out, d, sum.Block);
        out.Fields.push_back(ChecksumField(name, sum.First, 1, sum.Held, sum.Expected));
    }
    return out;
}
