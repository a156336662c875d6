// The file a side stands for: what an open takes from it, the ranges a save of a load
// file writes, when a save keeps a backup, and how it stands against the disk.

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "SideFile.h"
#include "formats/DumpFormats.h"

using namespace coretest;

namespace {

// A load file's text of records of the given bytes at the given addresses.
Bytes IntelHexOf(const std::vector<std::pair<uint32_t, Bytes>>& pieces)
{
    std::string text;
    for (const auto& piece : pieces) {
        const Bytes record = formats::WriteIntelHex(piece.second, piece.first);
        // Each piece's own end record is dropped: one ends the file.
        text.append(record.begin(), record.end() - 12);
    }
    text += ":00000001FF\n";
    return Bytes(text.begin(), text.end());
}

std::vector<std::pair<int, int>> Runs(const std::vector<TByteSpan>& spans)
{
    std::vector<std::pair<int, int>> runs;
    for (const TByteSpan& span : spans)
        runs.emplace_back(span.First, span.Count);
    return runs;
}

}  // namespace

TEST_CASE("openTakesTheFilesRanges")
{
    TempFolder dir;
    const fs::path path = dir.Path("sparse.hex");
    // Records out of order, and two that meet end to end.
    WriteFile(path, IntelHexOf({{0x1010, Pattern(16, 1)}, {0x1000, Pattern(16, 2)}, {0x1080, Pattern(8, 3)}}));
    TSideFile file;
    TDumpSlot document;
    const TLoadResult loaded = file.Open(document, path);
    REQUIRE(loaded.Ok);
    CHECK(file.Path() == path);
    CHECK(file.Format() == TDumpFormat::IntelHex);
    CHECK(file.StartAddress() == 0x1000);
    CHECK(document.Count() == 0x88);
    CHECK(Runs(file.Ranges()) == std::vector<std::pair<int, int>>{{0, 0x20}, {0x80, 8}});
    CHECK(file.Fingerprint() == FingerprintOf(ReadFile(path)));
    CHECK(file.DiskState() == TDiskState::Unchanged);

    // What a save writes: the ranges, and a gap's bytes that hold anything but FF.
    CHECK(Runs(file.RangesToWrite(document)) == std::vector<std::pair<int, int>>{{0, 0x20}, {0x80, 8}});
    TEditStep step;
    step.First = 0x20;
    step.After = {0x12, 0xFF, 0x34};
    document.Apply(step);
    step.First = 0x7F;
    step.After = {0x56};
    document.Apply(step);
    CHECK(Runs(file.RangesToWrite(document)) ==
          std::vector<std::pair<int, int>>{{0, 0x21}, {0x22, 1}, {0x7F, 9}});

    // A raw file gives every byte: no ranges, and a save writes the whole dump.
    const fs::path raw = dir.Path("chip.bin");
    WriteFile(raw, Pattern(64, 4));
    REQUIRE(file.Open(document, raw).Ok);
    CHECK(file.Ranges().empty());
    CHECK(file.RangesToWrite(document).empty());
    CHECK(file.StartAddress() == 0);
}

TEST_CASE("aSaveOfASparseLoadFileKeepsItsGaps")
{
    TempFolder dir;
    const fs::path path = dir.Path("sparse.s19");
    TSideFile file;
    TDumpSlot document;
    WriteFile(dir.Path("two.hex"), IntelHexOf({{0, Pattern(16, 5)}, {0x1000, Pattern(16, 6)}}));
    REQUIRE(file.Open(document, dir.Path("two.hex")).Ok);
    CHECK(!file.Written());
    const TSideSave save = file.Save(document, path, TDumpFormat::SRecord, false);
    REQUIRE(save.Result.Ok);
    CHECK(file.Written());
    CHECK(save.Backup.empty());
    const Bytes written = ReadFile(path);
    const std::string text(written.begin(), written.end());
    // S0, two data records, S5 count of 2, S9.
    CHECK(std::count(text.begin(), text.end(), '\n') == 5);
    CHECK(text.find("S5030002") != std::string::npos);
    CHECK(file.Path() == path);
    CHECK(file.Format() == TDumpFormat::SRecord);
    CHECK(file.Fingerprint() == FingerprintOf(written));
    CHECK(!document.Modified());
    TSideFile again;
    TDumpSlot back;
    REQUIRE(again.Open(back, path).Ok);
    CHECK(back.Bytes() == document.Bytes());
    CHECK(Runs(again.Ranges()) == Runs(file.Ranges()));
    REQUIRE(file.Reload(document).Ok);
    CHECK(!file.Written());
}

TEST_CASE("backupDueAndTheDisk")
{
    TempFolder dir;
    const fs::path path = dir.Path("chip.bin");
    const fs::path other = dir.Path("other.bin");
    WriteFile(path, Pattern(32, 7));
    WriteFile(other, Pattern(32, 8));
    TSideFile file;
    TDumpSlot document;
    REQUIRE(file.Open(document, path).Ok);
    // The first save over the file opened keeps it; one to another file does not.
    CHECK(file.BackupDue(path));
    CHECK(!file.BackupDue(other));
    CHECK(!file.BackupDue(dir.Path("new.bin")));
    TSideSave save = file.Save(document, path, TDumpFormat::Raw, true);
    REQUIRE(save.Result.Ok);
    CHECK(save.Backup == dir.Path("chip.bin.bak"));
    CHECK(ReadFile(save.Backup) == Pattern(32, 7));
    CHECK(!file.BackupDue(path));
    CHECK(file.DiskState() == TDiskState::Unchanged);

    // Another program's read over it, which the side keeps its data over: the file holds
    // what the side neither read nor wrote, and the next save keeps it too.
    const Bytes newRead = Pattern(32, 9);
    WriteFile(path, newRead);
    file.Looked(FingerprintOf(newRead));
    CHECK(file.DiskState() == TDiskState::Changed);
    CHECK(file.BackupDue(path));
    save = file.Save(document, path, TDumpFormat::Raw, true);
    REQUIRE(save.Result.Ok);
    CHECK(save.Backup == dir.Path("chip.bin.1.bak"));
    CHECK(ReadFile(save.Backup) == newRead);
    CHECK(file.DiskState() == TDiskState::Unchanged);
    CHECK(!file.BackupDue(path));

    // The same contents seen again are no change; a file gone is neither.
    file.Looked(file.Fingerprint());
    CHECK(file.DiskState() == TDiskState::Unchanged);
    file.Looked(std::nullopt);
    CHECK(file.DiskState() == TDiskState::Gone);
    CHECK(!file.BackupDue(path));
    // Backups turned off: none, due or not.
    file.Looked(FingerprintOf(newRead));
    save = file.Save(document, path, TDumpFormat::Raw, false);
    REQUIRE(save.Result.Ok);
    CHECK(save.Backup.empty());
    CHECK(Entries(dir.path()) == std::set<std::string>{"chip.bin", "chip.bin.bak", "chip.bin.1.bak", "other.bin"});
}

// A save that fails leaves the file and no backup, and the next save is again the first.
TEST_CASE("aFailedSaveKeepsNoBackup")
{
    TempFolder dir;
    const fs::path path = dir.Path("chip.bin");
    WriteFile(path, Pattern(32, 10));
    TSideFile file;
    TDumpSlot document;
    REQUIRE(file.Open(document, path).Ok);
    // A folder where the file would go: the save is refused before anything is written.
    const fs::path folder = dir.Path("folder.bin");
    fs::create_directory(folder);
    TSideSave save = file.Save(document, folder, TDumpFormat::Raw, true);
    CHECK(!save.Result.Ok);
    CHECK(save.Backup.empty());
    CHECK(file.Path() == path);
    CHECK(file.BackupDue(path));
}
