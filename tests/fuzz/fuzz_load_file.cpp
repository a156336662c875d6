// Arbitrary files that are not named .bin through LoadDump, so that their first line picks
// raw binary, Intel HEX or S-record: a load never leaves more than 2048 bytes, a failure
// leaves the slot exactly as it was and says why, a success holds what the pure reader
// gives, and saving in every format under either organization then loading again gives
// those bytes back with nothing filled in and nothing cut.

#include <algorithm>
#include <memory>

#include "DumpFormats.h"
#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    static std::unique_ptr<TDumpSlot> before(new TDumpSlot{});
    static std::unique_ptr<TDumpSlot> again(new TDumpSlot{});
    static const std::string in = Scratch("in.dump");
    static const struct {
        TDumpFormat format;
        std::string path;
    } outs[] = {{TDumpFormat::Raw, Scratch("out.bin")},
                {TDumpFormat::IntelHex, Scratch("out.hex")},
                {TDumpFormat::SRecord, Scratch("out.s19")}};

    // Entries a load has no business writing hold a value no load produces.
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x1EE;
        slot->Words[j] = 0x1EEEE;
    }
    slot->Count = 5;
    slot->Loaded = true;
    *before = *slot;

    WriteRaw(in, data, size);
    const TLoadResult loaded = LoadDump(*slot, in);
    const TReadResult pure = ReadDumpContents(in, Bytes(data, data + size));
    Check(loaded.Ok == pure.Ok, "the file and the pure reader disagree");
    if (!loaded.Ok) {
        Check(!loaded.Error.empty(), "a refused file without a reason");
        Check(loaded.Line >= 0, "a negative line");
        Check(SameSlot(*slot, *before), "a refused file changed the slot");
        return 0;
    }
    Check(loaded.Error.empty(), "an error text on success");
    Check(slot->Count <= MaxDumpBytes, "more than 2048 bytes", slot->Count);
    Check(loaded.Filled >= 0 && loaded.Filled <= slot->Count, "filled out of range", loaded.Filled, slot->Count);
    const Bytes expected(pure.Bytes.begin(), pure.Bytes.end());
    CheckHolds(*slot, expected);
    if (pure.Format == TDumpFormat::Raw) {
        Check(expected == Bytes(data, data + std::min<size_t>(size, MaxDumpBytes)), "a raw file not read as it stands");
        Check(loaded.Filled == 0, "a raw file with bytes filled in");
    }
    for (int j = slot->Count; j <= MaxDumpBytes; ++j)
        Check(slot->Bytes[j] == before->Bytes[j], "byte past the data written", j);
    for (int i = slot->Count / 2; i <= MaxDumpBytes; ++i)
        Check(slot->Words[i] == before->Words[i], "word past the data written", i);

    for (const auto& out : outs) {
        for (TOrganization organization : {org8, org16}) {
            const TSaveResult saved = SaveDumpAs(*slot, out.path, organization, out.format);
            Check(saved.Ok, "save failed", static_cast<long>(out.format), organization);
            std::memset(again.get(), 0, sizeof(TDumpSlot));
            const TLoadResult back = LoadDump(*again, out.path);
            Check(back.Ok, "a saved file failed to load", static_cast<long>(out.format), back.Line);
            Check(!back.Truncated && back.Filled == 0, "a saved file loaded cut or filled", static_cast<long>(out.format));
            CheckHolds(*again, expected);
        }
    }
    return 0;
}
