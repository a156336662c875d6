#include "DumpModel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TDumpSlot Slot1{};
TDumpSlot Slot2{};
int32_t CurrentAddress = 0;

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

// An existing file that the user may not write is refused, as an editor refuses it,
// although the folder would let the rename of a new copy replace it: write protection
// is how an original read is kept safe. The system decides, root's rights included.
// Returns 0, or the system's reason.
int ExistingFileRefusal(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// A name for the temporary file that no other save, of this process or another, is using
// at the same moment: the process id and a count of the names made. A file left by a
// process long gone may still bear it; the exclusive create finds that, and the next
// name is tried.
std::string TemporaryName(const std::string& base)
{
    static std::atomic<unsigned> counter{0};
    return "." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

int Digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

TOrganization OrganizationFromIndex(int itemIndex)
{
    return itemIndex == 0 ? org8 : org16;
}

int ViewCount(const TDumpSlot& slot, TOrganization organization)
{
    return organization == org8 ? slot.Count : slot.Count / 2;
}

TLoadResult LoadDump(TDumpSlot& slot, const std::string& path)
{
    TLoadResult result;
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
        result.Error = "Not a regular file";
        return result;
    }

    // One byte more than a dump can hold tells whether the file was longer.
    unsigned char buffer[MaxDumpBytes + 2];
    size_t got = 0;
    while (got < MaxDumpBytes + 1) {
        ssize_t n = ::read(fd.get(), buffer + got, MaxDumpBytes + 1 - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.Error = SystemReason(errno);
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }

    result.Truncated = got > MaxDumpBytes;
    slot.Count = static_cast<int32_t>(result.Truncated ? MaxDumpBytes : got);
    SplitDump(slot, buffer);
    result.Ok = true;
    return result;
}

void SplitDump(TDumpSlot& slot, const unsigned char* raw)
{
    for (int i = 0; i < slot.Count / 2; ++i)
        slot.Words[i] = raw[2 * i] * 256 + raw[2 * i + 1];
    for (int j = 0; j < slot.Count; ++j)
        slot.Bytes[j] = raw[j];
}

std::vector<unsigned char> DumpBytes(const TDumpSlot& slot, TOrganization organization)
{
    std::vector<unsigned char> data;
    data.reserve(static_cast<size_t>(slot.Count));
    if (organization == org16) {
        for (int i = 0; i < slot.Count / 2; ++i) {
            data.push_back(static_cast<unsigned char>((slot.Words[i] & 0xFF00) >> 8));
            data.push_back(static_cast<unsigned char>(slot.Words[i] & 0xFF));
        }
        // An odd last byte belongs to no word, but it is part of the dump.
        if (slot.Count % 2 != 0)
            data.push_back(static_cast<unsigned char>(slot.Bytes[slot.Count - 1] & 0xFF));
    } else {
        for (int j = 0; j < slot.Count; ++j)
            data.push_back(static_cast<unsigned char>(slot.Bytes[j] & 0xFF));
    }
    return data;
}

TSaveResult SaveDump(const TDumpSlot& slot, const std::string& path, TOrganization organization)
{
    namespace fs = std::filesystem;
    TSaveResult result;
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
        result.Error = "Not a regular file";
        return result;
    }

    if (exists) {
        if (int refusal = ExistingFileRefusal(target.string())) {
            result.Error = SystemReason(refusal);
            return result;
        }
    }

    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string base = target.filename().string();

    std::string temporary;
    int fdNumber = -1;
    for (int attempt = 0; attempt < 100 && fdNumber < 0; ++attempt) {
        temporary = (folder / TemporaryName(base)).string();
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

    // The replacement keeps the permissions of the file it replaces.
    if (exists && ::fchmod(fd.get(), existing.st_mode & 07777) != 0)
        return fail(errno);

    std::vector<unsigned char> data = DumpBytes(slot, organization);
    if (!WriteAll(fd.get(), data.data(), data.size()))
        return fail(errno);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);

    result.Ok = true;
    return result;
}

std::vector<uint8_t> ReadBytes(const TDumpSlot& slot, int first, int count)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int j = first; j < first + count; ++j)
        bytes.push_back(static_cast<uint8_t>(slot.Bytes[j] & 0xFF));
    return bytes;
}

void WriteBytes(TDumpSlot& slot, int first, const std::vector<uint8_t>& bytes)
{
    const int end = std::min(first + static_cast<int>(bytes.size()), static_cast<int>(slot.Count));
    for (int j = std::max(first, 0); j < end; ++j)
        slot.Bytes[j] = bytes[static_cast<size_t>(j - first)];
    // Every word touched by the range, whole words only, as a load builds them.
    for (int i = std::max(first, 0) / 2; i < slot.Count / 2 && 2 * i < end; ++i)
        slot.Words[i] = slot.Bytes[2 * i] * 256 + slot.Bytes[2 * i + 1];
}

bool ParseCellText(const std::string& text, uint32_t& value)
{
    if (text.empty())
        return false;
    uint64_t parsed = 0;
    for (char c : text) {
        int digit = Digit(c);
        if (digit < 0)
            return false;
        parsed = parsed * 16 + static_cast<uint64_t>(digit);
        if (parsed > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool StoreCellText(TDumpSlot& slot, TOrganization organization, int address, const std::string& text)
{
    uint32_t value = 0;
    if (!ParseCellText(text, value))
        return false;
    if (address < 0 || address >= ViewCount(slot, organization))
        return false;
    if (value > (organization == org8 ? 0xFFu : 0xFFFFu))
        return false;
    if (organization == org8)
        WriteBytes(slot, address, {static_cast<uint8_t>(value)});
    else
        WriteBytes(slot, 2 * address, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)});
    return true;
}

std::string Hex(uint32_t v, int digits)
{
    static const char symbols[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), symbols[v % 16]);
        v /= 16;
    } while (v != 0);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}
