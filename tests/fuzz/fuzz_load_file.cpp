// Arbitrary files that are not named .bin opened by a side's file, so that their first
// line picks raw binary, Intel HEX, S-record or hex-dump text: a load never leaves more than
// MaxDumpBytes bytes; a failure leaves the document exactly as it was, tells nothing, and
// gives a load-file fault with the arguments its code promises; a success holds what the
// pure reader gives, from the address it gives; saving in every format then loading again
// gives those bytes back at that address (raw binary at 0) with nothing filled in. Named
// as a load file, the same contents are read the same, or refused when they are no load
// file.

#include <algorithm>

#include "DumpFile.h"
#include "DumpFormats.h"
#include "FuzzSupport.h"

using namespace fuzz;

namespace {

// Whether a load file may be refused with the fault; the fields each fault carries are its
// type's.
bool LoadFileFault(TFault code)
{
    switch (code) {
    case TFault::None:
    case TFault::System:
    case TFault::NotRegularFile:
    case TFault::LoadFileTooLong:
        return false;
    default:
        return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string in = Scratch("in.dump");
    static const struct {
        TDumpFormat format;
        std::string path;
    } outs[] = {{TDumpFormat::Raw, Scratch("out.bin")},
                {TDumpFormat::IntelHex, Scratch("out.hex")},
                {TDumpFormat::SRecord, Scratch("out.s19")},
                {TDumpFormat::HexDumpText, Scratch("out.txt")}};

    // What a load must either leave alone or leave nothing of: another dump, edited.
    TDumpSlot slot(Bytes(300, 0x5A));
    TSideFile slotFile;
    slot.StoreCellText(org16, 9, "1234");
    const Snapshot before(slot, &slotFile);
    Told told(slot);

    WriteRaw(in, data, size);
    const TLoadResult loaded = slotFile.Open(slot, in);
    const TReadResult pure = ReadDumpContents(in, Bytes(data, data + size));
    Check(loaded.Ok == pure.Ok, "the file and the pure reader disagree");
    {
        const Bytes contents(data, data + size);
        const TReadResult named = ReadDumpContents("in.hex", contents);
        if (FormatOfFile("in.hex", data, std::min<size_t>(size, MaxDumpBytes + 1)) == TDumpFormat::Raw)
            Check(!named.Ok && named.Fault.Code() == TFault::NotALoadFile && named.Fault.Line == 0 &&
                      named.Fault.What == TFaultWhat(faults::NotALoadFile{TDumpFormat::IntelHex}),
                  "a .hex file that is no load file not refused as none");
        else
            Check(named.Ok == pure.Ok && named.Bytes == pure.Bytes && named.Fault.Code() == pure.Fault.Code(),
                  "a load file read otherwise under a load file's name");
    }
    if (!loaded.Ok) {
        const TFaultInfo& fault = loaded.Fault;
        Check(LoadFileFault(fault.Code()), "a refused load file without a load-file fault", static_cast<long>(fault.Code()));
        Check(fault.Line >= 0 && fault.Line <= static_cast<long>(std::count(data, data + size, '\n')) + 1,
              "a line the file does not have", fault.Line);
        Check((fault.Line == 0) ==
                  (fault.Code() == TFault::NoEnd || fault.Code() == TFault::NotALoadFile || fault.Code() == TFault::TooLong),
              "a line given or missing", fault.Line);
        if (const auto* tooLong = fault.As<faults::TooLong>())
            Check(tooLong->Bytes > static_cast<uint64_t>(MaxDumpBytes) &&
                      tooLong->LargestDump == static_cast<uint64_t>(MaxDumpBytes),
                  "a dump refused as too long that is not");
        if (const auto* tooHigh = fault.As<faults::AddressTooHigh>())
            Check(tooHigh->Highest >= AddressSpaceEnd, "an address refused as too high that is not");
        Check(fault.Code() != TFault::NotALoadFile, "a file not named as a load file refused as none");
        Check(fault.Code() == pure.Fault.Code() && fault.Line == pure.Fault.Line && fault.What == pure.Fault.What,
              "the file and the pure reader give different faults");
        Check(Snapshot(slot, &slotFile) == before, "a refused file changed the document");
        Check(told.Changes().empty(), "a refused file told a change");
        return 0;
    }
    Check(loaded.Fault.Code() == TFault::None, "a fault on success");
    Check(slot.Count() <= MaxDumpBytes, "more than MaxDumpBytes bytes", slot.Count());
    Check(slotFile.StartAddress() == pure.StartAddress, "the document starts at another address than the file");
    Check(slotFile.StartAddress() + static_cast<uint64_t>(slot.Count()) <= AddressSpaceEnd, "bytes past 4 GiB");
    Check(loaded.Filled >= 0 && loaded.Filled <= slot.Count(), "filled out of range", loaded.Filled, slot.Count());
    const Bytes expected(pure.Bytes.begin(), pure.Bytes.end());
    CheckHolds(slot, expected);
    Check(slotFile.Format() == pure.Format, "the document stands for another format");
    Check(!slot.CanUndo() && !slot.Modified(), "a history left from before the load");
    if (pure.Format == TDumpFormat::Raw) {
        Check(expected == Bytes(data, data + size), "a raw file not read as it stands");
        Check(loaded.Filled == 0 && slotFile.StartAddress() == 0, "a raw file with bytes filled in or an address");
    } else {
        // A load file is read whole.
        CheckFingerprint(slotFile.Fingerprint(), Bytes(data, data + size), "the fingerprint is not that of the file");
    }

    // Every size is written and read back in the core tests; here the many small dumps keep
    // the fuzzing quick, which a dump of megabytes written four times would not.
    if (expected.size() > 65536)
        return 0;
    for (const auto& out : outs) {
        const TSaveResult saved = slotFile.Save(slot, out.path, out.format, false).Result;
        Check(saved.Ok, "save failed", static_cast<long>(out.format));
        Check(slotFile.Format() == out.format, "a saved document stands for another format", static_cast<long>(out.format));
        TDumpSlot again;
        TSideFile againFile;
        const TLoadResult back = againFile.Open(again, out.path);
        Check(back.Ok, "a saved file failed to load", static_cast<long>(out.format), back.Fault.Line);
        Check(back.Filled == 0, "a saved file loaded filled", static_cast<long>(out.format));
        // Raw binary has no addresses, and no other format gives one to no bytes.
        const bool addressed = out.format != TDumpFormat::Raw && !expected.empty();
        Check(againFile.StartAddress() == (addressed ? slotFile.StartAddress() : 0), "a saved file read back at another address",
              static_cast<long>(out.format));
        // Hex-dump text of no bytes is an empty file, which reads as raw binary.
        const bool emptyText = out.format == TDumpFormat::HexDumpText && expected.empty();
        Check(againFile.Format() == (emptyText ? TDumpFormat::Raw : out.format), "a saved file read in another format",
              static_cast<long>(out.format));
        CheckHolds(again, expected);
        Check(againFile.Fingerprint() == slotFile.Fingerprint(), "a saved file read back with another fingerprint",
              static_cast<long>(out.format));
    }
    return 0;
}
