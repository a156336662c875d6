#pragma once
// The file a side stands for, and the one owner of everything about it: which file, the
// format it was read in, the address of the dump's first byte and the ranges the file
// gave, the fingerprint of what was last read from it or written to it, whether the next
// save over it keeps a backup, and how it stands against the disk. OPEN, SAVE, a reload
// and the backup go through it; the side's document holds only the bytes, their history
// and the notices of their changes. A watcher of the disk only tells it what it found.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "ByteSpan.h"
#include "Document.h"
#include "DumpFile.h"
#include "Fingerprint.h"
#include "formats/DumpFormat.h"

// How the file stands against what the side last read from it or wrote to it.
enum class TDiskState {
    Unchanged,  // it holds what the side read or wrote, as far as the last look found
    Changed,    // it holds other contents: another program's, or the other side's save
    Gone,       // no file is there now
};

// What a save did: the save's own result, and the backup kept before it.
struct TSideSave {
    TSaveResult Result;
    // The backup could not be made, so nothing was saved: Result says why.
    bool BackupFailed = false;
    // The backup kept of the file replaced, or the name it was to have when it failed;
    // empty when none was due.
    std::filesystem::path Backup;
};

class TSideFile {
public:
    // --- The file ---
    // The file the side stands for: the one last opened or saved to; empty for none.
    const std::filesystem::path& Path() const { return path_; }
    TDumpFormat Format() const { return format_; }
    // The address byte 0 of the dump had in the file: a load file's lowest, which a save
    // as a load file gives it again.
    uint64_t StartAddress() const { return startAddress_; }
    // The bytes of the dump the file gave, as runs of offsets from byte 0 in order: of a
    // load file its records' ranges, of raw binary and hex-dump text the whole dump.
    const std::vector<TByteSpan>& Ranges() const { return ranges_; }
    // The file's bytes as this side last read or wrote them.
    const TFingerprint& Fingerprint() const { return fingerprint_; }
    // Whether the side last wrote the file, by a save, rather than read it.
    bool Written() const { return written_; }
    // path names the file the side stands for, by this name or another.
    bool IsFile(const std::filesystem::path& path) const;

    // --- Open, reload, save ---
    // Reads path into the document, which then holds its bytes (one Reset for its
    // views), and the side stands for that file. On failure the document and this are
    // left exactly as they were.
    TLoadResult Open(TDumpSlot& document, const std::filesystem::path& path);
    // The file the side stands for, read again.
    TLoadResult Reload(TDumpSlot& document) { return Open(document, path_); }
    // Writes the document to path in format, atomically: a file already there is replaced
    // whole or stays as it was. A load file holds the ranges the file gave and every
    // other byte that holds anything but FF (one typed into a gap); raw binary and hex-dump
    // text hold every byte. With keepBackup, the backup due (BackupDue) is kept first, and
    // when it cannot be made nothing is saved. What saves stopped short left in the folder
    // is removed first. On success the side stands for path in format, and the document
    // counts as saved.
    TSideSave Save(TDumpSlot& document, const std::filesystem::path& path, TDumpFormat format, bool keepBackup);
    // The ranges a save of the document as a load file writes: Ranges(), and the runs of
    // bytes outside them that hold anything but FF; the whole dump when the side stands
    // for no ranges.
    std::vector<TByteSpan> RangesToWrite(const TDumpSlot& document) const;

    // --- Against the disk ---
    // What a look at the file found there now: the fingerprint of its contents as a read
    // takes it, or none when no file is there.
    void Looked(const std::optional<TFingerprint>& onDisk);
    TDiskState DiskState() const;

    // --- Backups ---
    // Whether a save over path keeps the file there as a backup first: the first save over
    // the file the side was opened from, and every save over the side's file while it
    // holds contents the side neither read nor wrote (a new read of the chip that the
    // user kept the side's data over, the other side's save). Only of a file that exists.
    bool BackupDue(const std::filesystem::path& path) const;

private:
    std::filesystem::path path_;
    TDumpFormat format_ = TDumpFormat::Raw;
    uint64_t startAddress_ = 0;
    std::vector<TByteSpan> ranges_;
    TFingerprint fingerprint_;
    bool written_ = false;
    // What the last look found on disk: fingerprint_ until a look finds otherwise.
    std::optional<TFingerprint> disk_;
    // The file last opened, while no save over it has kept its backup.
    std::filesystem::path backupDue_;
};

// Whether two paths name one file; false when either is missing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
