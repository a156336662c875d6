// File access on POSIX systems.

#include "FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor on every way out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that an error of the close itself can be reported.
    int close()
    {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is an entry of the target's folder, which the system may keep in memory for
// a while: without this flush, a power cut soon after a save can bring back the old file,
// or on some file systems an empty one, though the save was reported done.
//
// Its failure is not the save's. Once the rename has been made the new file is in place,
// whole (it was flushed before the rename), under its name, and the old one is gone; a
// save reported as failed would tell the user that the old file is still there, and a
// second try could do no better than this one. Some file systems do not flush folders at
// all and refuse to be asked (EINVAL).
void FlushFolderOf(const fs::path& target)
{
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

// Makes room for size bytes, which the read is about to fill. Each first touch of a page
// of fresh memory costs a fault, and a 16 MiB dump in ordinary pages takes four thousand of
// them, which cost more than reading the file. So the room is asked for in huge pages
// where the system hands them out on request (Linux's transparent huge pages in "madvise"
// mode), and its pages are all made present at once (Linux 5.14 on), before the read
// touches them. Where either is refused, the read only goes slower.
void Reserve(std::vector<unsigned char>& buffer, size_t size)
{
    buffer.reserve(size);
#if defined(MADV_HUGEPAGE) || defined(MADV_POPULATE_WRITE)
    if (buffer.capacity() < 64 * 1024)
        return;
    // Only the pages the buffer has to itself: the allocator may keep others beside it.
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(buffer.data());
    void* const first = reinterpret_cast<void*>((start + page - 1) & ~(page - 1));
    const size_t length = ((start + buffer.capacity()) & ~(page - 1)) - reinterpret_cast<uintptr_t>(first);
#ifdef MADV_HUGEPAGE
    if (length >= 4 * 1024 * 1024)
        ::madvise(first, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    ::madvise(first, length, MADV_POPULATE_WRITE);
#endif
#endif
}

}  // namespace

TFileRead ReadFileStart(const fs::path& path, size_t maxBytes)
{
    TFileRead result;
    if (path.empty()) {
        result.Error = SystemReason(ENOENT);
        return result;
    }
    // Non-blocking, so that a FIFO or a device cannot hang the window; only regular
    // files are read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        result.Error = SystemReason(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.Error = SystemReason(errno);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.Error = SystemReason(EISDIR);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.NotRegular = true;
        return result;
    }

    result.Size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    // Room for the file as it stands and one byte more, which tells that it grew; a file
    // that keeps growing gets more as it comes. The bytes come through a small buffer that
    // stays in the cache, so the room is written once, not filled with zeros first.
    std::vector<unsigned char> buffer;
    Reserve(buffer, static_cast<size_t>(std::min<uint64_t>(maxBytes, result.Size + 1)));
    unsigned char chunk[64 * 1024];
    while (buffer.size() < maxBytes) {
        ssize_t n = ::read(fd.get(), chunk, std::min(sizeof chunk, maxBytes - buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.Error = SystemReason(errno);
            return result;
        }
        if (n == 0)
            break;
        if (buffer.capacity() - buffer.size() < static_cast<size_t>(n))
            Reserve(buffer, std::min(maxBytes, std::max<size_t>(2 * buffer.capacity(), 4096)));
        buffer.insert(buffer.end(), chunk, chunk + n);
    }
    result.Bytes = std::move(buffer);
    result.Ok = true;
    return result;
}

TFileWrite WriteFileAtomically(const fs::path& path, const unsigned char* data, size_t size, const fs::path& permissionsOf)
{
    TFileWrite result;
    if (path.empty()) {
        result.Error = SystemReason(ENOENT);
        return result;
    }

    // Saving through a link updates the file it points to and keeps the link, also when
    // that file does not exist yet (a dangling link). Links are followed one by one: a
    // relative link names a path from the link's own folder. A loop of links is left
    // to stat, which reports it.
    fs::path target(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            break;
        fs::path next = fs::read_symlink(target, ec);
        if (ec)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }

    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    // A missing file is what a save makes; any other reason (a loop of links, a name
    // too long) is reported before anything is written. A parent that is not a folder
    // fails below, where the temporary file is made, with the same reason.
    if (!exists && errno != ENOENT && errno != ENOTDIR) {
        result.Error = SystemReason(errno);
        return result;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        result.Error = SystemReason(EISDIR);
        return result;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        result.NotRegular = true;
        return result;
    }
    // The rename needs only a writable folder, so a file its owner made read-only would
    // be replaced all the same; a save onto it is refused as a write into it would be.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        result.Error = SystemReason(errno);
        return result;
    }

    fs::path temporary;
    int fdNumber = -1;
    for (unsigned attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
        temporary = TemporaryPathFor(target, attempt);
        fdNumber = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdNumber < 0 && errno != EEXIST)
            break;
    }
    if (fdNumber < 0) {
        result.Error = SystemReason(errno);
        return result;
    }
    FileDescriptor fd(fdNumber);

    auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        result.Error = SystemReason(error);
        return result;
    };

    // The replacement keeps the permissions of the file it replaces; a copy takes those of
    // its original, so that a dump only its owner may read is not copied for all to read.
    struct stat original {};
    const bool copied = !exists && !permissionsOf.empty() && ::stat(permissionsOf.c_str(), &original) == 0 &&
                        S_ISREG(original.st_mode);
    if ((exists || copied) && ::fchmod(fd.get(), (exists ? existing : original).st_mode & 07777) != 0)
        return fail(errno);

    if (!WriteAll(fd.get(), data, size))
        return fail(errno);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);
    FlushFolderOf(target);

    result.Ok = true;
    return result;
}

unsigned long CurrentProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

bool ProcessMayRun(unsigned long id)
{
    // 0 and ids past pid_t's range name no one process: none runs under them.
    if (id == 0 || id > static_cast<unsigned long>(INT_MAX))
        return false;
    // A process of another user answers EPERM: it runs all the same.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}
