// The fields decoded from SPD, EDID, USB-bridge and flash-descriptor dumps, against tools
// that know those formats and share no code with ours: decode-dimms (i2c-tools) for SPD,
// edid-decode for EDID, ifdtool (coreboot-utils) for flash descriptors. The fixtures are
// built here from the published layouts; each is handed to the tool, and every field the
// tool also shows must agree with ours.

#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../ChecksumReference.h"
#include "DumpFields.h"

namespace {

using ref::Bytes;

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvane-fields-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteBinary(const std::string& path, const Bytes& data)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// What the command printed on its standard output.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    REQUIRE(pipe);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

std::string Trimmed(std::string s)
{
    const size_t first = s.find_first_not_of(" \t");
    const size_t last = s.find_last_not_of(" \t");
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

const TDumpField* Find(const TDumpFields& fields, const std::string& name)
{
    for (const TDumpField& f : fields.Fields)
        if (f.Name == name)
            return &f;
    return nullptr;
}

std::string Value(const TDumpFields& fields, const std::string& name)
{
    const TDumpField* f = Find(fields, name);
    return f ? f->Value : "(no field " + name + ")";
}

// ---- SPD and decode-dimms ----

// decode-dimms -x reads a listing of 16 bytes a line after the address; it prints each
// field as its label, padded to a column, and the value.
std::map<std::string, std::string> DecodeDimms(const Bytes& spd)
{
    Folder folder;
    const std::string path = folder / "spd.hex";
    std::ofstream out(path);
    for (size_t at = 0; at < spd.size(); at += 16) {
        char line[80];
        int n = std::snprintf(line, sizeof line, "%04zx:", at);
        for (size_t i = at; i < at + 16; ++i)
            n += std::snprintf(line + n, sizeof line - size_t(n), " %02x", spd[i]);
        out << line << "\n";
    }
    out.close();
    std::map<std::string, std::string> fields;
    std::istringstream lines(Output(std::string(DECODE_DIMMS) + " -c -x '" + path + "'"));
    const std::regex field("^(\\S.*?)  +(\\S.*)$");
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, field)) {
            last = m[1];
            fields[last] = Trimmed(m[2]);
        } else if (Trimmed(line).rfind("(found", 0) == 0 && !last.empty()) {
            fields[last] += " " + Trimmed(line);  // a bad CRC's found and calculated values
        }
    }
    return fields;
}

// decode-dimms words a checksum as OK (0xHELD) or Bad (found 0xHELD, calculated 0xEXPECTED).
std::string ToolChecksum(const TDumpField& f)
{
    char text[80];
    const int digits = 2 * f.Ranges.front().Count;
    if (f.Held == f.Expected)
        std::snprintf(text, sizeof text, "OK (0x%0*X)", digits, f.Held);
    else
        std::snprintf(text, sizeof text, "Bad (found 0x%0*X, calculated 0x%0*X)", digits, f.Held, digits, f.Expected);
    return text;
}

// A maker's name as the tool gives it: ours adds the bank and code.
std::string MakerName(const std::string& value)
{
    return value.substr(0, value.find(" (bank"));
}

std::string ToolMakerName(const std::string& value)
{
    return value.substr(0, value.find(" (former"));
}

// Our field names and decode-dimms' labels for them, per memory type.
struct Label {
    const char* ours;
    const char* tool;
};
const std::vector<Label> Ddr4Labels = {
    {"Fundamental Memory type", "Fundamental Memory type"}, {"SPD Revision", "SPD Revision"},
    {"Module Type", "Module Type"}, {"Maximum module speed", "Maximum module speed"}, {"Size", "Size"},
    {"SDRAM Device Width", "SDRAM Device Width"}, {"Ranks", "Ranks"}, {"Primary Bus Width", "Primary Bus Width"},
    {"CL-tRCD-tRP-tRAS", "AA-RCD-RP-RAS (cycles)"}, {"Supported CAS Latencies", "Supported CAS Latencies"},
    {"tCKmin", "Minimum Cycle Time (tCKmin)"}, {"tAA", "Minimum CAS Latency Time (tAA)"},
    {"tRCD", "Minimum RAS to CAS Delay (tRCD)"}, {"tRP", "Minimum Row Precharge Delay (tRP)"},
    {"tRAS", "Minimum Active to Precharge Delay (tRAS)"}, {"Package", "Package Type"},
    {"Manufacturing Date", "Manufacturing Date"}, {"Assembly Serial Number", "Assembly Serial Number"},
    {"Part Number", "Part Number"}};
const std::vector<Label> Ddr3Labels = {
    {"Fundamental Memory type", "Fundamental Memory type"}, {"SPD Revision", "SPD Revision"},
    {"Module Type", "Module Type"}, {"Maximum module speed", "Maximum module speed"}, {"Size", "Size"},
    {"SDRAM Device Width", "SDRAM Device Width"}, {"Ranks", "Ranks"}, {"Primary Bus Width", "Primary Bus Width"},
    {"CL-tRCD-tRP-tRAS", "tCL-tRCD-tRP-tRAS"}, {"Supported CAS Latencies", "Supported CAS Latencies (tCL)"},
    {"tCKmin", "Minimum Cycle Time (tCK)"}, {"tAA", "Minimum CAS Latency Time (tAA)"},
    {"tRCD", "Minimum RAS# to CAS# Delay (tRCD)"}, {"tRP", "Minimum Row Precharge Delay (tRP)"},
    {"tRAS", "Minimum Active to Precharge Delay (tRAS)"},
    {"Manufacturing Date", "Manufacturing Date"}, {"Assembly Serial Number", "Assembly Serial Number"},
    {"Part Number", "Part Number"}};
const std::vector<Label> SumLabels = {{"Fundamental Memory type", "Fundamental Memory type"}, {"Size", "Size"}};

// Every field both give agrees; the labels named must all be given by both.
void CheckAgainstDecodeDimms(const Bytes& spd, const std::vector<Label>& labels)
{
    const std::map<std::string, std::string> tool = DecodeDimms(spd);
    const std::optional<TDumpFields> ours = DecodeFields(spd);
    REQUIRE(ours);
    REQUIRE_FALSE(ours->ByteSwapped);
    for (const Label& l : labels) {
        INFO(std::string(l.ours));
        const auto it = tool.find(l.tool);
        REQUIRE(it != tool.end());
        CHECK(Value(*ours, l.ours) == it->second);
    }
    for (const char* maker : {"Module Manufacturer", "DRAM Manufacturer"}) {
        const auto it = tool.find(maker);
        if (it != tool.end() && it->second != "Undefined")
            CHECK(MakerName(Value(*ours, maker)) == ToolMakerName(it->second));
    }
    int checksums = 0;
    for (const TDumpField& f : ours->Fields) {
        if (!f.Checksum)
            continue;
        ++checksums;
        const std::string label = "EEPROM " + f.Name;
        INFO(label);
        const auto it = tool.find(label);
        REQUIRE(it != tool.end());
        CHECK(ToolChecksum(f) == it->second);
    }
    CHECK(checksums > 0);
}

void SetCrcs(Bytes& d)
{
    if (d[2] == 0x0C) {
        ref::Put16(d, 126, ref::Crc16(d, 0, 125));
        ref::Put16(d, 254, ref::Crc16(d, 128, 253));
    } else if (d[2] == 0x0B) {
        ref::Put16(d, 126, ref::Crc16(d, 0, ref::Ddr3Last(d)));
    } else {
        d[63] = ref::Sum(d, 0, 62);
    }
}

void Put(Bytes& d, size_t at, const Bytes& bytes)
{
    std::copy(bytes.begin(), bytes.end(), d.begin() + long(at));
}

void PutText(Bytes& d, size_t at, const std::string& text)
{
    std::copy(text.begin(), text.end(), d.begin() + long(at));
}

// A DDR4 UDIMM as JEDEC 21-C 4.1.2.L-4 lays it out: 8 Gb x8 chips, one rank, 64 bits and
// ECC; tCKmin 7 x 125 ps with a fine correction of -42 ps, 833 ps: DDR4-2400 17-17-17-39.
Bytes Ddr4_2400()
{
    Bytes d(512, 0x00);
    Put(d, 0, {0x23, 0x11, 0x0C, 0x02, 0x45, 0x21, 0x00, 0x08, 0x00, 0x60, 0x00, 0x03, 0x01, 0x0B, 0x80, 0x00, 0x00,
               0x00, 0x07, 0x0D, 0xF8, 0x0F, 0x00, 0x00, 0x6E, 0x6E, 0x6E, 0x11, 0x00, 0x6E});
    d[125] = 0xD6;  // -42
    Put(d, 320, {0x01, 0x98, 0x00, 0x17, 0x23, 0x12, 0x34, 0x56, 0x78});  // Kingston, 2017 week 23
    PutText(d, 329, "KHX2400C15/8G       ");
    Put(d, 350, {0x80, 0xAD});  // SK Hynix chips
    SetCrcs(d);
    return d;
}

// DDR4-2133 15-15-15-36, every time given as a coarse value and a negative fine one: tCK
// 1000 - 62 = 938 ps, tAA = tRCD = tRP 14125 - 62 = 14.063 ns, tRAS 264 x 125 ps = 33 ns.
// Samsung, 16 Gb x4 chips, two ranks, an RDIMM.
Bytes Ddr4_2133()
{
    Bytes d(512, 0x00);
    Put(d, 0, {0x23, 0x10, 0x0C, 0x01, 0x86, 0x29, 0x00, 0x08, 0x00, 0x60, 0x00, 0x03, 0x08, 0x0B, 0x80, 0x00, 0x00,
               0x00, 0x08, 0x0D, 0xFC, 0x03, 0x00, 0x00, 0x71, 0x71, 0x71, 0x11, 0x08, 0x79});
    Put(d, 120, {0x00, 0xC2, 0xC2, 0xC2, 0x00, 0xC2});
    Put(d, 320, {0x80, 0xCE, 0x01, 0x16, 0x41, 0x0A, 0xBC, 0xDE, 0xF0});
    PutText(d, 329, "M393A4K40BB0-CPB    ");
    Put(d, 350, {0x80, 0xCE});
    SetCrcs(d);
    return d;
}

// DDR3-1600 11-11-11-28: 4 Gb x8 chips, one rank, tCK 10 x 125 ps; Samsung; CRC over 0-116.
Bytes Ddr3_1600()
{
    Bytes d(256, 0x00);
    Put(d, 0, {0x92, 0x13, 0x0B, 0x02, 0x04, 0x19, 0x02, 0x01, 0x03, 0x11, 0x01, 0x08, 0x0A, 0x00, 0xFE, 0x00, 0x69,
               0x78, 0x69, 0x30, 0x69, 0x11, 0x18, 0x81});
    Put(d, 117, {0x80, 0xCE, 0x01, 0x13, 0x07, 0x01, 0x02, 0x03, 0x04});
    PutText(d, 128, "M378B5173QH0-CK0  ");
    Put(d, 148, {0x80, 0xCE});
    SetCrcs(d);
    return d;
}

// DDR3-1866 13-13-13-32, whose tCK of 9 x 125 - 54 = 1071 ps is meant as 7.5/7 ns, and
// tAA = tRCD = tRP 13875 + 10 ps; a module of Kingston's with two ranks of 4 Gb x8 chips
// and ECC.
Bytes Ddr3_1866()
{
    Bytes d(256, 0x00);
    Put(d, 0, {0x92, 0x13, 0x0B, 0x02, 0x04, 0x21, 0x02, 0x09, 0x0B, 0x11, 0x01, 0x08, 0x09, 0x00, 0xFC, 0x01, 0x6F,
               0x78, 0x6F, 0x28, 0x6F, 0x11, 0x10, 0x30});
    Put(d, 34, {0xCA, 0x0A, 0x0A, 0x0A});
    Put(d, 117, {0x01, 0x98, 0x00, 0x15, 0x30, 0xA1, 0xB2, 0xC3, 0xD4});
    PutText(d, 128, "KVR18E13D8/8      ");
    SetCrcs(d);
    return d;
}

// A PC133 SDRAM module: 12 rows, 10 columns, one rank of four banks: 128 MB.
Bytes Sdram()
{
    Bytes d(256, 0xFF);
    Put(d, 0, {0x80, 0x08, 0x04, 0x0C, 0x0A, 0x01, 0x40, 0x00, 0x01, 0x75, 0x54, 0x00, 0x80, 0x08, 0x00, 0x01, 0x8F,
               0x04, 0x04, 0x01, 0x01, 0x00, 0x0E});
    std::fill(d.begin() + 23, d.begin() + 63, 0x00);
    SetCrcs(d);
    return d;
}

// A DDR2 module: 14 rows, 10 columns, two ranks of eight banks: 2048 MB.
Bytes Ddr2()
{
    Bytes d(256, 0xFF);
    Put(d, 0, {0x80, 0x08, 0x08, 0x0E, 0x0A, 0x61, 0x40, 0x00, 0x05, 0x25, 0x40, 0x00, 0x82, 0x08, 0x00, 0x00, 0x0C,
               0x08, 0x38, 0x01, 0x02, 0x00, 0x07, 0x30, 0x45, 0x3D, 0x50, 0x3C, 0x1E, 0x3C, 0x2D, 0x01});
    std::fill(d.begin() + 32, d.begin() + 63, 0x00);
    SetCrcs(d);
    return d;
}

}  // namespace

TEST_CASE("SPD fields agree with decode-dimms, a wrong checksum included")
{
    struct Case {
        const char* name;
        Bytes spd;
        const std::vector<Label>* labels;
    };
    Bytes badCrc = Ddr4_2400();
    badCrc[5] ^= 0x01;  // a byte under the first CRC, the CRC left as it was
    Bytes badSum = Sdram();
    badSum[63] ^= 0x5A;
    const Case cases[] = {
        {"DDR4-2400", Ddr4_2400(), &Ddr4Labels},   {"DDR4-2133 RDIMM", Ddr4_2133(), &Ddr4Labels},
        {"DDR4, CRC wrong", badCrc, &Ddr4Labels},  {"DDR3-1600", Ddr3_1600(), &Ddr3Labels},
        {"DDR3-1866", Ddr3_1866(), &Ddr3Labels},   {"SDRAM", Sdram(), &SumLabels},
        {"SDRAM, sum wrong", badSum, &SumLabels}, {"DDR2", Ddr2(), &SumLabels},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        CheckAgainstDecodeDimms(c.spd, *c.labels);
    }
}

// The signed fine corrections: read unsigned, or left unrounded, they give another module.
TEST_CASE("SPD timings keep their fine corrections' signs")
{
    struct Case {
        const char* name;
        Bytes spd;
        const char* speed;
        const char* tck;
        const char* cycles;
    };
    const Case cases[] = {
        {"DDR4-2400", Ddr4_2400(), "2400 MT/s (PC4-19200)", "0.833 ns", "17-17-17-39"},
        {"DDR4-2133", Ddr4_2133(), "2133 MT/s (PC4-17000)", "0.938 ns", "15-15-15-36"},
        {"DDR3-1866", Ddr3_1866(), "1866 MT/s (PC3-14900)", "1.071 ns", "13-13-13-32"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        const std::optional<TDumpFields> fields = DecodeFields(c.spd);
        REQUIRE(fields);
        CHECK(Value(*fields, "Maximum module speed") == c.speed);
        CHECK(Value(*fields, "tCKmin") == c.tck);
        CHECK(Value(*fields, "CL-tRCD-tRP-tRAS") == c.cycles);
    }
    const std::optional<TDumpFields> ddr4 = DecodeFields(Ddr4_2133());
    REQUIRE(ddr4);
    CHECK(Value(*ddr4, "Size") == "65536 MB");
    CHECK(Value(*ddr4, "Part Number") == "M393A4K40BB0-CPB");
    CHECK(Value(*ddr4, "Module Manufacturer") == "Samsung (bank 1, 0xCE)");
    // The speed is read from byte 18 and its correction in byte 125.
    const TDumpField* speed = Find(*ddr4, "Maximum module speed");
    REQUIRE(speed);
    REQUIRE(speed->Ranges.size() == 2);
    CHECK(speed->Ranges[0].First == 18);
    CHECK(speed->Ranges[1].First == 125);
}

TEST_CASE("A wrong SPD checksum is decoded, its field holding what is held and what is expected")
{
    Bytes spd = Ddr4_2400();
    const uint16_t right = ref::Get16(spd, 254);
    spd[200] ^= 0xFF;
    const uint16_t expected = ref::Crc16(spd, 128, 253);
    const std::optional<TDumpFields> fields = DecodeFields(spd);
    REQUIRE(fields);
    CHECK(Value(*fields, "Part Number") == "KHX2400C15/8G");
    const TDumpField* crc = Find(*fields, "CRC of bytes 128-253");
    REQUIRE(crc);
    CHECK(crc->Checksum);
    CHECK_FALSE(crc->Right());
    CHECK(crc->Held == right);
    CHECK(crc->Expected == expected);
    CHECK(crc->Ranges.front().First == 254);
    CHECK(crc->Ranges.front().Count == 2);
    const TDumpField* first = Find(*fields, "CRC of bytes 0-125");
    REQUIRE(first);
    CHECK(first->Right());
}

// ---- EDID and edid-decode ----

namespace {

Bytes Descriptor(uint8_t tag, const std::string& text)
{
    Bytes d = {0, 0, 0, tag, 0};
    for (char c : text)
        d.push_back(uint8_t(c));
    if (d.size() < 18)
        d.push_back(0x0A);
    d.resize(18, 0x20);
    return d;
}

// A detailed timing: active and blanking pixels and lines, sync, pixel clock in 10 kHz.
Bytes Timing(unsigned clock, unsigned ha, unsigned hb, unsigned va, unsigned vb)
{
    return {uint8_t(clock), uint8_t(clock >> 8), uint8_t(ha), uint8_t(hb), uint8_t((ha >> 8) << 4 | hb >> 8),
            uint8_t(va), uint8_t(vb), uint8_t((va >> 8) << 4 | vb >> 8), 88, 44, 0x45, 0x00, 0x13, 0x2B, 0x21, 0x00,
            0x00, 0x1E};
}

// A 1.4 base block as VESA E-EDID lays it out: DEL 0xA0C4, 1920x1080 at 60 Hz, a serial
// number, range limits and a name; then, when asked, a CTA-861 block with two video modes
// and an HDMI vendor block at physical address 1.0.0.0.
Bytes Monitor(bool cta, const std::string& name = "DELL U2415")
{
    Bytes e(cta ? 256 : 128, 0x00);
    Put(e, 0, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0xAC, 0xC4, 0xA0, 0x32, 0x30, 0x38, 0x4C, 0x0A,
               0x19, 0x01, 0x04, 0xA5, 0x35, 0x1E, 0x78, 0x3A, 0xE2, 0x45, 0xA8, 0x55, 0x4D, 0xA3, 0x26, 0x0B, 0x50,
               0x54, 0xA5, 0x4B, 0x00});
    std::fill(e.begin() + 38, e.begin() + 54, 0x01);
    Put(e, 54, Timing(14850, 1920, 280, 1080, 45));
    Put(e, 72, Descriptor(0xFF, "7MT0154H0A2L"));
    Put(e, 90, {0, 0, 0, 0xFD, 0, 56, 76, 30, 83, 17, 0, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
    Put(e, 108, Descriptor(0xFC, name));
    e[126] = cta ? 1 : 0;
    e[127] = ref::EdidByte(e, 0);
    if (cta) {
        Put(e, 128, {0x02, 0x03, 0x0E, 0x00, 0x43, 0x90, 0x04, 0x03, 0x65, 0x03, 0x0C, 0x00, 0x10, 0x00});
        e[255] = ref::EdidByte(e, 1);
    }
    return e;
}

// edid-decode's "Key: value" lines, in the order it prints them.
using ToolLines = std::vector<std::pair<std::string, std::string>>;
ToolLines EdidDecode(const Bytes& edid)
{
    Folder folder;
    WriteBinary(folder / "edid.bin", edid);
    ToolLines fields;
    std::istringstream lines(Output(std::string(EDID_DECODE) + " '" + folder / "edid.bin" + "'"));
    const std::regex field("^\\s*([^:]+?):\\s+(.*)$");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, field))
            fields.emplace_back(m[1], Trimmed(m[2]));
    }
    return fields;
}

std::vector<std::string> All(const ToolLines& fields, const std::string& key)
{
    std::vector<std::string> values;
    for (const auto& [k, v] : fields)
        if (k == key)
            values.push_back(v);
    return values;
}

std::string One(const ToolLines& fields, const std::string& key)
{
    const std::vector<std::string> values = All(fields, key);
    REQUIRE_MESSAGE(values.size() == 1, key);
    return values.front();
}

std::string Unquoted(const std::string& s)
{
    return s.size() >= 2 && s.front() == '\'' ? s.substr(1, s.size() - 2) : s;
}

// edid-decode's timing line, "1920x1080   60.000000 Hz  16:9  67.500 kHz  148.500000 MHz ...",
// in our words: "1920x1080 60.000 Hz, 148.500 MHz".
std::string ToolTiming(const std::string& line)
{
    std::smatch m;
    const std::regex timing("^(\\d+x\\d+i?)\\s+([0-9.]+) Hz.*?([0-9.]+) MHz.*$");
    REQUIRE_MESSAGE(std::regex_match(line, m, timing), line);
    char text[80];
    std::snprintf(text, sizeof text, "%s %.3f Hz, %.3f MHz", m[1].str().c_str(), std::stod(m[2]), std::stod(m[3]));
    return text;
}

// edid-decode's checksum, "0x7a", or with a wrong one "0x7b (should be 0x7a)".
std::string EdidToolChecksum(const TDumpField& f)
{
    char text[80];
    std::snprintf(text, sizeof text, f.Right() ? "0x%02x" : "0x%02x (should be 0x%02x)", f.Held, f.Expected);
    return text;
}

void CheckAgainstEdidDecode(const Bytes& edid)
{
    const ToolLines tool = EdidDecode(edid);
    const std::optional<TDumpFields> ours = DecodeFields(edid);
    REQUIRE(ours);
    REQUIRE(ours->Kind == TFieldsKind::Edid);
    if (!All(tool, "Model year").empty())
        CHECK(Value(*ours, "Made in") == "model year " + One(tool, "Model year"));
    else
        CHECK(Value(*ours, "Made in") == One(tool, "Made in"));
    for (const char* key : {"Manufacturer", "Model", "Serial Number", "EDID Structure Version & Revision",
                            "Maximum image size", "Gamma"}) {
        INFO(std::string(key));
        CHECK(Value(*ours, key) == One(tool, key));
    }
    // A descriptor the block lacks, both lack.
    for (const char* key : {"Display Product Name", "Display Product Serial Number"}) {
        INFO(std::string(key));
        const std::vector<std::string> values = All(tool, key);
        if (values.empty())
            CHECK_FALSE(Find(*ours, key));
        else
            CHECK(Value(*ours, key) == Unquoted(values.front()));
    }
    // Without extensions it says nothing of them.
    const std::vector<std::string> extensions = All(tool, "Extension blocks");
    CHECK(Value(*ours, "Extension blocks") == (extensions.empty() ? "0" : extensions.front()));
    CHECK(Value(*ours, "Display Range Limits") == One(tool, "Monitor ranges (GTF)"));
    CHECK(Value(*ours, "Preferred timing") == ToolTiming(One(tool, "DTD 1")));
    // One "Checksum:" line per block, in block order.
    const std::vector<std::string> sums = All(tool, "Checksum");
    std::vector<std::string> ourSums;
    for (const TDumpField& f : ours->Fields)
        if (f.Checksum)
            ourSums.push_back(EdidToolChecksum(f));
    CHECK(ourSums == sums);
    if (edid.size() >= 256 && edid[128] == 0x02) {
        CHECK(Value(*ours, "Block 1 Source physical address") == One(tool, "Source physical address"));
        std::string vics;
        const std::regex vic("^VIC\\s+(\\d+)$");
        for (const auto& [key, value] : tool) {
            std::smatch m;
            if (std::regex_match(key, m, vic))
                vics += (vics.empty() ? "" : ", ") + m[1].str() +
                        (value.find("(native)") != std::string::npos ? " (native)" : "");
        }
        CHECK(Value(*ours, "Block 1 VICs") == vics);
    }
}

}  // namespace

TEST_CASE("EDID fields agree with edid-decode, a wrong checksum included")
{
    Bytes badBase = Monitor(true);
    badBase[127] ^= 0x01;
    Bytes badCta = Monitor(true);
    badCta[200] = 0x33;  // inside the extension, its checksum not set again
    Bytes edid13 = Monitor(false, "HP LP2475w");
    edid13[19] = 3;
    edid13[16] = 0xFF;  // a model year
    edid13[127] = ref::EdidByte(edid13, 0);
    const std::pair<const char*, Bytes> cases[] = {
        {"base block alone", Monitor(false)}, {"with a CTA-861 block", Monitor(true)}, {"base checksum wrong", badBase},
        {"CTA checksum wrong", badCta},        {"1.3, model year", edid13},
    };
    for (const auto& c : cases) {
        const Bytes& edid = c.second;
        INFO(std::string(c.first));
        CheckAgainstEdidDecode(edid);
    }
}

// Real monitors' EDIDs as a public collection keeps them, in hex text (tests/data/edid,
// SOURCES.md there names where each comes from).
TEST_CASE("Real EDIDs agree with edid-decode")
{
    for (const char* name : {"dell-d1918h.hex", "aoc-1619w.hex"}) {
        INFO(std::string(name));
        std::ifstream in(std::string(EDID_DATA) + "/" + name);
        REQUIRE(in);
        Bytes edid;
        for (std::string byte; in >> byte;)
            edid.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
        REQUIRE(edid.size() % 128 == 0);
        CheckAgainstEdidDecode(edid);
    }
}

// ---- USB bridge, against the layout its maker publishes ----

namespace {

// A dual-channel bridge's 93C56: vendor 0403, product 6010, release 0500, bus-powered at
// 90 mA with remote wake-up; the maker's and product's strings where bytes 14-17 point,
// no serial string.
Bytes Bridge93c56()
{
    Bytes d(256, 0x00);
    Put(d, 0, {0x01, 0x01, 0x03, 0x04, 0x10, 0x60, 0x00, 0x05, 0xA0, 0x2D, 0x08, 0x00, 0x00, 0x00, 0x96, 0x0A, 0xA0,
               0x16, 0x00, 0x00, 0x56, 0x00});
    size_t at = 0x96;
    for (const std::string name : {"FTDI", "Dual RS232"}) {
        d[at++] = uint8_t(2 + 2 * name.size());
        d[at++] = 0x03;
        for (char c : name) {
            d[at++] = uint8_t(c);
            d[at++] = 0x00;
        }
    }
    ref::Put16(d, 254, ref::BridgeSum(d));
    return d;
}

}  // namespace

TEST_CASE("A USB bridge's identity, power, strings and checksum")
{
    Bytes d = Bridge93c56();
    const std::optional<TDumpFields> fields = DecodeFields(d);
    REQUIRE(fields);
    CHECK(fields->Kind == TFieldsKind::UsbBridge);
    const std::pair<const char*, const char*> expected[] = {
        {"Vendor ID", "0x0403"},   {"Product ID", "0x6010"},    {"Release", "0x0500"},
        {"Power source", "Bus-powered, remote wake-up"},      {"Maximum power", "90 mA"},
        {"Manufacturer", "FTDI"}, {"Product", "Dual RS232"}, {"Serial Number", "(none)"}};
    for (const auto& e : expected) {
        const char* name = e.first;
        const char* value = e.second;
        INFO(std::string(name));
        CHECK(Value(*fields, name) == value);
    }
    const TDumpField* product = Find(*fields, "Product");
    REQUIRE(product);
    CHECK(product->Ranges.front().First == 0xA0);
    CHECK(product->Ranges.front().Count == 0x16);
    CHECK(Find(*fields, "Checksum")->Right());
    // A pointer to something that is no string descriptor says so; the checksum follows.
    d[0x0E] = 0x20;
    ref::Put16(d, 254, ref::BridgeSum(d) ^ 0x1111);
    const std::optional<TDumpFields> broken = DecodeFields(d);
    REQUIRE(broken);
    CHECK(Value(*broken, "Manufacturer") == "(not a string)");
    const TDumpField* sum = Find(*broken, "Checksum");
    CHECK_FALSE(sum->Right());
    CHECK(sum->Expected == ref::BridgeSum(d));
    CHECK(sum->Held == (ref::BridgeSum(d) ^ 0x1111));
}

// ---- Flash descriptor and ifdtool ----

namespace {

void Put32(Bytes& d, size_t at, uint32_t v)
{
    Put(d, at, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

uint32_t Flreg(uint32_t base, uint32_t limit)
{
    return (limit >> 12) << 16 | base >> 12;
}

// An image as Intel's SPI programming guide lays it out: the signature at 0x10, FLMAP0
// putting the regions at 0x40, and five region registers: descriptor, BIOS, ME, GbE and an
// unused platform data region.
Bytes FlashImage(size_t size)
{
    Bytes d(size, 0xFF);
    Put32(d, 0x10, 0x0FF0A55A);
    Put32(d, 0x14, 0x04040003);
    Put32(d, 0x18, 0x58100208);
    Put32(d, 0x1C, 0x00310330);
    const uint32_t top = uint32_t(size) - 1;
    Put32(d, 0x40, Flreg(0, 0xFFF));
    Put32(d, 0x44, Flreg(uint32_t(size / 2), top));
    Put32(d, 0x48, Flreg(0x3000, uint32_t(size / 2) - 1));
    Put32(d, 0x4C, Flreg(0x1000, 0x2FFF));
    Put32(d, 0x50, 0x00007FFF);
    return d;
}

}  // namespace

TEST_CASE("Flash regions agree with ifdtool -d")
{
    for (size_t size : {size_t(1) << 20, size_t(16) << 20}) {
        INFO(size);
        const Bytes image = FlashImage(size);
        Folder folder;
        WriteBinary(folder / "flash.bin", image);
        // "  Flash Region 1 (BIOS): 00080000 - 000fffff" and "... (unused)".
        std::map<std::string, std::string> tool;
        std::istringstream lines(Output(std::string(IFDTOOL) + " -d '" + folder / "flash.bin" + "'"));
        const std::regex region("^\\s*(Flash Region \\d+ \\([^)]*\\)): ([0-9a-f]+ - [0-9a-f]+)\\s*(\\(unused\\))?\\s*$");
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_match(line, m, region))
                tool[m[1]] = m[3].matched ? "unused" : m[2].str();
        }
        REQUIRE(tool.size() >= 5);
        const std::optional<TDumpFields> ours = DecodeFields(image);
        REQUIRE(ours);
        CHECK(ours->Kind == TFieldsKind::FlashDescriptor);
        for (const auto& t : tool) {
            const std::string& name = t.first;
            const std::string& value = t.second;
            INFO(name);
            CHECK(Value(*ours, name) == value);
        }
        const std::vector<TFlashRegion> regions = FlashRegions(image);
        REQUIRE(regions.size() == 4);
        CHECK(regions[1].Name == "BIOS");
        CHECK(regions[1].Base == size / 2);
        CHECK(regions[1].Limit == size - 1);
    }
}

// ---- Recognition ----

namespace {

Bytes Swapped(Bytes d)
{
    for (size_t i = 0; i + 1 < d.size(); i += 2)
        std::swap(d[i], d[i + 1]);
    return d;
}

}  // namespace

TEST_CASE("A look-alike is not decoded, and a byte-swapped dump is named, not decoded")
{
    Bytes shortEdid = Monitor(false);
    shortEdid.resize(100);
    Bytes ddr4InDdr3Size = Ddr4_2400();
    ddr4InDdr3Size.resize(256);
    Bytes smallFlash = FlashImage(1 << 20);
    smallFlash.resize(512 * 1024);
    Bytes movedDescriptor = FlashImage(1 << 20);
    Put32(movedDescriptor, 0x40, Flreg(0x1000, 0x1FFF));
    Bytes bridgeNoPower = Bridge93c56();
    bridgeNoPower[8] = 0x00;  // bit 7 of the attributes, which USB requires, clear
    const std::pair<const char*, Bytes> lookAlikes[] = {
        {"EDID header in 100 bytes", shortEdid},
        {"DDR4 type byte in 256 bytes", ddr4InDdr3Size},
        {"flash signature in 512 KiB", smallFlash},
        {"descriptor region not at 0", movedDescriptor},
        {"bridge with bad attributes", bridgeNoPower},
        {"erased chip", Bytes(512, 0xFF)},
    };
    for (const auto& l : lookAlikes) {
        const Bytes& data = l.second;
        INFO(std::string(l.first));
        CHECK_FALSE(DecodeFields(data));
    }
    const std::pair<Bytes, TFieldsKind> swapped[] = {
        {Swapped(Monitor(true)), TFieldsKind::Edid},
        {Swapped(Ddr4_2400()), TFieldsKind::SpdDdr4},
        {Swapped(Bridge93c56()), TFieldsKind::UsbBridge},
    };
    for (const auto& [data, kind] : swapped) {
        const std::optional<TDumpFields> fields = DecodeFields(data);
        REQUIRE(fields);
        CHECK(fields->ByteSwapped);
        CHECK(fields->Kind == kind);
        CHECK(fields->Fields.empty());
    }
}

TEST_CASE("The fields whose values differ between two dumps")
{
    Bytes good = Ddr4_2400();
    Bytes bad = good;
    PutText(bad, 329, "KHX2400C14/8G");
    bad[18] = 0x08;  // tCK 1000 - 42 ps: another speed, under the first CRC, left as it was
    const std::optional<TDumpFields> left = DecodeFields(good);
    const std::optional<TDumpFields> right = DecodeFields(bad);
    REQUIRE(left);
    REQUIRE(right);
    const std::vector<std::string> expected = {"Maximum module speed", "tCKmin", "CL-tRCD-tRP-tRAS", "CRC of bytes 0-125",
                                               "Part Number"};
    CHECK(DifferingFieldNames(&*left, &*right) == expected);
    CHECK(DifferingFieldNames(&*left, &*left).empty());
    // Against nothing, every field of the one side differs.
    CHECK(DifferingFieldNames(&*left, nullptr).size() == left->Fields.size());
}
