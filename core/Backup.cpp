#include "Backup.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "FileAccess.h"

std::filesystem::path BackupPathFor(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    backup += ".bak";
    std::error_code error;
    // symlink_status looks at a link itself, so even a dangling link counts as a taken name.
    for (unsigned n = 1; std::filesystem::exists(std::filesystem::symlink_status(backup, error)); ++n) {
        // Starts afresh from file: dump.bin.bak is followed by dump.bin.1.bak, not
        // dump.bin.bak.1.bak.
        backup = file;
        backup += "." + std::to_string(n) + ".bak";
    }
    return backup;
}

TSaveResult KeepBackup(const std::filesystem::path& file, std::filesystem::path& backup)
{
    TSaveResult result;
    backup = BackupPathFor(file);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        result.Fault = FileFault(false, error.message());
        return result;
    }
    // One byte more than the file holds: a file that grew since is not cut short unseen.
    const TFileRead read = ReadFileStart(file, static_cast<std::size_t>(size) + 1);
    if (!read.Ok) {
        result.Fault = FileFault(read.NotRegular, read.Error);
        return result;
    }
    // The copy is as private as the file: a dump only its owner may read stays so.
    const TFileWrite written = WriteFileAtomically(backup, read.Bytes.data(), read.Bytes.size(), file);
    result.Ok = written.Ok;
    if (!written.Ok)
        result.Fault = FileFault(written.NotRegular, written.Error);
    return result;
}
