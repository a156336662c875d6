// Arbitrary sequences of loads, edits and saves on Slot1, checked against a plain copy
// of the bytes the slot should hold. After every step: Count at most 2048, both views
// agree with that copy (so with each other), a save writes exactly it and loads back
// the same, a failed load or save changes nothing, in memory or on disk.
//
// Input, one step after another (op byte % 5 first):
//   0 load:        length (2 bytes, mod 3001), source byte (bit 0: take the file's
//                  bytes from the input, else a pattern seeded by the byte)
//   1 edit:        organization (bit 0), address (2 bytes, signed), text length (mod 8), text
//   2 save, load:  organization (bit 0)
//   3 failed save: organization (bit 0), bit 1: a folder as target, else a plain-file parent
//   4 failed load: bit 0: a folder, else a missing file

#include <memory>

#include <sys/stat.h>

#include "FuzzSupport.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string in = Scratch("in.bin");
    static const std::string saved = Scratch("saved.bin");
    static const std::string folder = [] {
        std::string path = Scratch("folder.bin");
        ::mkdir(path.c_str(), 0700);
        return path;
    }();
    static std::unique_ptr<TDumpSlot> before(new TDumpSlot{});

    TDumpSlot& slot = Slot1;
    std::memset(&slot, 0, sizeof slot);
    ::unlink(saved.c_str());
    Bytes model;          // what the slot holds
    Bytes onDisk;         // what the saved file holds
    bool haveSaved = false;

    Reader input(data, size);
    for (int step = 0; step < 64 && !input.empty(); ++step) {
        switch (input.Byte() % 5) {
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
            TLoadResult loaded = LoadDump(slot, in);
            Check(loaded.Ok, "a regular file failed to load");
            Check(loaded.Truncated == (file.size() > MaxDumpBytes), "Truncated wrong");
            model.assign(file.begin(), file.begin() + std::min<size_t>(file.size(), MaxDumpBytes));
            break;
        }
        case 1: {
            const TOrganization organization = (input.Byte() & 1) ? org16 : org8;
            const int address = static_cast<int16_t>(input.Word());
            const std::string text = input.Text(input.Byte() % 8);
            *before = slot;
            uint32_t value = 0;
            const bool expected = ExpectStored(text, organization, slot.Count, address, value);
            const bool stored = StoreCellText(slot, organization, address, text);
            Check(stored == expected, "stored when it should not, or the other way", stored, expected);
            if (!stored) {
                Check(SameSlot(slot, *before), "a refused text changed the slot");
            } else if (organization == org8) {
                model[static_cast<size_t>(address)] = static_cast<unsigned char>(value);
            } else {
                model[static_cast<size_t>(2 * address)] = static_cast<unsigned char>(value >> 8);
                model[static_cast<size_t>(2 * address + 1)] = static_cast<unsigned char>(value & 0xFF);
            }
            break;
        }
        case 2: {
            const TOrganization organization = (input.Byte() & 1) ? org16 : org8;
            TSaveResult result = SaveDump(slot, saved, organization);
            Check(result.Ok, "save failed", organization);
            onDisk = ReadRaw(saved);
            haveSaved = true;
            Check(onDisk == model, "saved file differs from the slot", organization);
            TLoadResult loaded = LoadDump(slot, saved);
            Check(loaded.Ok && !loaded.Truncated, "loading a saved file failed");
            break;
        }
        case 3: {
            const uint8_t how = input.Byte();
            const TOrganization organization = (how & 1) ? org16 : org8;
            const std::string target = (how & 2) ? folder : saved + "/x.bin";
            *before = slot;
            TSaveResult result = SaveDump(slot, target, organization);
            Check(!result.Ok && !result.Error.empty(), "an impossible save succeeded");
            Check(SameSlot(slot, *before), "a failed save changed the slot");
            if (haveSaved)
                Check(ReadRaw(saved) == onDisk, "a failed save changed the saved file");
            break;
        }
        case 4: {
            const std::string path = (input.Byte() & 1) ? folder : Scratch("missing.bin");
            *before = slot;
            TLoadResult loaded = LoadDump(slot, path);
            Check(!loaded.Ok && !loaded.Error.empty(), "an impossible load succeeded");
            Check(SameSlot(slot, *before), "a failed load changed the slot");
            break;
        }
        }
        CheckHolds(slot, model);
    }
    return 0;
}
