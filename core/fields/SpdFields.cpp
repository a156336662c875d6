// The serial presence detect of memory modules, as JEDEC lays it out: SDRAM, DDR and DDR2
// (byte 63 a sum), DDR3 (one CRC-16) and DDR4 (a CRC-16 for each 128-byte half). Timings
// are kept in medium time-base units with a signed fine correction in another byte: a
// decoder that takes the correction unsigned reads DDR4-2133 as 2132.

#include <cmath>

#include "Checksums.h"
#include "DumpFields.h"

using field_decoders::ChecksumField;
using field_decoders::Field;
using field_decoders::Format;

namespace {

using Bytes = std::vector<uint8_t>;

// A code has a meaning only within its bank: 0x98 stands in the table below under bank 1 and under
// bank 2, for different makers.
struct TMaker {
    int Bank;  // 1 for the first JEP106 bank
    uint8_t Code;  // with its odd-parity bit
    const char* Name;
};

// The makers of modules and memory chips seen most, by their JEP106 bank and code.
const TMaker Makers[] = {
    {1, 0x2C, "Micron Technology"}, {1, 0x98, "Kioxia Corporation"}, {1, 0xAD, "SK Hynix"},
    {1, 0xC1, "Infineon"},           {1, 0xCE, "Samsung"},            {1, 0x54, "Hewlett-Packard"},
    {2, 0x94, "Smart Modular"},      {2, 0x98, "Kingston"},           {2, 0x32, "Mushkin Enhanced Memory"},
    {2, 0xBA, "PNY Technologies Inc."}, {2, 0x4F, "Transcend Information"}, {2, 0x7A, "Apacer Technology"},
    {3, 0x9E, "Corsair"},            {3, 0xFE, "Elpida"},             {4, 0x0B, "Nanya Technology"},
    {4, 0x16, "Netlist"},            {4, 0x25, "Kingmax Semiconductor"}, {5, 0x43, "Ramaxel Technology"},
    {5, 0xCD, "G Skill Intl"},       {5, 0xEF, "Team Group Inc."},    {6, 0x02, "Patriot Memory"},
    {6, 0x9B, "Crucial Technology"}, {6, 0x51, "Qimonda"},            {7, 0xD3, "Silicon Power Computer & Communications"},
    {7, 0xF1, "InnoDisk Corporation"}, {8, 0x5D, "Wilk Elektronik S.A."},
};

// Adds up the set bits: 0x2C has three and passes, 0x2D has four and does not.
bool OddParity(unsigned v)
{
    int bits = 0;
    for (; v; v >>= 1)
        bits += v & 1;
    return bits & 1;
}

// DDR3 and later: the count of continuation codes before the code (with its own parity
// bit) and the code.
std::string Maker(uint8_t count, uint8_t code)
{
    // Bytes left all zero or erased are told apart from a damaged code, and so must be tested
    // before the parity.
    if ((count == 0x00 && code == 0x00) || (count == 0xFF && code == 0xFF))
        return "Undefined";
    // Bit 7 of the count is its parity bit and is dropped, without being checked. The count is of
    // the banks skipped: 0x80 gives bank 1 and 0x01 gives bank 2.
    const int bank = (count & 0x7F) + 1;
    std::string name = Format("bank %d, 0x%02X", bank, code);
    // 0x80 has odd parity but no code in its low seven bits, so the second test is needed to turn
    // it away.
    if (!OddParity(code) || (code & 0x7F) == 0)
        return "Invalid (" + name + ")";
    for (const TMaker& m : Makers)
        if (m.Bank == bank && m.Code == code)
            return std::string(m.Name) + " (" + name + ")";
    return "Unknown (" + name + ")";
}

// Reads up to the first unprintable byte, so a zero or 0xFF used as filler ends the text. Padding
// spaces are then dropped, which leaves an empty string for a blank field.
std::string PartNumber(const Bytes& d, int first, int count)
{
    std::string text;
    for (int i = first; i < first + count && d[size_t(i)] >= 32 && d[size_t(i)] < 127; ++i)
        text += char(d[size_t(i)]);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool Bcd(uint8_t b)
{
    return (b >> 4) <= 9 && (b & 0xF) <= 9;
}

// The two bytes should be BCD: 0x17 0x23 is 2017-W23, printed as hex because the digits are
// already decimal. Plain binary is tried only when one of them is not BCD, so 0x0F 0x0C becomes
// 2015-W12. Years from 80 on belong to the 1900s. Anything else, such as 0xFFFF, is shown raw.
std::string Date(uint8_t year, uint8_t week)
{
    if (Bcd(year) && Bcd(week))
        return Format("%d%02X-W%02X", year >= 0x80 ? 19 : 20, year, week);
    if (year <= 99 && week >= 1 && week <= 53)
        return Format("%d%02d-W%02d", year >= 80 ? 19 : 20, year, week);
    return Format("0x%02X%02X", year, week);
}

std::string Serial(const Bytes& d, int first)
{
    return Format("0x%02X%02X%02X%02X", d[size_t(first)], d[size_t(first) + 1], d[size_t(first) + 2], d[size_t(first) + 3]);
}

std::string Nanoseconds(double ns)
{
    return Format("%.3f ns", ns);
}

// Gives the fine correction its sign: 0xC2 is -62, not 194.
int8_t Signed(uint8_t b)
{
    return static_cast<int8_t>(b);
}

// From DDR3-1866 on, makers round the cycle time to whole fine units: 1.071 ns is meant as
// 7.5/7. Taken as the standard's cycle when it lies within one fine unit of it.
double StandardCycle(double ns, double ftbPs)
{
    // Covers 7.5/7 to 7.5/14 ns, about 1866 to 3733 MT/s; other cycles are returned unchanged. A
    // DDR4 cycle stored as 0.938 ns becomes 0.9375. Left alone it would give 2000 / 0.938, cut to
    // 2132 MT/s instead of 2133.
    for (int n = 7; n < 15; ++n)
        if (ns > 7.5 / n - ftbPs / 1000 && ns < 7.5 / n + ftbPs / 1000)
            return 7.5 / n;
    return ns;
}

// "2400 MT/s (PC4-19200)": the transfer rate, and the module's bandwidth in MB/s rounded
// down to a hundred as JEDEC names it.
std::string Speed(double cycleNs, int busBits, const char* generation)
{
    // Two transfers per clock, with the cycle in nanoseconds. 1.25 ns gives 1600 MT/s, and over 64
    // bits 12800 MB/s. The bandwidth is worked out from the uncut rate: 0.9375 ns gives 17066,
    // named 17000. The bus width must leave out any ECC bits.
    const double rate = 2 * (1000 / cycleNs);
    int pc = int(rate * busBits / 8);
    pc -= pc % 100;
    return Format("%d MT/s (PC%s-%d)", int(rate), generation, pc);
}

// Bit i stands for a latency of base + i, listed from the highest down. With a base of 4, 0x0006
// reads "6T, 5T". Bits at or above the given count are ignored.
std::string Latencies(uint32_t supported, int base, int bits)
{
    std::string text;
    for (int i = bits - 1; i >= 0; --i)
        if (supported & (1u << i))
            text += (text.empty() ? "" : ", ") + std::to_string(base + i) + "T";
    return text.empty() ? "None" : text;
}

// A time must be covered by whole cycles, so it is rounded up: 13.125 ns at 1.25 ns is 10.5, hence
// 11. The slack forgives a small excess left by rounded timings: 17.01 cycles with 0.025 of slack
// stay 17 instead of becoming 18.
int Cycles(double ns, double cycleNs, double slack)
{
    return int(std::ceil(ns / cycleNs - slack));
}

// Indexed by the module type byte. It has 14 entries, the limit that Ddr3 tests before using it.
const char* const Ddr3ModuleTypes[] = {"Undefined", "RDIMM", "UDIMM", "SO-DIMM", "Micro-DIMM", "Mini-RDIMM",
                                       "Mini-UDIMM", "Mini-CDIMM", "72b-SO-UDIMM", "72b-SO-RDIMM", "72b-SO-CDIMM",
                                       "LRDIMM", "16b-SO-DIMM", "32b-SO-DIMM"};
// One entry for each value of the type's low nibble, reserved ones included, so Ddr4 needs no
// range test after its mask.
const char* const Ddr4ModuleTypes[] = {"Extended type", "RDIMM", "UDIMM", "SO-DIMM", "LRDIMM", "Mini-RDIMM",
                                       "Mini-UDIMM", "Reserved (0x07)", "72b-SO-RDIMM", "72b-SO-UDIMM",
                                       "Reserved (0x0A)", "Reserved (0x0B)", "16b-SO-DIMM", "32b-SO-DIMM",
                                       "Reserved (0x0E)", "No base memory"};

std::string Revision(uint8_t b)
{
    return Format("%d.%d", b >> 4, b & 0xF);
}

// The fields the DDR3 and DDR4 layouts share, at their own addresses.
struct TLayout {
    // Byte addresses of the signed fine corrections; the next line holds those of the coarse
    // values they adjust.
    int CycleFine, TaaFine, TrcdFine, TrpFine;
    int Tck, Taa, Trcd, Trp, TrasHigh, Tras;
    // Addresses too, except PartLength, which is a count of bytes.
    int Maker, Location, Date, Serial, Part, PartLength, DramMaker;
};
// The values are matched to the members by order alone, so a member added to or moved in TLayout
// must be changed in both tables.
const TLayout Ddr3Layout{34, 35, 36, 37, 12, 16, 18, 20, 21, 22, 117, 119, 120, 122, 128, 18, 148};
const TLayout Ddr4Layout{125, 123, 122, 121, 18, 24, 25, 26, 27, 28, 320, 322, 323, 325, 329, 20, 350};

void AddMakerData(TDumpFields& out, const Bytes& d, const TLayout& at)
{
    auto b = [&](int i) { return d[size_t(i)]; };
    out.Fields.push_back(Field("Module Manufacturer", Maker(b(at.Maker), b(at.Maker + 1)), {{at.Maker, 2}}));
    out.Fields.push_back(Field("DRAM Manufacturer", Maker(b(at.DramMaker), b(at.DramMaker + 1)), {{at.DramMaker, 2}}));
    out.Fields.push_back(Field("Manufacturing Location Code", Format("0x%02X", b(at.Location)), {{at.Location, 1}}));
    out.Fields.push_back(Field("Manufacturing Date", Date(b(at.Date), b(at.Date + 1)), {{at.Date, 2}}));
    out.Fields.push_back(Field("Assembly Serial Number", Serial(d, at.Serial), {{at.Serial, 4}}));
    out.Fields.push_back(Field("Part Number", PartNumber(d, at.Part, at.PartLength), {{at.Part, at.PartLength}}));
}

// tCKmin, the speed it gives, tAA, tRCD, tRP, tRAS and the cycles they take at that speed.
void AddTimings(TDumpFields& out, const Bytes& d, const TLayout& at, double mtbPs, double ftbPs, int busBits,
                const char* generation, double slack)
{
    auto b = [&](int i) { return d[size_t(i)]; };
    // Nanoseconds from a coarse count and its signed correction, both worked out in picoseconds.
    // For DDR4-2400, 7 * 125 with 0xD6 (-42) makes 833 ps, or 0.833 ns.
    auto time = [&](int coarse, int fine) { return (b(coarse) * mtbPs + Signed(b(fine)) * ftbPs) / 1000; };
    // The adjusted cycle is used for the speed, for tCKmin and for the cycle counts, so the three
    // agree with one another.
    const double cycle = StandardCycle(time(at.Tck, at.CycleFine), ftbPs);
    const double taa = time(at.Taa, at.TaaFine);
    const double trcd = time(at.Trcd, at.TrcdFine);
    const double trp = time(at.Trp, at.TrpFine);
    // tRAS has 12 bits and no fine correction. Its upper four are the low nibble of the shared
    // byte, so the other nibble is masked off: 0x01 and 0x18 make 280 units, 35 ns at 125 ps.
    const double tras = (((b(at.TrasHigh) & 0x0F) << 8) + b(at.Tras)) * mtbPs / 1000;
    const TByteRange tck{at.Tck, 1}, tckFine{at.CycleFine, 1};
    out.Fields.push_back(Field("Maximum module speed", Speed(cycle, busBits, generation), {tck, tckFine}));
    out.Fields.push_back(Field("tCKmin", Nanoseconds(cycle), {tck, tckFine}));
    out.Fields.push_back(Field("tAA", Nanoseconds(taa), {{at.Taa, 1}, {at.TaaFine, 1}}));
    out.Fields.push_back(Field("tRCD", Nanoseconds(trcd), {{at.Trcd, 1}, {at.TrcdFine, 1}}));
    out.Fields.push_back(Field("tRP", Nanoseconds(trp), {{at.Trp, 1}, {at.TrpFine, 1}}));
    out.Fields.push_back(Field("tRAS", Nanoseconds(tras), {{at.TrasHigh, 1}, {at.Tras, 1}}));
    const std::string cycles = Format("%d-%d-%d-%d", Cycles(taa, cycle, slack), Cycles(trcd, cycle, slack),
                                      Cycles(trp, cycle, slack), Cycles(tras, cycle, slack));
    // The middle run reaches from tAA to the low byte of tRAS, so it also covers bytes between
    // them that are not used here.
    out.Fields.push_back(Field("CL-tRCD-tRP-tRAS", cycles, {tck, {at.Taa, at.Tras - at.Taa + 1}, tckFine}));
}

std::optional<TDumpFields> Ddr3(const Bytes& d)
{
    auto b = [&](int i) { return d[size_t(i)]; };
    // A time base with a zero divisor has no meaning: nothing of the timings can be read.
    if ((b(9) & 0x0F) == 0 || b(11) == 0)
        return std::nullopt;
    TDumpFields out;
    out.Kind = TFieldsKind::SpdDdr3;
    out.Title = "DDR3 SPD";
    // Dividend in the high nibble, divisor in the low one, in picoseconds: 0x11 is 1 ps and 0x52
    // is 2.5 ps.
    const double ftbPs = double(b(9) >> 4) / (b(9) & 0x0F);
    // The medium unit is a fraction of a nanosecond: bytes 1 and 8 give 125 ps.
    const double mtbPs = 1000.0 * b(10) / b(11);
    // Only the low three bits are the data width, a power of two: 3 gives 64 bits.
    const int busBits = 8 << (b(8) & 7);
    const int width = 4 << (b(7) & 7);
    const int ranks = ((b(7) >> 3) & 7) + 1;
    // Kept as a power of two of bits: 0 is 2^28, which is 256 Mb, and 4 is 2^32, or 4 Gb.
    const int densityBits = (b(4) & 0x0F) + 28;
    out.Fields.push_back(Field("SPD Revision", Revision(b(1)), {{1, 1}}));
    out.Fields.push_back(Field("Fundamental Memory type", "DDR3 SDRAM", {{2, 1}}));
    out.Fields.push_back(Field("Module Type", b(3) < 14 ? Ddr3ModuleTypes[b(3)] : Format("Reserved (0x%02X)", b(3)), {{3, 1}}));
    out.Fields.push_back(Field("SDRAM Density", Format("%d Mb", 1 << (densityBits - 20)), {{4, 1}}));
    out.Fields.push_back(Field("Ranks", std::to_string(ranks), {{7, 1}}));
    out.Fields.push_back(Field("SDRAM Device Width", Format("%d bits", width), {{7, 1}}));
    out.Fields.push_back(Field("Primary Bus Width", Format("%d bits", busBits), {{8, 1}}));
    // The exponent of one rank's megabytes: chip density times bus width over chip width, less 23
    // for the 2^23 bits of a megabyte. A 4 Gb chip 8 bits wide on a 64-bit bus gives 32 + 6 - 3 -
    // 23 = 12, or 4096 MB. Ranks are multiplied in afterwards, as their count need not be a power
    // of two.
    const int sizeBits = densityBits + (b(8) & 7) + 3 - ((b(7) & 7) + 2) - 23;
    out.Fields.push_back(Field("Size", Format("%lld MB", (1LL << sizeBits) * ranks), {{4, 5}}));
    AddTimings(out, d, Ddr3Layout, mtbPs, ftbPs, busBits, "3", 0);
    out.Fields.push_back(Field("Supported CAS Latencies", Latencies(b(14) | b(15) << 8, 4, 15), {{14, 2}}));
    const TChecksumVerdict verdict = checksum_rules::SpdDdr3.Check(d);
    const TChecksumField& crc = verdict.Fields.front();
    // Bit 7 of byte 0 shortens the range to end at byte 116, which leaves the module's maker, date
    // and serial number outside the CRC.
    out.Fields.push_back(ChecksumField((b(0) & 0x80) ? "CRC of bytes 0-116" : "CRC of bytes 0-125", crc.First, 2,
                                       crc.Held, crc.Expected));
    AddMakerData(out, d, Ddr3Layout);
    return out;
}

std::optional<TDumpFields> Ddr4(const Bytes& d)
{
    auto b = [&](int i) { return d[size_t(i)]; };
    // Only the time bases of 125 ps and 1 ps are defined.
    if ((b(17) & 0x03) != 0 || (b(17) & 0xC0) != 0)
        return std::nullopt;
    TDumpFields out;
    out.Kind = TFieldsKind::SpdDdr4;
    out.Title = "DDR4 SPD";
    const int busBits = 8 << (b(13) & 7);
    const int width = 4 << (b(12) & 7);
    const int ranks = ((b(12) >> 3) & 7) + 1;
    // Stored as one less than the count.
    const int dies = ((b(6) >> 4) & 7) + 1;
    const bool stacked = (b(6) & 0x03) == 0x02;
    const long long densityMb = 256LL << (b(4) & 0x0F);
    out.Fields.push_back(Field("SPD Revision", Revision(b(1)), {{1, 1}}));
    out.Fields.push_back(Field("Fundamental Memory type", "DDR4 SDRAM", {{2, 1}}));
    out.Fields.push_back(Field("Module Type", Ddr4ModuleTypes[b(3) & 0x0F], {{3, 1}}));
    out.Fields.push_back(Field("SDRAM Density", Format("%lld Mb", densityMb), {{4, 1}}));
    out.Fields.push_back(Field("Package", (b(6) & 0x80) ? Format("%d dies%s", dies, stacked ? ", 3DS" : "") : "Monolithic",
                               {{6, 1}}));
    out.Fields.push_back(Field("Ranks", std::to_string(ranks), {{12, 1}}));
    out.Fields.push_back(Field("SDRAM Device Width", Format("%d bits", width), {{12, 1}}));
    out.Fields.push_back(Field("Primary Bus Width", Format("%d bits", busBits), {{13, 1}}));
    // Megabytes per chip, times the chips that fill the bus, times the ranks. 8192 Mb chips 8 bits
    // wide on 64 bits in two ranks give 1024 * 64 / 8 * 2 = 16384 MB. Only in a 3DS package do the
    // dies multiply the size again.
    const long long size = densityMb / 8 * busBits / width * ranks * (stacked ? dies : 1);
    out.Fields.push_back(Field("Size", Format("%lld MB", size), {{4, 10}}));
    AddTimings(out, d, Ddr4Layout, 125, 1, busBits, "4", 0.025);
    const uint32_t cas = uint32_t(b(20)) | uint32_t(b(21)) << 8 | uint32_t(b(22)) << 16 | uint32_t(b(23)) << 24;
    // Bit 7 of byte 23 picks the range, starting at 23 when set and at 7 when clear. It is bit 31
    // of the mask, beyond the 30 bits read, so it is never listed as a latency.
    out.Fields.push_back(Field("Supported CAS Latencies", Latencies(cas, (b(23) & 0x80) ? 23 : 7, 30), {{20, 4}}));
    const TChecksumVerdict verdict = checksum_rules::SpdDdr4.Check(d);
    // The verdict's fields are taken by position: the first half's CRC must come before the
    // second's.
    out.Fields.push_back(ChecksumField("CRC of bytes 0-125", 126, 2, verdict.Fields[0].Held, verdict.Fields[0].Expected));
    out.Fields.push_back(ChecksumField("CRC of bytes 128-253", 254, 2, verdict.Fields[1].Held, verdict.Fields[1].Expected));
    AddMakerData(out, d, Ddr4Layout);
    return out;
}

// SDRAM, DDR and DDR2 modules: what they are, their size and their checksum.
std::optional<TDumpFields> SumSpd(const Bytes& d)
{
    auto b = [&](int i) { return d[size_t(i)]; };
    TDumpFields out;
    const uint8_t type = b(2);
    // Types other than 0x04 and 0x07 are labelled DDR2 here, so SpdSum's recognition decides what
    // may reach this point.
    out.Kind = type == 0x04 ? TFieldsKind::SpdSdram : type == 0x07 ? TFieldsKind::SpdDdr : TFieldsKind::SpdDdr2;
    const char* name = type == 0x04 ? "SDR SDRAM" : type == 0x07 ? "DDR SDRAM" : "DDR2 SDRAM";
    out.Title = std::string(type == 0x04 ? "SDRAM" : type == 0x07 ? "DDR" : "DDR2") + " SPD";
    out.Fields.push_back(Field("Fundamental Memory type", name, {{2, 1}}));
    // 2^(rows + columns) cells of the 64-bit bus in each bank of each rank.
    const int bits = (b(3) & 0x0F) + (b(4) & 0x0F) - 17;
    // Banks times ranks. DDR2 keeps its ranks in three bits as one less than the count, the older
    // types as the count itself. For those, a value above 8 in either byte makes the product 0,
    // which is shown as "Invalid".
    const int banks = type == 0x08 ? ((b(5) & 7) + 1) * b(17) : (b(5) <= 8 && b(17) <= 8 ? b(5) * b(17) : 0);
    // The 17 taken off above is 20 for a megabyte less 3 for the bus's eight bytes. 13 rows and 10
    // columns leave 6, so each bank holds 64 MB, and 4 banks in 2 ranks make 512 MB.
    const std::string size = bits > 0 && bits <= 12 && banks > 0 ? Format("%d MB", (1 << bits) * banks) : "Invalid";
    out.Fields.push_back(Field("Size", size, {{3, 3}, {17, 1}}));
    const TChecksumField sum = checksum_rules::SpdSum.Check(d).Fields.front();
    out.Fields.push_back(ChecksumField("Checksum of bytes 0-62", 63, 1, sum.Held, sum.Expected));
    return out;
}

}  // namespace

// The first rule that recognises the dump is final. A DDR3 or DDR4 dump whose time base its
// decoder refuses yields nothing and is not tried as an older type.
std::optional<TDumpFields> field_decoders::Spd(const Bytes& dump)
{
    if (checksum_rules::SpdDdr4.Recognise(dump))
        return Ddr4(dump);
    if (checksum_rules::SpdDdr3.Recognise(dump))
        return Ddr3(dump);
    if (checksum_rules::SpdSum.Recognise(dump))
        return SumSpd(dump);
    return std::nullopt;
}
