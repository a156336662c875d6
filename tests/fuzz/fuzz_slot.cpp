// Arbitrary sequences of loads, edits, steps, undo, redo, CLEAR, saves and failures on
// one document, checked against a record kept here of every state the document has been
// in. After every step: the document holds exactly the bytes of the record's current
// state and its words follow them; undo and redo reach exactly the states the record
// says; it counts as modified exactly when the current state is not the one last read
// or saved; a change returns a span that covers every byte it changed and tells it once;
// a save writes exactly the bytes and loads back the same; a failed load or save changes
// nothing, in memory or on disk, and tells nothing.
//
// Input, one step after another (op byte % 9 first):
//   0 load:        length (2 bytes, mod 3001), source byte (bit 0: take the file's
//                  bytes from the input, else a pattern seeded by the byte)
//   1 edit:        organization (bit 0), bit 1: the address counted back from the view's
//                  last cell (under 16-bit the odd last byte's, of a dump of odd length),
//                  address (2 bytes, signed), text length (mod 8), text
//   2 save:        format (byte % 3: raw, Intel HEX, S-record); bit 2 clear: then load
//                  the saved file
//   3 failed save: format (byte % 3), bit 2: a folder as target, else a plain-file parent
//   4 failed load: bit 0: a folder, else a missing file
//   5 undo
//   6 redo
//   7 CLEAR:       bit 0: blank the side, else show it again
//   8 a step:      first byte (2 bytes, signed), length (byte % 17), its bytes

#include <sys/stat.h>

#include "DumpFile.h"
#include "Faults.h"
#include "FuzzSupport.h"

using namespace fuzz;

namespace {

// The document as it should be: every state of its bytes that undo and redo can reach.
struct Record {
    std::vector<Bytes> states{Bytes()};
    size_t at = 0;
    long saved = 0;  // the state last read or saved; -1 once none can be reached
    bool loaded = false;
    bool blanked = false;

    const Bytes& Now() const { return states[at]; }
    void Change(const Bytes& bytes)
    {
        states.resize(at + 1);
        if (saved > static_cast<long>(at))
            saved = -1;
        states.push_back(bytes);
        ++at;
        blanked = false;
    }
    void Fresh(const Bytes& bytes)
    {
        states.assign(1, bytes);
        at = 0;
        saved = 0;
        loaded = true;
        blanked = false;
    }
};

void CheckAgrees(const TDumpSlot& slot, const Record& record)
{
    CheckHolds(slot, record.Now());
    Check(slot.Loaded() == record.loaded, "loaded, or not, against the record");
    Check(slot.Blanked() == record.blanked, "blanked, or not, against the record");
    Check(slot.CanUndo() == (record.at > 0), "an undo there should not be, or none where one should be");
    Check(slot.CanRedo() == (record.at + 1 < record.states.size()), "a redo there should not be, or none");
    Check(slot.Modified() == (record.saved != static_cast<long>(record.at)), "modified against the record",
          record.saved, static_cast<long>(record.at));
}

// A call that changed bytes, or should have changed none.
void CheckChange(const Record& record, const Told& told, TByteSpan span, const Bytes* after, bool wasBlanked)
{
    if (!after) {
        Check(span.Empty(), "a change where none should be", span.First, span.Count);
        Check(told.Changes().empty(), "nothing changed, yet a change was told");
        return;
    }
    Check(!span.Empty(), "no change where one should be");
    CheckSpanCovers(span, record.Now(), *after);
    CheckToldBytes(told, span, wasBlanked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string in = Scratch("in.bin");
    static const std::string savedPaths[3] = {Scratch("saved.bin"), Scratch("saved.hex"), Scratch("saved.s19")};
    static const std::string folder = [] {
        std::string path = Scratch("folder.bin");
        ::mkdir(path.c_str(), 0700);
        return path;
    }();
    static const TDumpFormat formats[3] = {TDumpFormat::Raw, TDumpFormat::IntelHex, TDumpFormat::SRecord};

    TDumpSlot slot;
    TSideFile slotFile;
    Record record;
    Bytes onDisk[3];  // what each saved file holds
    bool haveSaved[3] = {false, false, false};
    for (const std::string& path : savedPaths)
        ::unlink(path.c_str());
    Told told(slot);

    Reader input(data, size);
    for (int step = 0; step < 64 && !input.empty(); ++step) {
        told.Clear();
        const bool wasBlanked = record.blanked;
        switch (input.Byte() % 9) {
        case 0: {
            const size_t length = input.Word() % 3001;
            const uint8_t source = input.Byte();
            Bytes file;
            if (source & 1) {
                std::string text = input.Text(length);
                file.assign(text.begin(), text.end());
            } else {
                for (size_t j = 0; j < length; ++j)
                    file.push_back(static_cast<unsigned char>(j * source + (j >> 7)));
            }
            WriteRaw(in, file.data(), file.size());
            const TLoadResult loaded = slotFile.Open(slot, in);
            // At most 3000 bytes, which a dump holds whole.
            Check(loaded.Ok && loaded.Filled == 0 && loaded.StartAddress == 0, "a regular file failed to load");
            record.Fresh(file);
            Check(told.Changes().size() == 1 && told.Changes()[0].Kind == TDumpChange::Reset,
                  "a load not told as one reset");
            Check(slotFile.Path() == std::filesystem::path(in), "a load stands for another file");
            CheckFingerprint(slotFile.Fingerprint(), file, "a load's fingerprint is not that of what it read");
            break;
        }
        case 1: {
            const uint8_t how = input.Byte();
            const TOrganization organization = (how & 1) ? org16 : org8;
            Bytes after = record.Now();
            const int count = static_cast<int>(after.size());
            const int cells = organization == org8 ? count : (count + 1) / 2;
            const int address = (how & 2) ? cells - 1 - static_cast<int16_t>(input.Word()) : static_cast<int16_t>(input.Word());
            const std::string text = input.Text(input.Byte() % 8);
            uint32_t value = 0;
            int width = 0;
            if (ExpectStored(text, organization, count, address, value, width))
                PutCell(after, organization, address, width, value);
            const bool changes = after != record.Now();
            const TByteSpan span = slot.StoreCellText(organization, address, text);
            CheckChange(record, told, span, changes ? &after : nullptr, wasBlanked);
            if (changes)
                record.Change(after);
            break;
        }
        case 2: {
            const uint8_t how = input.Byte();
            const int which = how % 3;
            const TSaveResult result = slotFile.Save(slot, savedPaths[which], formats[which], false).Result;
            Check(result.Ok, "save failed", which);
            Check(told.Changes().size() == 1 && told.Changes()[0].Kind == TDumpChange::Status,
                  "a save not told as one change of status");
            const Bytes file = ReadRaw(savedPaths[which]);
            CheckFingerprint(slotFile.Fingerprint(), file, "a save's fingerprint is not that of the file");
            Check(slotFile.Format() == formats[which], "a save stands for another format", which);
            record.saved = static_cast<long>(record.at);
            CheckAgrees(slot, record);
            onDisk[which] = file;
            haveSaved[which] = true;
            if (formats[which] == TDumpFormat::Raw)
                Check(file == record.Now(), "saved file differs from the document");
            if (how & 4)
                break;
            const TLoadResult loaded = slotFile.Open(slot, savedPaths[which]);
            Check(loaded.Ok && loaded.Filled == 0, "loading a saved file failed", which);
            record.Fresh(record.Now());
            break;
        }
        case 3: {
            const uint8_t how = input.Byte();
            const int which = how % 3;
            const std::string target = (how & 4) ? folder : savedPaths[0] + "/x.bin";
            const Snapshot before(slot, &slotFile);
            const TSaveResult result = slotFile.Save(slot, target, formats[which], false).Result;
            Check(!result.Ok && result.Fault.Code() == TFault::System && !result.Fault.Reason().empty(),
                  "an impossible save succeeded, or failed without the system's reason");
            Check(Snapshot(slot, &slotFile) == before, "a failed save changed the document");
            Check(told.Changes().empty(), "a failed save told a change");
            for (int k = 0; k < 3; ++k)
                if (haveSaved[k])
                    Check(ReadRaw(savedPaths[k]) == onDisk[k], "a failed save changed a saved file", k);
            break;
        }
        case 4: {
            const std::string path = (input.Byte() & 1) ? folder : Scratch("missing.bin");
            const Snapshot before(slot, &slotFile);
            const TLoadResult loaded = slotFile.Open(slot, path);
            Check(!loaded.Ok && loaded.Fault.Code() == TFault::System && !loaded.Fault.Reason().empty(),
                  "an impossible load succeeded, or failed without the system's reason");
            Check(Snapshot(slot, &slotFile) == before, "a failed load changed the document");
            Check(told.Changes().empty(), "a failed load told a change");
            break;
        }
        case 5: {
            const Bytes* after = record.at > 0 ? &record.states[record.at - 1] : nullptr;
            const TByteSpan span = slot.Undo();
            CheckChange(record, told, span, after, wasBlanked);
            if (after) {
                --record.at;
                record.blanked = false;
            }
            break;
        }
        case 6: {
            const Bytes* after = record.at + 1 < record.states.size() ? &record.states[record.at + 1] : nullptr;
            const TByteSpan span = slot.Redo();
            CheckChange(record, told, span, after, wasBlanked);
            if (after) {
                ++record.at;
                record.blanked = false;
            }
            break;
        }
        case 7: {
            const bool blank = input.Byte() & 1;
            if (blank)
                slot.Blank();
            else
                slot.Show();
            const bool changes = blank != record.blanked;
            Check(told.Changes().size() == (changes ? 1u : 0u), "CLEAR told other than once, or when nothing changed");
            if (changes)
                Check(told.Changes()[0].Kind == TDumpChange::Shown, "CLEAR told as another kind");
            record.blanked = blank;
            break;
        }
        case 8: {
            const int first = static_cast<int16_t>(input.Word());
            const size_t length = input.Byte() % 17;
            const std::string bytes = input.Text(length);
            TEditStep stepToApply;
            stepToApply.First = first;
            stepToApply.After.assign(bytes.begin(), bytes.end());
            const Bytes& now = record.Now();
            Bytes after = now;
            const bool within = first >= 0 && static_cast<size_t>(first) + stepToApply.After.size() <= now.size();
            if (within)
                std::copy(stepToApply.After.begin(), stepToApply.After.end(), after.begin() + first);
            const bool changes = within && after != now;
            const TByteSpan span = slot.Apply(stepToApply);
            CheckChange(record, told, span, changes ? &after : nullptr, wasBlanked);
            if (changes)
                record.Change(after);
            break;
        }
        }
        CheckAgrees(slot, record);
    }
    return 0;
}
