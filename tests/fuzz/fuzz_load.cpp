// Arbitrary file contents through LoadDump into a document that held an edited dump: it
// then holds exactly the file's first min(size, 2048) bytes, stands for the file with a
// history started afresh, takes its fingerprint from the bytes it read, and tells its
// views once; saving it and loading the saved file gives those bytes back.

#include <algorithm>

#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string in = Scratch("in.bin");
    static const std::string out = Scratch("out.bin");

    // What a load must leave nothing of: another dump, edited and blanked.
    TDumpSlot slot(Bytes(300, 0x5A));
    slot.StoreCellText(org8, 7, "A5");
    slot.Blank();
    Told told(slot);

    WriteRaw(in, data, size);
    const TLoadResult loaded = LoadDump(slot, in);
    Check(loaded.Ok, "a regular file failed to load");
    Check(loaded.Fault.Code == TFault::None, "a fault on success");
    Check(loaded.Truncated == (size > MaxDumpBytes), "Truncated wrong", static_cast<long>(size));
    Check(loaded.Filled == 0, "a raw file with bytes filled in");
    const size_t count = std::min<size_t>(size, MaxDumpBytes);
    const Bytes expected(data, data + count);
    CheckHolds(slot, expected);
    Check(slot.Loaded() && slot.Shows(), "a loaded document not shown");
    Check(!slot.CanUndo() && !slot.CanRedo() && !slot.Modified(), "a history left from before the load");
    Check(slot.Path() == std::filesystem::path(in) && slot.Format() == TDumpFormat::Raw, "the document stands for another file");
    // A raw file is read one byte past what a dump holds, to tell a longer one.
    CheckFingerprint(slot.Fingerprint(), Bytes(data, data + std::min<size_t>(size, MaxDumpBytes + 1)),
                     "the fingerprint is not that of the bytes read");
    Check(told.Changes().size() == 1 && told.Changes()[0].Kind == TDumpChange::Reset &&
              told.Changes()[0].Span.First == 0 && told.Changes()[0].Span.Count == static_cast<int>(count),
          "a load not told as one reset of its bytes", static_cast<long>(told.Changes().size()));

    const TSaveResult saved = SaveDump(slot, out, TDumpFormat::Raw);
    Check(saved.Ok, "save failed");
    const Bytes written = ReadRaw(out);
    Check(written == expected, "saved file differs from the data");
    CheckFingerprint(slot.Fingerprint(), written, "the fingerprint is not that of the file saved");
    TDumpSlot again;
    const TLoadResult back = LoadDump(again, out);
    Check(back.Ok && !back.Truncated, "loading a saved file failed");
    CheckHolds(again, expected);
    Check(again.Fingerprint() == slot.Fingerprint(), "a saved file read back with another fingerprint");
    return 0;
}
