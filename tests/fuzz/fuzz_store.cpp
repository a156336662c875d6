// Arbitrary texts through StoreCellText, at any address of a dump of any size, under
// either organization: a text is stored exactly, as one undo step over the cell's bytes
// told once to the views, or changes nothing at all; which of the two happens matches a
// separate reading of the rules.
//
// Input: byte 0 bit 0 the organization, bit 1 a blanked side, bit 2 the address counted
// back from the last cell of the view (so that under 16-bit the odd last byte's cell, which
// holds a byte alone, comes up often); bytes 1-2 the dump's byte count (0 to 65535), bytes
// 3-4 the address (signed), the rest the text.

#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader input(data, size);
    const uint8_t how = input.Byte();
    const TOrganization organization = (how & 1) ? org16 : org8;
    const bool blanked = (how & 2) != 0;
    const int count = input.Word() % (MaxDumpBytes + 1);
    const int cells = organization == org8 ? count : (count + 1) / 2;
    const int address = (how & 4) ? cells - 1 - static_cast<int16_t>(input.Word()) : static_cast<int16_t>(input.Word());
    const std::string text = input.Text(size);

    Bytes dump(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j)
        dump[static_cast<size_t>(j)] = static_cast<unsigned char>(j * 37 + (j >> 8) * 11 + 5);
    TDumpSlot slot(dump);
    if (blanked)
        slot.Blank();
    const Snapshot before(slot);
    Told told(slot);

    uint32_t value = 0;
    int width = 0;
    const bool taken = ExpectStored(text, organization, count, address, value, width);
    const int firstByte = organization == org8 ? address : 2 * address;
    Bytes want = dump;
    if (taken)
        PutCell(want, organization, address, width, value);
    const bool changes = want != dump;

    const TByteSpan span = slot.StoreCellText(organization, address, text);
    Check(span.Empty() == !changes, "stored when it should not, or the other way", span.Count, changes);
    CheckWords(slot);
    if (!changes) {
        Check(Snapshot(slot) == before, "a text that changes nothing changed the document");
        Check(told.Changes().empty(), "a text that changes nothing told a change");
        return 0;
    }

    // Exactly the cell's bytes changed, as one step, shown.
    CheckHolds(slot, want);
    Check(span.First == firstByte && span.Count == width, "the span is not the cell's bytes", span.First, span.Count);
    Check(slot.CellWidth(organization, address) == width, "the cell holds other bytes than it should", address,
          slot.CellWidth(organization, address));
    Check(slot.CellValue(organization, address) == value, "the value not stored exactly", address);
    CheckToldBytes(told, span, blanked);
    Check(slot.Shows() && slot.Modified() && slot.CanUndo() && !slot.CanRedo(), "the state after a store");
    const TByteSpan undone = slot.Undo();
    Check(undone.First == span.First && undone.Count == span.Count, "undone over another span");
    Check(!slot.CanUndo(), "a store recorded more than one step");
    CheckHolds(slot, dump);
    return 0;
}
