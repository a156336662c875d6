#pragma once
// The dump model's only contact with the file system. Each platform has its own side,
// FileAccess_posix.cpp or FileAccess_win32.cpp (core/CMakeLists.txt builds one of them);
// both keep the same rules, and report failures in the system's own words, as UTF-8, or
// as a flag where the refusal is the program's own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TFileRead {
    bool Ok = false;
    std::vector<unsigned char> Bytes;  // the file's first bytes, at most the number asked for
    std::uint64_t Size = 0;            // the file's size as the system gave it when it was opened
    bool NotRegular = false;           // when !Ok: the path names a device, a pipe or a socket
    std::string Error;                 // otherwise the system's reason when !Ok
};

// Reads the first maxBytes bytes of path, or all of a shorter file. Only a regular file
// is read: a folder, a device or a pipe is refused at once, without waiting on it. The
// memory taken follows the file's size, not maxBytes, so a large limit costs a small
// file nothing.
TFileRead ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);

struct TFileWrite {
    bool Ok = false;
    bool NotRegular = false;  // when !Ok: the target is a device, a pipe or a socket
    std::string Error;        // otherwise the system's reason when !Ok
};

// Makes path hold exactly the given bytes, or fails and leaves it exactly as it was.
// The bytes go to a temporary file in the target's folder, which is flushed to disk and
// then renamed over the target; every step is checked, and a failure removes the
// temporary file. Refused before anything is written: a target that is a folder or no
// regular file, and an existing file the user may not write. A link is followed and
// stays a link; the file it names gets the data. A replaced file keeps its permissions
// (on Windows, the attributes a user sets); a new one takes those of permissionsOf when
// it is given and exists, as a copy of that file should.
TFileWrite WriteFileAtomically(const std::filesystem::path& path, const unsigned char* data, std::size_t size,
                               const std::filesystem::path& permissionsOf = {});

// The name of the attempt-th temporary file for target: hidden beside it on POSIX, and
// different at every call, so that two saves of one file never share a temporary file.
// It names this program and its process, ".NAME.tarvane_dump-PROCESS-NUMBER.tmp", so that
// what a save stopped short leaves behind (killed, a power cut) can be told apart from
// anyone else's files, and from a save still running in another window.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, unsigned attempt);

// Removes from folder the temporary files that saves left there when they were stopped
// short: those TemporaryPathFor names whose process no longer runs. Nothing else is
// touched; a file that cannot be removed stays. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// The platform's side of that: this process's id, and whether a process of an id may be
// running now (false only when the system says that none does).
unsigned long CurrentProcessId();
bool ProcessMayRun(unsigned long id);
