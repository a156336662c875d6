// Arbitrary file contents opened by a side's file into a document that held an edited
// dump: it then holds exactly the file's bytes, the side stands for the file with a
// history started afresh and the fingerprint of the bytes it read, and the document
// tells its views once; saving it and loading the saved file gives those bytes back. A
// file longer than a dump is refused with its size and changes nothing.

#include <algorithm>
#include <filesystem>

#include "DumpFile.h"
#include "Faults.h"
#include "FuzzSupport.h"

using namespace fuzz;

namespace {

// A file of fileSize bytes, longer than a dump: refused with its size, and the document and
// what its side stands for are as they were, its views told nothing.
void CheckRefusedTooLong(TDumpSlot& slot, TSideFile& slotFile, const Told& told, const std::string& path, uint64_t fileSize)
{
    const Snapshot before(slot, &slotFile);
    const size_t toldBefore = told.Changes().size();
    const TLoadResult loaded = slotFile.Open(slot, path);
    Check(!loaded.Ok && loaded.Fault.Code() == TFault::TooLong, "a file longer than a dump not refused");
    Check(loaded.Fault.What == TFaultWhat(faults::TooLong{fileSize, static_cast<uint64_t>(MaxDumpBytes), TDumpFormat::Raw, 0}),
          "a file too long refused with other arguments");
    Check(Snapshot(slot, &slotFile) == before && told.Changes().size() == toldBefore, "a refused file changed the document");
}

}  // namespace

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
    if (size > static_cast<size_t>(MaxDumpBytes)) {
        CheckRefusedTooLong(slot, slotFile, told, in, size);
        return 0;
    }
    const TLoadResult loaded = slotFile.Open(slot, in);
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

    // Inputs are far shorter than a dump: for those whose first byte is below 8, the file
    // just loaded is stretched past the longest dump (sparse, so cheap to make) and must be
    // refused over the document that now holds it.
    if (size > 0 && data[0] < 8) {
        const uint64_t longer = static_cast<uint64_t>(MaxDumpBytes) + 1 + size;
        std::filesystem::resize_file(in, longer);
        CheckRefusedTooLong(slot, slotFile, told, in, longer);
    }
    return 0;
}
