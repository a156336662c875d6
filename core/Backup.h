#pragma once
// The backup kept of a file a save is about to replace, so that the first reading of a
// chip is never lost to a save over it.

#include <filesystem>

#include "DumpFile.h"

// The name the backup of file gets beside it: NAME.bak, or NAME.1.bak, NAME.2.bak... when
// that exists, so that no older backup is ever replaced.
std::filesystem::path BackupPathFor(const std::filesystem::path& file);

// Copies file, as it is on disk, to BackupPathFor(file) by the same atomic, checked write a
// save makes, with the file's permissions (on Windows, its attributes); backup is set to
// the name used. When it fails, nothing was written and the fault says why.
TSaveResult KeepBackup(const std::filesystem::path& file, std::filesystem::path& backup);
