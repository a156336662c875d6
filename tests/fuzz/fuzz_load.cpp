// Arbitrary file contents opened by a side's file into a document that held an edited
// dump: it then holds exactly the file's bytes, the side stands for the file with a
// history started afresh and the fingerprint of the bytes it read, and the document
// tells its views once; saving it and loading the saved file gives those bytes back. A
// file longer than a dump is refused with its size and changes nothing.

#include <algorithm>

#include "DumpFile.h"
#include "Faults.h"
#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string in = Scratch("in.bin");
    static const std::string out = Scratch("out.bin");

    // What a load must leave nothing of: another dump, edited and blanked.
    TDumpSlot slot(Bytes(300, 0x5A));
    TSideFile slotFile;
    slot.StoreCellText(org8, 7, "A5");
    slot.Blank();
    Told told(slot);

    WriteRaw(in, data, size);
    const Snapshot before(slot, &slotFile);
    const TLoadResult loaded = slotFile.Open(slot, in);
    if (size > static_cast<size_t>(MaxDumpBytes)) {
        Check(!loaded.Ok && loaded.Fault.Code() == TFault::TooLong, "a file longer than a dump not refused");
        Check(loaded.Fault.What == TFaultWhat(faults::TooLong{size, static_cast<uint64_t>(MaxDumpBytes), TDumpFormat::Raw, 0}),
              "a file too long refused with other arguments");
        Check(Snapshot(slot, &slotFile) == before && told.Changes().empty(), "a refused file changed the document");
        return 0;
    }
    Check(loaded.Ok, "a regular file failed to load");
    Check(loaded.Fault.Code() == TFault::None, "a fault on success");
    Check(loaded.Filled == 0 && loaded.StartAddress == 0, "a raw file with bytes filled in or an address");
    const size_t count = size;
    const Bytes expected(data, data + count);
    CheckHolds(slot, expected);
    Check(slot.Loaded() && slot.Shows(), "a loaded document not shown");
    Check(!slot.CanUndo() && !slot.CanRedo() && !slot.Modified(), "a history left from before the load");
    Check(slotFile.Path() == std::filesystem::path(in) && slotFile.Format() == TDumpFormat::Raw, "the document stands for another file");
    CheckFingerprint(slotFile.Fingerprint(), expected, "the fingerprint is not that of the bytes read");
    Check(told.Changes().size() == 1 && told.Changes()[0].Kind == TDumpChange::Reset &&
              told.Changes()[0].Span.First == 0 && told.Changes()[0].Span.Count == static_cast<int>(count),
          "a load not told as one reset of its bytes", static_cast<long>(told.Changes().size()));

    const TSaveResult saved = slotFile.Save(slot, out, TDumpFormat::Raw, false).Result;
    Check(saved.Ok, "save failed");
    const Bytes written = ReadRaw(out);
    Check(written == expected, "saved file differs from the data");
    CheckFingerprint(slotFile.Fingerprint(), written, "the fingerprint is not that of the file saved");
    TDumpSlot again;
    TSideFile againFile;
    const TLoadResult back = againFile.Open(again, out);
    Check(back.Ok, "loading a saved file failed");
    CheckHolds(again, expected);
    Check(againFile.Fingerprint() == slotFile.Fingerprint(), "a saved file read back with another fingerprint");
    return 0;
}
