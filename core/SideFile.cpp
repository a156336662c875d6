#include "SideFile.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "Backup.h"
#include "FileAccess.h"
#include "formats/DumpFormats.h"

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

bool TSideFile::IsFile(const std::filesystem::path& path) const
{
    return SameFile(path_, path);
}

TLoadResult TSideFile::Open(TDumpSlot& document, const std::filesystem::path& path)
{
    // Nothing changes until the whole file has been read without a fault.
    TDumpRead read = ReadDumpFile(path);
    if (!read.Result.Ok)
        return read.Result;
    path_ = path;
    format_ = read.Format;
    startAddress_ = read.Result.StartAddress;
    ranges_ = std::move(read.Ranges);
    fingerprint_ = read.Fingerprint;
    disk_ = fingerprint_;
    backupDue_ = path;
    written_ = false;
    // Told last, so that the document's views find the side standing for its new file.
    document.Replace(std::move(read.Bytes));
    return read.Result;
}

std::vector<TByteSpan> TSideFile::RangesToWrite(const TDumpSlot& document) const
{
    const int count = document.Count();
    if (ranges_.empty())
        return {};
    // A gap's bytes read FF; one that holds anything else was typed, pasted or taken there
    // and is the user's data now.
    std::vector<TByteSpan> out;
    const auto add = [&out](int from, int end) {
        if (!out.empty() && out.back().End() == from)
            out.back().Count += end - from;
        else
            out.push_back({from, end - from});
    };
    const std::vector<uint8_t>& bytes = document.Bytes();
    const auto gap = [&](int from, int end) {
        for (int at = from; at < end;) {
            if (bytes[static_cast<size_t>(at)] == 0xFF) {
                ++at;
                continue;
            }
            const int first = at;
            while (at < end && bytes[static_cast<size_t>(at)] != 0xFF)
                ++at;
            add(first, at);
        }
    };
    int at = 0;
    for (const TByteSpan& range : ranges_) {
        const int first = std::min(range.First, count);
        const int end = std::min(range.End(), count);
        gap(at, first);
        if (end > first)
            add(first, end);
        at = std::max(at, end);
    }
    gap(at, count);
    return out;
}

TSideSave TSideFile::Save(TDumpSlot& document, const std::filesystem::path& path, TDumpFormat format, bool keepBackup)
{
    TSideSave save;
    RemoveLeftoverTemporaries(path.parent_path());
    if (keepBackup && BackupDue(path)) {
        save.Result = KeepBackup(path, save.Backup);
        if (!save.Result.Ok) {
            save.BackupFailed = true;
            return save;
        }
    }
    const bool loadFile = format == TDumpFormat::IntelHex || format == TDumpFormat::SRecord;
    std::vector<TByteSpan> written = loadFile ? RangesToWrite(document) : std::vector<TByteSpan>();
    const std::vector<uint8_t> data = WriteDumpFile(format, document.Bytes(), startAddress_, written);
    save.Result = SaveFile(data, path);
    if (!save.Result.Ok) {
        // The file is as it was, so the copy made of it has nothing to keep.
        if (!save.Backup.empty()) {
            std::error_code error;
            std::filesystem::remove(save.Backup, error);
            save.Backup.clear();
        }
        return save;
    }
    if (!save.Backup.empty() && SameFile(backupDue_, path))
        backupDue_.clear();
    path_ = path;
    format_ = format;
    ranges_ = std::move(written);
    // As a read of the file would take it, so that a look at the disk finds the file as
    // the save left it.
    fingerprint_ = FingerprintAsRead(path, data);
    disk_ = fingerprint_;
    written_ = true;
    // Told last, so that the document's views find the side standing for its new file.
    document.MarkSaved();
    return save;
}

void TSideFile::Looked(const std::optional<TFingerprint>& onDisk)
{
    disk_ = onDisk;
}

TDiskState TSideFile::DiskState() const
{
    if (!disk_)
        return TDiskState::Gone;
    return *disk_ == fingerprint_ ? TDiskState::Unchanged : TDiskState::Changed;
}

bool TSideFile::BackupDue(const std::filesystem::path& path) const
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return false;
    return SameFile(backupDue_, path) || (IsFile(path) && DiskState() == TDiskState::Changed);
}
