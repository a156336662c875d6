// Arbitrary file contents through LoadDump: the slot holds exactly the file's first
// min(size, 2048) bytes in both views, nothing past them is touched, and saving under
// either organization then loading again gives those bytes back.

#include <algorithm>
#include <memory>

#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    static std::unique_ptr<TDumpSlot> before(new TDumpSlot{});
    static std::unique_ptr<TDumpSlot> again(new TDumpSlot{});
    static const std::string in = Scratch("in.bin");
    static const std::string out = Scratch("out.bin");

    // Entries a load has no business writing hold a value no load produces.
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x1EE;
        slot->Words[j] = 0x1EEEE;
    }
    slot->Count = 5;
    slot->Loaded = true;
    *before = *slot;

    WriteRaw(in, data, size);
    TLoadResult loaded = LoadDump(*slot, in);
    Check(loaded.Ok, "a regular file failed to load");
    Check(loaded.Error.empty(), "an error text on success");
    Check(loaded.Truncated == (size > MaxDumpBytes), "Truncated wrong", static_cast<long>(size));
    const size_t count = std::min<size_t>(size, MaxDumpBytes);
    const Bytes expected(data, data + count);
    CheckHolds(*slot, expected);
    Check(slot->Loaded == before->Loaded, "the load changed Loaded");
    for (int j = static_cast<int>(count); j <= MaxDumpBytes; ++j)
        Check(slot->Bytes[j] == before->Bytes[j], "byte past the data written", j);
    for (int i = static_cast<int>(count / 2); i <= MaxDumpBytes; ++i)
        Check(slot->Words[i] == before->Words[i], "word past the data written", i);

    for (TOrganization organization : {org8, org16}) {
        TSaveResult saved = SaveDump(*slot, out, organization);
        Check(saved.Ok, "save failed", organization);
        Check(ReadRaw(out) == expected, "saved file differs from the data", organization);
        std::memset(again.get(), 0, sizeof(TDumpSlot));
        TLoadResult back = LoadDump(*again, out);
        Check(back.Ok && !back.Truncated, "loading a saved file failed");
        CheckHolds(*again, expected);
    }
    return 0;
}
