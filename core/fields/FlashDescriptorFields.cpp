// The flash descriptor that opens the SPI flash image of an Intel chipset: its signature
// 0x0FF0A55A at byte 0x10, then FLMAP0, whose byte 2 gives the base of the region section
// in 16-byte units. Each FLREG register there holds a region's first and last 4 KiB block;
// a region whose base lies past its limit is not used.

#include "DumpFields.h"

#include <algorithm>

using field_decoders::Field;
using field_decoders::Format;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t MinimumImage = 1 << 20;
constexpr int SignatureAt = 0x10;
constexpr int DescriptorSize = 0x1000;
// The regions older chipsets know, and the most a descriptor lists.
constexpr int BaseRegions = 5;
constexpr int MostRegions = 16;

const char* const RegionNames[MostRegions] = {
    "Flash Descriptor", "BIOS", "Intel ME", "GbE", "Platform Data", "Device Exp1", "Secondary BIOS", "Reserved",
    "EC",  "Device Exp2", "IE", "10GbE_0", "10GbE_1", "Reserved", "Reserved", "PTT"};

uint32_t Word(const Bytes& d, size_t at)
{
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

struct TRegisters {
    int SectionAt = 0;  // the first FLREG's byte
    int Count = 0;      // registers that lie inside the descriptor
};

// Where the region section lies; nothing when the dump is no such image.
std::optional<TRegisters> Registers(const Bytes& d)
{
    if (d.size() < MinimumImage || Word(d, SignatureAt) != 0x0FF0A55A)
        return std::nullopt;
    const int section = int((Word(d, SignatureAt + 4) >> 16) & 0xFF) << 4;
    if (section < SignatureAt + 16 || section + 4 * BaseRegions > DescriptorSize)
        return std::nullopt;
    TRegisters r;
    r.SectionAt = section;
    r.Count = std::min(MostRegions, (DescriptorSize - section) / 4);
    // The descriptor region itself starts the image: a look-alike that does not say so is
    // no descriptor.
    const uint32_t first = Word(d, size_t(section));
    if ((first & 0x7FFF) != 0)
        return std::nullopt;
    return r;
}

std::optional<TFlashRegion> Region(const Bytes& d, const TRegisters& r, int n)
{
    const uint32_t reg = Word(d, size_t(r.SectionAt + 4 * n));
    TFlashRegion region;
    region.Number = n;
    region.Name = RegionNames[n];
    region.Base = (reg & 0x7FFF) << 12;
    region.Limit = ((reg >> 16) & 0x7FFF) << 12 | 0xFFF;
    if (region.Base > region.Limit || region.Limit >= d.size())
        return std::nullopt;
    return region;
}

}  // namespace

std::vector<TFlashRegion> FlashRegions(const Bytes& dump)
{
    std::vector<TFlashRegion> regions;
    if (const std::optional<TRegisters> r = Registers(dump))
        for (int n = 0; n < r->Count; ++n)
            if (std::optional<TFlashRegion> region = Region(dump, *r, n))
                regions.push_back(*region);
    return regions;
}

std::optional<TDumpFields> field_decoders::FlashDescriptor(const Bytes& d)
{
    const std::optional<TRegisters> r = Registers(d);
    if (!r)
        return std::nullopt;
    TDumpFields out;
    out.Kind = TFieldsKind::FlashDescriptor;
    out.Title = "Intel flash descriptor";
    out.Fields.push_back(Field("Signature", "0x0FF0A55A", {{SignatureAt, 4}}));
    out.Fields.push_back(Field("FLMAP0", Format("0x%08X", Word(d, SignatureAt + 4)), {{SignatureAt + 4, 4}}));
    for (int n = 0; n < r->Count; ++n) {
        const TByteRange where{r->SectionAt + 4 * n, 4};
        const std::optional<TFlashRegion> region = Region(d, *r, n);
        const std::string name = Format("Flash Region %d (%s)", n, RegionNames[n]);
        if (region)
            out.Fields.push_back(Field(name, Format("%08x - %08x", region->Base, region->Limit), {where}));
        else if (n < BaseRegions)
            out.Fields.push_back(Field(name, "unused", {where}));
    }
    return out;
}
