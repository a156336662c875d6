// Arbitrary texts through StoreCellText, at any address of a dump of any size, under
// either organization: a text is stored exactly (both views following) or changes
// nothing, and which of the two happens matches a separate reading of the rules.
//
// Input: byte 0 bit 0 the organization, bytes 1-2 the dump's byte count (mod 2049),
// bytes 3-4 the address (signed), the rest the text.

#include <memory>

#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    static std::unique_ptr<TDumpSlot> before(new TDumpSlot{});

    Reader input(data, size);
    const TOrganization organization = (input.Byte() & 1) ? org16 : org8;
    const int count = input.Word() % (MaxDumpBytes + 1);
    const int address = static_cast<int16_t>(input.Word());
    const std::string text = input.Text(size);

    // A dump with stale entries past its end, as a longer earlier load leaves them.
    unsigned char raw[MaxDumpBytes + 1];
    for (int j = 0; j <= MaxDumpBytes; ++j)
        raw[j] = static_cast<unsigned char>(j * 37 + (j >> 8) * 11 + 5);
    slot->Count = MaxDumpBytes;
    SplitDump(*slot, raw);
    slot->Bytes[MaxDumpBytes] = 0x1EE;
    slot->Words[MaxDumpBytes] = 0x1EEEE;
    slot->Count = count;
    slot->Loaded = true;
    *before = *slot;

    uint32_t value = 0;
    const bool expected = ExpectStored(text, organization, count, address, value);
    const bool stored = StoreCellText(*slot, organization, address, text);
    Check(stored == expected, "stored when it should not, or the other way", stored, expected);
    CheckViews(*slot);
    if (!stored) {
        Check(SameSlot(*slot, *before), "a refused text changed the slot");
        return 0;
    }

    // Exactly the edited bytes changed, in both views.
    Bytes want = DumpBytes(*before, org8);
    if (organization == org8) {
        want[static_cast<size_t>(address)] = static_cast<unsigned char>(value);
        Check(slot->Bytes[address] == static_cast<int32_t>(value), "byte not stored exactly", address);
    } else {
        want[static_cast<size_t>(2 * address)] = static_cast<unsigned char>(value >> 8);
        want[static_cast<size_t>(2 * address + 1)] = static_cast<unsigned char>(value & 0xFF);
        Check(slot->Words[address] == static_cast<int32_t>(value), "word not stored exactly", address);
    }
    CheckHolds(*slot, want);
    const int firstByte = organization == org8 ? address : 2 * address;
    const int lastByte = organization == org8 ? address : 2 * address + 1;
    for (int j = 0; j <= MaxDumpBytes; ++j)
        if (j < firstByte || j > lastByte)
            Check(slot->Bytes[j] == before->Bytes[j], "another byte changed", j);
    for (int i = 0; i <= MaxDumpBytes; ++i)
        if (i != firstByte / 2)
            Check(slot->Words[i] == before->Words[i], "another word changed", i);
    return 0;
}
