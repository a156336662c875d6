// The checksum rules against the tests' own reading of them (ChecksumReference.h): which
// dumps are recognised, the verdict on each checksum, the fix, and the fix as one undo step.

#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "../ChecksumReference.h"
#include "Checksums.h"
#include "HexDigits.h"

namespace {

using ref::Bytes;

// Only the characters are copied, with no terminating zero, so "123456789" becomes nine bytes with
// indexes 0 to 8.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The caller owns the slot. It holds the dump as the editor sees it, so a test can ask for a step
// with ChecksumFixStep and then apply, undo and redo it.
std::unique_ptr<TDumpSlot> SlotOf(const Bytes& data)
{
    return std::make_unique<TDumpSlot>(data);
}

// Where a rule keeps its checksums, as the tests read the rules: first byte and width.
struct Stored {
    // Offset of the checksum in the dump. For a two-byte checksum it is the low byte's offset, the
    // high byte following.
    int first;
    // 1 for the EDID and SPD sums, 2 for the CRCs and the bridge's word. HeldAt chooses how to
    // read the stored value by it.
    int width;
    // Number of the part the checksum belongs to: the 128-byte block of an EDID, the half of a
    // DDR4 SPD, and 0 where a dump has one checksum.
    int block;
};

// A dump whose checksums are right, with what CheckChecksums must report about it. Tests damage a
// copy of data and keep the rest as the expected answer.
struct Fixture {
    // Names the subcase too. doctest tells subcases on one source line apart by name, so two
    // fixtures sharing a name would be taken for one.
    const char* name;
    Bytes data;
    TChecksumRuleId rule;
    // In the order of the verdict's Fields, because the tests pair the two lists by index.
    std::vector<Stored> fields;
    // Byte 2 of an SPD dump, and 0 for the EDID and bridge rules.
    uint8_t memoryType;
    // For an EDID, one more than the extension count, whether or not the dump holds that many
    // blocks: 256 bytes announcing three extensions give 4 here but only two fields. Other rules
    // leave it 0.
    int blocksAnnounced;
};

// Real-looking dumps, their headers as modules and bridges carry them, the rest filler.
Bytes WithHead(Bytes data, const Bytes& head)
{
    // The head overwrites the start and does not lengthen the dump, so data must be at least as
    // long as head.
    std::copy(head.begin(), head.end(), data.begin());
    return data;
}

// A PC133 SDRAM module's SPD, as read from its 24C02.
Bytes PcSdram()
{
    Bytes data = WithHead(ref::Filler(256, 21), {0x80, 0x08, 0x04, 0x0C, 0x0A, 0x01, 0x40, 0x00, 0x01, 0x75, 0x54, 0x00,
                                                 0x80, 0x08, 0x00, 0x01, 0x8F, 0x04, 0x04, 0x01, 0x01, 0x00, 0x0E});
    // These bytes lie outside the sum, which stops at byte 62, so filling them does not disturb
    // it.
    std::fill(data.begin() + 128, data.end(), 0xFF);
    // Computed once the header is in place, since bytes 0 to 62 include it. Byte 63 is not part of
    // its own sum.
    data[63] = ref::Sum(data, 0, 62);
    return data;
}

// A DDR3-1333 module's SPD: 176 of 256 bytes used, CRC over 0-116.
Bytes PcDdr3()
{
    Bytes data = WithHead(ref::Filler(256, 22), {0x92, 0x11, 0x0B, 0x02, 0x03, 0x19, 0x00, 0x09, 0x03, 0x52, 0x01, 0x08,
                                                 0x0C, 0x00, 0x7E, 0x00, 0x69, 0x78, 0x69, 0x30, 0x69, 0x11});
    // Byte 0 is 0x92, with bit 7 set, hence the short cover ending at 116. A header with that bit
    // clear would need the CRC taken to 125.
    ref::Put16(data, 126, ref::Crc16(data, 0, 116));
    return data;
}

// A DDR4-2400 module's SPD: 384 of 512 bytes used.
Bytes PcDdr4()
{
    Bytes data = WithHead(ref::Filler(512, 23), {0x23, 0x11, 0x0C, 0x02, 0x45, 0x21, 0x00, 0x08, 0x00, 0x60, 0x00, 0x03,
                                                 0x01, 0x0B, 0x80, 0x00, 0x00, 0x00, 0x07, 0x0D, 0xF8, 0x0F});
    // Each half of 128 bytes carries its own CRC in its last two bytes: 126 covers 0 to 125, 254
    // covers 128 to 253. Neither covers the other, so the order of these two lines is free.
    ref::Put16(data, 126, ref::Crc16(data, 0, 125));
    ref::Put16(data, 254, ref::Crc16(data, 128, 253));
    return data;
}

// A dual-channel bridge's 93C56: vendor 0403, product 6010, release 0500, bus-powered at
// 90 mA, where its strings lie and how long they are, the chip type, then the strings;
// words low byte first.
Bytes Ft93c56()
{
    Bytes data(256, 0x00);
    // Bytes 14 to 17 must agree with the strings written below: the first at 0x96 with length
    // 0x0A, the second at 0xA0 with length 0x16. Changing a name means changing these too.
    const Bytes head = {0x01, 0x01, 0x03, 0x04, 0x10, 0x60, 0x00, 0x05, 0x80, 0x2D, 0x08, 0x00,
                        0x00, 0x00, 0x96, 0x0A, 0xA0, 0x16, 0x00, 0x00, 0x56, 0x00};
    std::copy(head.begin(), head.end(), data.begin());
    // The maker's and the product's names as USB string descriptors: length, type 3, UTF-16LE.
    size_t at = 0x96;
    // Descriptors are laid end to end. The first takes 10 bytes from 0x96, so the second starts at
    // 0xA0 and ends before 0xB6, well short of the checksum at 254.
    for (const std::string name : {"FTDI", "Dual RS232"}) {
        // The length counts itself and the type byte as well as two bytes a character: four
        // characters give 10, ten give 22.
        data[at++] = uint8_t(2 + 2 * name.size());
        data[at++] = 0x03;
        for (char c : name) {
            data[at++] = uint8_t(c);
            data[at++] = 0x00;
        }
    }
    // Last, because the checksum depends on the header and the strings. It fills the final word of
    // the 256 bytes.
    ref::Put16(data, 254, ref::BridgeSum(data));
    return data;
}

// The dump with the given bytes set, its checksum then set right again as far as the
// reference takes it for its kind.
Bytes Resummed(Bytes data, std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    // The changes go in before any checksum is worked out, as they may alter the type in byte 2
    // or, for DDR3, the cover chosen by byte 0.
    for (const auto& b : bytes)
        data[b.first] = b.second;
    // The kind is read from byte 2 after the changes. For DDR4 only the first half's CRC is
    // redone, which suffices while the changed bytes lie below 126.
    if (data[2] == 0x04 || data[2] == 0x07 || data[2] == 0x08)
        data[63] = ref::Sum(data, 0, 62);
    else if (data[2] == 0x0B)
        ref::Put16(data, 126, ref::Crc16(data, 0, ref::Ddr3Last(data)));
    else if (data[2] == 0x0C)
        ref::Put16(data, 126, ref::Crc16(data, 0, 125));
    else
        ref::Put16(data, data.size() - 2, ref::BridgeSum(data));
    return data;
}

// Every byte pair exchanged, as dd conv=swab leaves it.
Bytes Swapped(Bytes data)
{
    // Writing the bound as i + 1 keeps an empty dump from wrapping below zero and leaves an odd
    // last byte where it is. Swapping twice gives the dump back.
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        std::swap(data[i], data[i + 1]);
    return data;
}

// The shared table of sound dumps, walked by several tests below. Some subtract 20 from a field's
// offset to reach a covered byte, so a new row's checksums must lie at least that far in, with a
// covered byte there that no rule reads as header.
std::vector<Fixture> RightFixtures()
{
    // Two EDID rows separate what is announced from what is judged. In the 200-byte dump two
    // blocks are announced, but only 72 bytes of the second are there, so the single field is the
    // one at 127.
    return {
        {"EDID, base block alone", ref::Edid(128, 0), TChecksumRuleId::Edid, {{127, 1, 0}}, 0, 1},
        {"EDID, two blocks in a 24c04", ref::Edid(512, 1), TChecksumRuleId::Edid, {{127, 1, 0}, {255, 1, 1}}, 0, 2},
        {"EDID, four blocks", ref::Edid(512, 3), TChecksumRuleId::Edid,
         {{127, 1, 0}, {255, 1, 1}, {383, 1, 2}, {511, 1, 3}}, 0, 4},
        {"EDID, three extensions announced, one held", ref::Edid(256, 3), TChecksumRuleId::Edid,
         {{127, 1, 0}, {255, 1, 1}}, 0, 4},
        {"EDID, a part block at the end is not judged", ref::Edid(200, 1), TChecksumRuleId::Edid, {{127, 1, 0}}, 0, 2},
        {"SPD SDRAM, the first half of its 24c02", ref::SpdSum(128, 0x04), TChecksumRuleId::SpdSum, {{63, 1, 0}}, 0x04, 0},
        {"SPD SDRAM of a 24c01, byte 1 says 128", [] {
             // Byte 1 lies within the summed bytes, so after it is set to 7, for a chip of 128
             // bytes, the sum has to be taken again.
             Bytes d = ref::SpdSum(128, 0x04, 7);
             d[1] = 0x07;
             d[63] = ref::Sum(d, 0, 62);
             return d;
         }(), TChecksumRuleId::SpdSum, {{63, 1, 0}}, 0x04, 0},
        {"SPD SDRAM, PC133", PcSdram(), TChecksumRuleId::SpdSum, {{63, 1, 0}}, 0x04, 0},
        {"SPD DDR", ref::SpdSum(256, 0x07), TChecksumRuleId::SpdSum, {{63, 1, 0}}, 0x07, 0},
        {"SPD DDR2", ref::SpdSum(256, 0x08), TChecksumRuleId::SpdSum, {{63, 1, 0}}, 0x08, 0},
        {"SPD DDR3, CRC over 0-125", ref::Ddr3(256, false), TChecksumRuleId::SpdDdr3, {{126, 2, 0}}, 0x0B, 0},
        {"SPD DDR3, CRC over 0-116", ref::Ddr3(256, true), TChecksumRuleId::SpdDdr3, {{126, 2, 0}}, 0x0B, 0},
        {"SPD DDR3-1333", PcDdr3(), TChecksumRuleId::SpdDdr3, {{126, 2, 0}}, 0x0B, 0},
        {"SPD DDR4", ref::Ddr4(512), TChecksumRuleId::SpdDdr4, {{126, 2, 0}, {254, 2, 1}}, 0x0C, 0},
        {"SPD DDR4-2400", PcDdr4(), TChecksumRuleId::SpdDdr4, {{126, 2, 0}, {254, 2, 1}}, 0x0C, 0},
        {"USB bridge, 93c46", ref::Bridge(128), TChecksumRuleId::UsbBridge, {{126, 2, 0}}, 0, 0},
        {"USB bridge, 93c56", ref::Bridge(256), TChecksumRuleId::UsbBridge, {{254, 2, 0}}, 0, 0},
        {"USB bridge, 93c56 of a dual-channel bridge", Ft93c56(), TChecksumRuleId::UsbBridge, {{254, 2, 0}}, 0, 0},
        {"USB bridge, 93c66", ref::Bridge(512), TChecksumRuleId::UsbBridge, {{510, 2, 0}}, 0, 0},
    };
}

#ifndef _WIN32
// srec_cat is a host tool: the cross-built tests run without it.
// What srec_cat (package srecord) computes over bytes first..last of data with the given
// generator, e.g. "-crc16-l-e %d -xmodem": the value it appends, low byte first.
uint32_t SrecCat(const Bytes& data, int first, int last, const std::string& generator, int width)
{
    // mkstemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char in[] = "/tmp/tarvane-checksum-XXXXXX";
    const int fd = ::mkstemp(in);
    // Stops the test here, since without the file the name below would lead nowhere.
    REQUIRE(fd >= 0);
    ::close(fd);
    const std::string out = std::string(in) + ".out";
    // The stream is a temporary, destroyed at the end of the statement, so the data is flushed and
    // the file closed before srec_cat opens it.
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), long(data.size()));
    // Both ends are inclusive: bytes 128 to 253 make 126.
    const int length = last - first + 1;
    char options[64];
    // The generator is used as the format itself and must hold exactly one %d. It receives the
    // length, which is also the address where the value is to be placed.
    std::snprintf(options, sizeof options, generator.c_str(), length);
    // The crop's upper end is exclusive, hence last + 1, and the offset moves the range down to
    // address 0. For bytes 128 to 253 that is a crop of 128 to 254 and an offset of -128, leaving
    // data at 0 to 125 and the CRC at 126.
    const std::string command = "srec_cat " + std::string(in) + " -binary -crop " + std::to_string(first) + " " +
                                std::to_string(last + 1) + " -offset -" + std::to_string(first) + " " + options +
                                " -o " + out + " -binary";
    const int status = std::system(command.c_str());
    std::ifstream result(out, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    // Both files go before the checks below, because a failed REQUIRE leaves the function at once
    // and would strand them in /tmp.
    std::remove(in);
    std::remove(out.c_str());
    REQUIRE(status == 0);
    // The output must be the covered bytes plus the value and nothing more; only then does index
    // length point at the value.
    REQUIRE(bytes.size() == size_t(length + width));
    return width == 1 ? bytes[size_t(length)] : ref::Get16(bytes, size_t(length));
}

#endif

// Reads what the dump stores, right or wrong, widened so that one- and two-byte checksums compare
// alike with a field's Held and Expected.
uint32_t HeldAt(const Bytes& data, const Stored& s)
{
    return s.width == 1 ? data[size_t(s.first)] : ref::Get16(data, size_t(s.first));
}

}  // namespace

TEST_CASE("the reference CRC and the program's CRC give the published check value")
{
    // CRC-16/XMODEM of "123456789" is 0x31C3.
    const Bytes check = Text("123456789");
    // The reference is tied to an outside value as well as the program. If they were only compared
    // with each other, a mistake common to both would pass.
    CHECK(ref::Crc16(check, 0, 8) == 0x31C3);
    CHECK(checksum_rules::SpdCrc(check, 0, 8) == 0x31C3);
}

#ifndef _WIN32
// Needs srec_cat on the command path; without it the status check in SrecCat fails the test.
TEST_CASE("srec_cat computes the same CRCs and sums as the program")
{
    // The program's verdict on a patched dump, checksum by checksum, against a well-kept tool.
    // srec_cat knows no rule like the USB bridge's, which the hand-worked case below anchors.
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::pair<int, int>> covers;  // first and last byte of each checksum's cover
        // srec_cat options with one %d, filled in with the number of bytes covered.
        const char* generator;
        // Bytes the generator appends. It must match the generator, as SrecCat checks the output's
        // size by it.
        int width;
    };
    const Case cases[] = {
        {"DDR3, bytes 0-125", ref::Ddr3(256, false, 11), {{0, 125}}, "-crc16-l-e %d -xmodem", 2},
        {"DDR3, bytes 0-116", ref::Ddr3(256, true, 12), {{0, 116}}, "-crc16-l-e %d -xmodem", 2},
        {"DDR4, both halves", ref::Ddr4(512, 13), {{0, 125}, {128, 253}}, "-crc16-l-e %d -xmodem", 2},
        {"EDID, both blocks", ref::Edid(256, 1, 14), {{0, 126}, {128, 254}}, "-checksum-negative-l-e %d 1 1", 1},
        {"SPD DDR2", ref::SpdSum(256, 0x08, 15), {{0, 62}}, "-checksum-positive-l-e %d 1 1", 1},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name)
        {
            Bytes patched = c.data;
            // The patched byte lies nine before the end of each cover: 116 for a cover ending at
            // 125, 107 for one ending at 116. One byte per cover makes each checksum of the dump
            // wrong.
            for (const auto& cover : c.covers)
                patched[size_t(cover.second) - 9] = uint8_t(patched[size_t(cover.second) - 9] + 0x35);
            const auto verdict = CheckChecksums(patched);
            REQUIRE(verdict);
            // Guards the indexing below, where field i is matched with cover i.
            REQUIRE(verdict->Fields.size() == c.covers.size());
            for (size_t i = 0; i < c.covers.size(); ++i) {
                // Shows that the patch reached this cover. Otherwise the comparison below could
                // succeed on a value that was already stored.
                CHECK_FALSE(verdict->Fields[i].Right());
                CHECK(verdict->Fields[i].Expected ==
                      SrecCat(patched, c.covers[i].first, c.covers[i].second, c.generator, c.width));
            }
        }
    }
}
#endif

// A zero word changes nothing in the exclusive-or but still rotates the sum. Of the 58 last
// rotations, 48 are three full turns of a 16-bit word, leaving the 10 that count.
TEST_CASE("the bridge checksum of a dump of zeros but the vendor, product and power, worked by hand")
{
    // 0xAAAA, word 0 (0) and a rotation: 0x5555; word 1 (0x0403): 0x5156, rotated 0xA2AC;
    // word 2 (0x6001): 0xC2AD, rotated 0x855B; word 3 (0): rotated 0x0AB7; word 4 (0x2D80):
    // 0x2737, rotated 0x4E6E; 58 more rotations, 10 to the left: 0xB939.
    Bytes data(128, 0);
    // Words are stored low byte first, so 0x0403 goes in as 03 then 04.
    data[2] = 0x03;
    data[3] = 0x04;
    data[4] = 0x01;
    data[5] = 0x60;
    data[8] = 0x80;
    data[9] = 0x2D;
    // The reference is checked by hand-worked numbers first, since later tests use it to judge the
    // program.
    CHECK(ref::BridgeSum(data) == 0xB939);
    const auto verdict = CheckChecksums(data);
    REQUIRE(verdict);
    CHECK(verdict->Rule == TChecksumRuleId::UsbBridge);
    CHECK(verdict->Fields.at(0).Expected == 0xB939);
    // The last word is still zero. The dump is recognised all the same: a wrong checksum must not
    // keep a rule from claiming it, or it could not be reported.
    CHECK(verdict->Fields.at(0).Held == 0);
    const Bytes fixed = FixChecksums(data);
    // 0xB939 is stored low byte first, 39 at 126 and B9 at 127.
    CHECK(fixed[126] == 0x39);
    CHECK(fixed[127] == 0xB9);
}

TEST_CASE("every rule's fixture is recognised by that rule alone and found right")
{
    for (const Fixture& f : RightFixtures()) {
        SUBCASE(f.name)
        {
            // Counted over the whole rule list because CheckChecksums returns a single verdict and
            // would not reveal a second rule that also matches.
            int recognising = 0;
            for (const TChecksumRule& rule : ChecksumRules())
                recognising += rule.Recognise(f.data) ? 1 : 0;
            CHECK(recognising == 1);
            const auto verdict = CheckChecksums(f.data);
            REQUIRE(verdict);
            CHECK(verdict->Rule == f.rule);
            CHECK(verdict->MemoryType == f.memoryType);
            CHECK(verdict->BlocksAnnounced == f.blocksAnnounced);
            // Required, not merely checked, since the loop indexes the verdict's fields by the
            // fixture's count.
            REQUIRE(verdict->Fields.size() == f.fields.size());
            for (size_t i = 0; i < f.fields.size(); ++i) {
                const TChecksumField& field = verdict->Fields[i];
                CHECK(field.First == f.fields[i].first);
                CHECK(field.Width == f.fields[i].width);
                CHECK(field.Block == f.fields[i].block);
                CHECK(field.Held == HeldAt(f.data, f.fields[i]));
                CHECK(field.Right());
            }
            CHECK(verdict->AllRight());
            CHECK(FixChecksums(f.data) == f.data);
            const auto slot = SlotOf(f.data);
            const TEditStep step = ChecksumFixStep(*slot);
            // Equal Before and After are how a step says that there is nothing to change.
            CHECK(step.Before == step.After);
        }
    }
}

TEST_CASE("a changed byte in each checksum's cover: the verdict names what is held and what is due, and the fix mends it")
{
    for (const Fixture& f : RightFixtures()) {
        for (size_t k = 0; k < f.fields.size(); ++k) {
            const Stored& s = f.fields[k];
            const std::string name = std::string(f.name) + ", checksum " + std::to_string(k);
            SUBCASE(name.c_str())
            {
                Bytes patched = f.data;
                // A byte the checksum covers, past any header the rule reads.
                const size_t covered = size_t(s.first) - 20;
                // Exclusive-or with a nonzero value changes the byte whatever it held. The offset
                // is 43 for a sum at 63 and 106 for a CRC at 126, which is inside even the DDR3
                // cover that ends at 116.
                patched[covered] = uint8_t(patched[covered] ^ 0x5A);
                const Bytes fixed = ref::Fixed(patched);
                // Also keeps the two trimming loops below within bounds: they stop only at a
                // differing byte, so there has to be one.
                REQUIRE(fixed != patched);

                const auto verdict = CheckChecksums(patched);
                REQUIRE(verdict);
                // The damage lies in one cover, so a second wrong checksum would mean that the
                // covers overlap.
                CHECK(verdict->WrongCount() == 1);
                const TChecksumField& field = verdict->Fields.at(k);
                CHECK_FALSE(field.Right());
                CHECK(field.Held == HeldAt(patched, s));
                CHECK(field.Expected == HeldAt(fixed, s));
                for (size_t other = 0; other < verdict->Fields.size(); ++other)
                    CHECK(verdict->Fields[other].Right() == (other != k));

                CHECK(FixChecksums(patched) == fixed);
                const auto again = CheckChecksums(fixed);
                REQUIRE(again);
                CHECK(again->AllRight());

                // The window's step spans exactly the bytes the fix changes.
                const auto slot = SlotOf(patched);
                const TEditStep step = ChecksumFixStep(*slot);
                // The expected span is found by trimming equal bytes from both ends. If only one
                // byte of a CRC differs, the span is that single byte and not the checksum's full
                // width.
                size_t first = 0;
                while (patched[first] == fixed[first])
                    ++first;
                // One past the last differing byte, so first and end bound a half-open range as
                // the iterators below need.
                size_t end = patched.size();
                while (patched[end - 1] == fixed[end - 1])
                    --end;
                CHECK(step.First == int(first));
                CHECK(step.Before == Bytes(patched.begin() + long(first), patched.begin() + long(end)));
                CHECK(step.After == Bytes(fixed.begin() + long(first), fixed.begin() + long(end)));
            }
        }
    }
}

TEST_CASE("a wrong checksum byte itself is found and set right")
{
    Bytes edid = ref::Edid(256, 1);
    // The cast wraps 0xFF round to 0x00, so the stored byte is wrong whatever it was.
    edid[255] = uint8_t(edid[255] + 1);
    const auto verdict = CheckChecksums(edid);
    REQUIRE(verdict);
    REQUIRE(verdict->Fields.size() == 2);
    CHECK(verdict->Fields[0].Right());
    CHECK(verdict->Fields[1].Held == edid[255]);
    // Only the stored byte was touched, so the sum due is the original one, found by undoing the
    // step with the same wrap.
    CHECK(verdict->Fields[1].Expected == uint8_t(edid[255] - 1));
    CHECK(FixChecksums(edid) == ref::Edid(256, 1));
}

TEST_CASE("DDR3: bit 7 of byte 0 leaves bytes 117 to 125 out of the CRC")
{
    struct Case {
        const char* name;
        // Passed to ref::Ddr3 to choose the cover: true ends it at 116, false at 125.
        bool shortCoverage;
        size_t changed;
        bool right;
    };
    // Bytes 116 and 125 are the last ones of the two covers, so an end that is off by one shows
    // here.
    const Case cases[] = {
        {"bit 7 set, byte 120 changed", true, 120, true},
        {"bit 7 set, byte 125 changed", true, 125, true},
        {"bit 7 set, byte 116 changed", true, 116, false},
        {"bit 7 clear, byte 120 changed", false, 120, false},
        {"bit 7 clear, byte 125 changed", false, 125, false},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name)
        {
            Bytes data = ref::Ddr3(256, c.shortCoverage);
            data[c.changed] = uint8_t(data[c.changed] + 0x11);
            const auto verdict = CheckChecksums(data);
            REQUIRE(verdict);
            CHECK(verdict->AllRight() == c.right);
            // Checked in the rows that stay right as well, so a verdict cannot pass by merely
            // agreeing with the stored CRC.
            CHECK(verdict->Fields.at(0).Expected == ref::Crc16(data, 0, ref::Ddr3Last(data)));
        }
    }
    SUBCASE("setting bit 7 itself changes the cover, and the CRC due")
    {
        Bytes data = ref::Ddr3(256, false);
        // The stored CRC is left as it was, taken over 0 to 125. The rule must now expect the one
        // over 0 to 116, so the dump turns wrong although the CRC bytes were not touched.
        data[0] = uint8_t(data[0] | 0x80);
        const auto verdict = CheckChecksums(data);
        REQUIRE(verdict);
        CHECK(verdict->Fields.at(0).Expected == ref::Crc16(data, 0, 116));
        CHECK_FALSE(verdict->AllRight());
    }
}

TEST_CASE("EDID: an extension count past the end judges only the blocks held")
{
    // Three whole blocks in 384 bytes, with the highest extension count a byte can hold.
    Bytes data = ref::Edid(384, 0xFF);
    // The third block held is judged: spoil it.
    data[300] = uint8_t(data[300] + 1);
    const auto verdict = CheckChecksums(data);
    REQUIRE(verdict);
    // The base block is added to the 255 extensions, giving 256; kept in a byte, the count would
    // wrap to 0.
    CHECK(verdict->BlocksAnnounced == 256);
    REQUIRE(verdict->Fields.size() == 3);
    CHECK(verdict->Fields[0].Right());
    CHECK(verdict->Fields[1].Right());
    CHECK_FALSE(verdict->Fields[2].Right());
    CHECK(FixChecksums(data) == ref::Fixed(data));
    // Mending must not grow the dump to the size its announced blocks would need.
    CHECK(FixChecksums(data).size() == data.size());
}

TEST_CASE("EDID: a block past the announced ones is not judged, however wrong")
{
    Bytes data = ref::Edid(256, 0);
    // One more than the byte that would be right for block 1, so that block is certainly wrong and
    // a rule that judged it would be caught.
    data[255] = uint8_t(ref::EdidByte(data, 1) + 1);
    const auto verdict = CheckChecksums(data);
    REQUIRE(verdict);
    CHECK(verdict->Fields.size() == 1);
    CHECK(verdict->AllRight());
    CHECK(FixChecksums(data) == data);
}

TEST_CASE("a USB bridge's image read byte-swapped, and a 2048-byte dump with 04 at byte 2, get no SPD verdict")
{
    // Each holds 04 at byte 2, the SDRAM type byte, and once had an SDRAM verdict.
    Bytes alarm = ref::Filler(2048, 31);
    alarm[0] = 0x80;
    alarm[1] = 0x08;
    alarm[2] = 0x04;
    alarm[63] = ref::Sum(alarm, 0, 62);
    Bytes sdramIn24c16(2048, 0xFF);
    const Bytes sdram = PcSdram();
    std::copy(sdram.begin(), sdram.end(), sdramIn24c16.begin());
    const struct {
        const char* name;
        Bytes data;
        // True where exchanging the byte pairs again gives back a bridge image that must be
        // recognised.
        bool bridge;
    } cases[] = {
        {"a dual-channel bridge's 93c56, swapped", Swapped(Ft93c56()), true},
        {"a 93c46 bridge image, swapped", Swapped(ref::Bridge(128)), true},
        {"a 93c56 bridge image, swapped", Swapped(ref::Bridge(256, 40)), true},
        {"a 93c66 bridge image, swapped", Swapped(ref::Bridge(512)), true},
        {"a 24c16 dump with an SPD-like header and sum", alarm, false},
        {"an SDRAM SPD at the start of a 24c16 dump", sdramIn24c16, false},
    };
    for (const auto& c : cases) {
        SUBCASE(c.name)
        {
            // Keeps the case meaningful: swapping turns the vendor bytes 03 04 into 04 03, which
            // puts the SDRAM type at byte 2.
            REQUIRE(c.data[2] == 0x04);
            CHECK_FALSE(CheckChecksums(c.data).has_value());
            // Without a verdict the dump must come back byte for byte, since a sum written at 63
            // would damage data that is no SPD.
            CHECK(FixChecksums(c.data) == c.data);
            const auto slot = SlotOf(c.data);
            const TEditStep step = ChecksumFixStep(*slot);
            CHECK(step.Before == step.After);
            // Swapped back, the bridge image is one again.
            if (c.bridge) {
                const auto verdict = CheckChecksums(Swapped(c.data));
                REQUIRE(verdict);
                CHECK(verdict->Rule == TChecksumRuleId::UsbBridge);
                CHECK(verdict->AllRight());
            }
        }
    }
}

TEST_CASE("dumps that only look alike, or are too short for their blocks, are not recognised")
{
    // A byte goes in at the front and one comes off the end, so the size stays 256 and the
    // header's position is what differs.
    Bytes edidLate = ref::Edid(256, 1);
    edidLate.insert(edidLate.begin(), 0x00);
    edidLate.pop_back();
    const Bytes bridge = ref::Bridge(512);
    const Bytes ddr3 = ref::Ddr3(256, false);
    const Bytes sdram = ref::SpdSum(128, 0x04);
    const Bytes edid = ref::Edid(256, 0);
    // The rows run through wrong sizes, then wrong header bytes. Where Resummed is used, a
    // checksum is worked out again after the change, so the refusal has to come from the header.
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"EDID header in 127 bytes", Bytes(edid.begin(), edid.begin() + 127)},
        {"EDID header one byte late", edidLate},
        {"bridge vendor id in 300 bytes", Bytes(bridge.begin(), bridge.begin() + 300)},
        {"bridge vendor id in 1024 bytes", ref::Bridge(1024)},
        {"bridge vendor id in 64 bytes", ref::Bridge(64)},
        {"DDR4 in 128 bytes, too short for its second block", ref::Ddr4(128)},
        {"DDR4 in 255 bytes", ref::Ddr4(255)},
        {"DDR3 in 127 bytes, too short for its CRC", Bytes(ddr3.begin(), ddr3.begin() + 127)},
        {"SDRAM SPD in 63 bytes, too short for its sum", Bytes(sdram.begin(), sdram.begin() + 63)},
        {"another memory type (DDR5)", [] {
             Bytes d = ref::Ddr4(512);
             d[2] = 0x12;
             return d;
         }()},
        // Sizes the module type does not have, every header byte as it should be.
        {"SDRAM SPD in 64 bytes", Bytes(sdram.begin(), sdram.begin() + 64)},
        {"SDRAM SPD in 512 bytes", ref::SpdSum(512, 0x04)},
        {"DDR2 SPD in 1024 bytes", ref::SpdSum(1024, 0x08)},
        {"DDR3 in 128 bytes", ref::Ddr3(128, false)},
        {"DDR3 in 512 bytes", ref::Ddr3(512, true)},
        {"DDR4 in 256 bytes", ref::Ddr4(256)},
        {"DDR4 in 1024 bytes", ref::Ddr4(1024)},
        // Header bytes that no such module has, the checksum right.
        {"SDRAM, byte 1 says a chip of 1 byte", Resummed(ref::SpdSum(256, 0x04), {{1, 0x00}})},
        {"SDRAM, byte 1 says 512 bytes", Resummed(ref::SpdSum(256, 0x04), {{1, 0x09}})},
        {"SDRAM, byte 1 says 128 bytes of a 256-byte dump", Resummed(ref::SpdSum(256, 0x04), {{1, 0x07}})},
        {"SDRAM, byte 1 is FF", Resummed(ref::SpdSum(128, 0x04), {{1, 0xFF}})},
        {"DDR, byte 0 says 63 bytes written, short of the sum", Resummed(ref::SpdSum(256, 0x07), {{0, 0x3F}})},
        {"DDR2, byte 0 is 0", Resummed(ref::SpdSum(256, 0x08), {{0, 0x00}})},
        {"DDR2, byte 0 says 255 bytes of a 128-byte chip", Resummed(ref::SpdSum(128, 0x08), {{0, 0xFF}, {1, 0x07}})},
        {"DDR3, byte 0 with no total", Resummed(ref::Ddr3(256, false), {{0, 0x02}})},
        {"DDR3, byte 0 says 512 in all", Resummed(ref::Ddr3(256, false), {{0, 0x22}})},
        {"DDR3, byte 0 with none used", Resummed(ref::Ddr3(256, true), {{0, 0x90}})},
        {"DDR3, byte 0 says 384 used", Resummed(ref::Ddr3(256, false), {{0, 0x14}})},
        {"DDR3, byte 0 is FF", Resummed(ref::Ddr3(256, true), {{0, 0xFF}})},
        {"DDR4, byte 0 says 256 in all", Resummed(ref::Ddr4(512), {{0, 0x12}})},
        {"DDR4, byte 0 says 640 used", Resummed(ref::Ddr4(512), {{0, 0x25}})},
        {"DDR4, byte 0 with none used", Resummed(ref::Ddr4(512), {{0, 0x20}})},
        {"bridge, product 0000", Resummed(ref::Bridge(256), {{4, 0x00}, {5, 0x00}})},
        {"bridge, product FFFF", Resummed(ref::Bridge(256), {{4, 0xFF}, {5, 0xFF}})},
        {"bridge, attributes without bit 7", Resummed(ref::Bridge(128), {{8, 0x40}})},
        {"bridge, attributes with a low bit", Resummed(ref::Bridge(128), {{8, 0x81}})},
        {"bridge, more than 500 mA", Resummed(ref::Bridge(512), {{9, 0xFB}})},
        {"bridge vendor id byte-swapped", Resummed(ref::Bridge(256), {{2, 0x04}, {3, 0x03}})},
        {"empty", Bytes()},
        {"three bytes", Bytes{0x00, 0xFF, 0x0B}},
    };
    for (const auto& c : cases) {
        SUBCASE(c.name)
        {
            // The reference must refuse the dump too, which keeps it fit to judge the program in
            // the later test of header bytes.
            CHECK_FALSE(ref::Recognised(c.data));
            CHECK_FALSE(CheckChecksums(c.data).has_value());
            CHECK(FixChecksums(c.data) == c.data);
            // A slot is built only for sizes from 1 to MaxDumpBytes, so the empty case ends with
            // the checks above.
            if (!c.data.empty() && c.data.size() <= size_t(MaxDumpBytes)) {
                const auto slot = SlotOf(c.data);
                const TEditStep step = ChecksumFixStep(*slot);
                CHECK(step.Before == step.After);
            }
        }
    }
}

TEST_CASE("the fix is one step over the bytes it changes, undone and redone whole")
{
    Bytes data = ref::Ddr4(512);
    // Byte 10 is under the first CRC and byte 200 under the second, so both are wrong and one step
    // has to mend the two.
    data[10] = uint8_t(data[10] + 1);
    data[200] = uint8_t(data[200] + 1);
    const Bytes fixed = ref::Fixed(data);
    const auto slot = SlotOf(data);
    const TEditStep step = ChecksumFixStep(*slot);
    // The step runs from the first CRC's low byte to the second's high byte, 126 to 255. The
    // unchanged bytes between them are carried along so that a single undo covers both.
    CHECK(step.First == 126);
    CHECK(step.Before == Bytes(data.begin() + 126, data.begin() + 256));
    CHECK(step.After == Bytes(fixed.begin() + 126, fixed.begin() + 256));

    const TByteSpan span = slot->Apply(step);
    CHECK(span.First == 126);
    // Bytes 126 to 255 inclusive, 256 - 126.
    CHECK(span.Count == 130);
    CHECK(slot->Bytes() == fixed);
    CHECK(slot->Modified());
    CHECK_FALSE(slot->Undo().Empty());
    CHECK(slot->Bytes() == data);
    // A single undo must empty the history; a step left over would mean that the CRCs were entered
    // as separate edits.
    CHECK_FALSE(slot->CanUndo());
    CHECK_FALSE(slot->Redo().Empty());
    CHECK(slot->Bytes() == fixed);
    // The words follow the bytes.
    CHECK(slot->CellValue(org16, 63) == uint32_t(fixed[126] * 256 + fixed[127]));
    const TEditStep again = ChecksumFixStep(*slot);
    CHECK(again.Before == again.After);
}

// CLEAR hides a side's values, not its data: the fix is worked out from the data and,
// applied, shows the side again.
TEST_CASE("the fix of a blanked side mends its data")
{
    Bytes data = ref::Edid(128, 0);
    // Byte 10 is under the base block's sum, so the one byte at 127 is all that has to change.
    data[10] = uint8_t(data[10] + 1);
    const auto slot = SlotOf(data);
    slot->Blank();
    const TEditStep step = ChecksumFixStep(*slot);
    CHECK(step.First == 127);
    CHECK(step.After == Bytes{ref::Fixed(data)[127]});
    CHECK_FALSE(slot->Apply(step).Empty());
    // Applying the step ends the blanking, so the user sees the side that was just changed.
    CHECK(slot->Shows());
    CHECK(slot->Bytes() == ref::Fixed(data));
}

TEST_CASE("the cells among differences that hold a checksum, in either view")
{
    const Bytes left = ref::Ddr3(256, false);
    Bytes right = left;
    right[5] = uint8_t(right[5] + 1);
    // With the CRC set right again, the sides differ in byte 5 and in the checksum that follows
    // from it, the difference a user would meet.
    right = ref::Fixed(right);
    // Both CRC bytes have to differ, or the cell list 5, 126, 127 would not be a true list of
    // differences.
    REQUIRE(right[126] != left[126]);
    REQUIRE(right[127] != left[127]);
    const auto l = CheckChecksums(left);
    const auto r = CheckChecksums(right);
    REQUIRE(l);
    REQUIRE(r);
    CHECK(ChecksumCellCount({5, 126, 127}, org8, *l, *r) == 2);
    // In the 16-bit view the cells are words: 2 is bytes 4 and 5, 63 is bytes 126 and 127. The two
    // CRC bytes share a cell and count once.
    CHECK(ChecksumCellCount({2, 63}, org16, *l, *r) == 1);
    // Cells 125 and 128 lie directly either side of the CRC and must not be counted.
    CHECK(ChecksumCellCount({5, 125, 128}, org8, *l, *r) == 0);

    // EDIDs of different lengths: a checksum either side holds counts.
    const auto shortEdid = CheckChecksums(ref::Edid(128, 0));
    const auto longEdid = CheckChecksums(ref::Edid(256, 1));
    REQUIRE(shortEdid);
    REQUIRE(longEdid);
    // Cell 127 is a checksum in both dumps, 255 only in the longer one, 200 in neither, which
    // makes 2.
    CHECK(ChecksumCellCount({127, 200, 255}, org8, *shortEdid, *longEdid) == 2);
}

TEST_CASE("a checksum's values as each view writes them")
{
    struct Case {
        const char* name;
        int first;
        int width;
        uint32_t value;
        const char* bytes;
        // The stored order, as the 16-bit grid shows it: 0x6AFB lies in the dump as FB then 6A. At
        // odd address 127 the bytes fall in words 63 and 64, so they are written apart.
        const char* words;
    };
    const Case cases[] = {
        {"a CRC at an even address: the word the grid shows", 126, 2, 0x6AFB, "6AFB", "FB6A"},
        {"a CRC with leading zeros", 254, 2, 0x0012, "0012", "1200"},
        {"a 2-byte value across two words: byte by byte", 127, 2, 0x6AFB, "6AFB", "FB 6A"},
        {"a 1-byte sum: its byte", 63, 1, 0x9D, "9D", "9D"},
        {"a 1-byte sum at an even address", 62, 1, 0x0A, "0A", "0A"},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name)
        {
            // Only position and width are set, because the text must follow from these and the
            // value passed in, not from Held or Expected.
            TChecksumField field;
            field.First = c.first;
            field.Width = c.width;
            CHECK(FieldValueText(field, c.value, org8) == c.bytes);
            CHECK(FieldValueText(field, c.value, org16) == c.words);
        }
    }
}

// What the 16-bit view says a checksum holds is what its cell shows, and what it says the
// checksum should be, typed into that cell, sets it right.
TEST_CASE("typed as the 16-bit view writes it, the expected value mends the checksum")
{
    for (const Fixture& f : RightFixtures()) {
        for (size_t k = 0; k < f.fields.size(); ++k) {
            const std::string name = std::string(f.name) + ", checksum " + std::to_string(k);
            SUBCASE(name.c_str())
            {
                Bytes patched = f.data;
                const size_t covered = size_t(f.fields[k].first) - 20;
                patched[covered] = uint8_t(patched[covered] ^ 0x5A);
                const auto verdict = CheckChecksums(patched);
                REQUIRE(verdict);
                const TChecksumField& field = verdict->Fields.at(k);
                REQUIRE_FALSE(field.Right());
                TDumpSlot slot(patched);
                const std::string held = FieldValueText(field, field.Held, org16);
                const std::string due = FieldValueText(field, field.Expected, org16);
                if (field.Width == 2) {
                    // Only at an even address do both bytes share one word, which dividing First
                    // by 2 relies on below.
                    REQUIRE(field.First % 2 == 0);
                    // The text must match the grid's cell digit for digit, leading zeros included,
                    // hence the four digits.
                    CHECK(held == Hex(slot.CellValue(org16, field.First / 2), 4));
                    CHECK_FALSE(slot.StoreCellText(org16, field.First / 2, due).Empty());
                } else {
                    // Half of a word: the byte is named, and typed into the 8-bit view.
                    CHECK(held == Hex(slot.Byte(field.First), 2));
                    // Typing into the word would need its other byte as well, so the single byte
                    // goes in through the 8-bit view.
                    CHECK_FALSE(slot.StoreCellText(org8, field.First, due).Empty());
                }
                // Judged afresh from the slot's bytes, so the typed text has to have reached the
                // data in the right byte order.
                const auto after = CheckChecksums(slot.Bytes());
                REQUIRE(after);
                CHECK(after->Fields.at(k).Right());
            }
        }
    }
}

// The window's long-use test judges verdicts by the reference's reading of the rules: the
// two must agree on every header byte a rule reads, whatever it holds.
TEST_CASE("the rules and the reference agree on every header byte the rules read")
{
    // Mixes values that the rules accept at some header byte with near misses, so both outcomes
    // occur.
    const uint8_t values[] = {0x00, 0x01, 0x03, 0x04, 0x07, 0x08, 0x09, 0x0B, 0x0C, 0x10, 0x11, 0x12, 0x13,
                              0x14, 0x20, 0x22, 0x23, 0x25, 0x2D, 0x3F, 0x40, 0x60, 0x80, 0x81, 0x92, 0xA0, 0xFA, 0xFB, 0xFF};
    for (const Fixture& f : RightFixtures()) {
        SUBCASE(f.name)
        {
            // Size and type bytes for the SPD rules, vendor, product, attributes and current for
            // the bridge, and the start of the EDID header.
            for (size_t at : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 9u}) {
                for (uint8_t value : values) {
                    Bytes data = f.data;
                    // The checksum is not redone, so recognition must rest on the header alone,
                    // and the next check then compares the mended bytes as well.
                    data[at] = value;
                    INFO("byte " << at << " = " << int(value));
                    CHECK(CheckChecksums(data).has_value() == ref::Recognised(data));
                    CHECK(FixChecksums(data) == ref::Fixed(data));
                }
            }
        }
    }
}

// A flash dump that begins with a display's identification block: the rule looks at the
// blocks announced and no further, and the fix's step holds only the range between the
// checksums it sets, whatever the dump's size.
TEST_CASE("checksums at the head of a 16 MiB dump")
{
    Bytes data = ref::Edid(256, 1);
    // Grown after ref::Edid has set the two blocks' sums, which do not reach the added bytes.
    data.resize(16 * 1024 * 1024, 0xA5);
    // The two sums are put off by different amounts, 1 and 3, so the checks at the end can tell
    // which correction went where.
    data[127] = uint8_t(data[127] + 1);
    data[255] = uint8_t(data[255] + 3);
    const auto verdict = CheckChecksums(data);
    REQUIRE(verdict);
    REQUIRE(verdict->Fields.size() == 2);
    CHECK(verdict->WrongCount() == 2);
    const auto slot = SlotOf(data);
    const TEditStep step = ChecksumFixStep(*slot);
    CHECK(step.First == 127);
    // Bytes 127 to 255 make 129, a tiny part of the 16 MiB. Required first because front and back
    // below need a step that is not empty.
    REQUIRE(step.After.size() == 129);
    CHECK(step.Before == Bytes(data.begin() + 127, data.begin() + 256));
    const Bytes fixed = FixChecksums(data);
    CHECK(step.After == Bytes(fixed.begin() + 127, fixed.begin() + 256));
    CHECK(step.After.front() == uint8_t(data[127] - 1));
    CHECK(step.After.back() == uint8_t(data[255] - 3));
}
