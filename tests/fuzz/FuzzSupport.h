#pragma once
// Shared by the fuzz targets of the dump model: a scratch folder for dump files, and the
// checks each target makes after every step. A broken invariant aborts, which libFuzzer
// reports as a crash with the input that caused it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "DumpModel.h"

namespace fuzz {

using Bytes = std::vector<unsigned char>;

[[noreturn]] inline void Broken(const char* what, long a = 0, long b = 0)
{
    std::fprintf(stderr, "invariant broken: %s (%ld, %ld)\n", what, a, b);
    std::abort();
}

inline void Check(bool ok, const char* what, long a = 0, long b = 0)
{
    if (!ok)
        Broken(what, a, b);
}

// One folder per process, on tmpfs where there is one: every save ends in fsync, which
// on a disk would cost more than the rest of an iteration.
inline const std::string& ScratchDir()
{
    static const std::string dir = [] {
        std::string base = "/tmp";
        if (const char* tmp = std::getenv("TMPDIR"))
            base = tmp;
        if (::access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        std::string pattern = base + "/tarvane-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Broken("cannot make a scratch folder");
        std::string made = pattern;
        static std::string toRemove;
        toRemove = made;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(toRemove, ec);
        });
        return made;
    }();
    return dir;
}

inline std::string Scratch(const char* name)
{
    return ScratchDir() + "/" + name;
}

inline void WriteRaw(const std::string& path, const unsigned char* data, size_t size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0, "cannot write a scratch file");
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        Check(n > 0, "short write of a scratch file");
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

inline Bytes ReadRaw(const std::string& path)
{
    Bytes data;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "cannot read back a saved file");
    unsigned char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    ::close(fd);
    return data;
}

// Count within bounds, and word i made of bytes 2i (high) and 2i+1.
inline void CheckViews(const TDumpSlot& slot)
{
    Check(slot.Count >= 0 && slot.Count <= MaxDumpBytes, "Count out of 0..2048", slot.Count);
    for (int j = 0; j < slot.Count; ++j)
        Check(slot.Bytes[j] >= 0 && slot.Bytes[j] <= 0xFF, "byte out of range", j, slot.Bytes[j]);
    for (int i = 0; i < slot.Count / 2; ++i)
        Check(slot.Words[i] == slot.Bytes[2 * i] * 256 + slot.Bytes[2 * i + 1], "views disagree", i, slot.Words[i]);
}

// Both organizations save exactly these bytes.
inline void CheckHolds(const TDumpSlot& slot, const Bytes& expected)
{
    CheckViews(slot);
    Check(slot.Count == static_cast<int>(expected.size()), "Count differs from the data", slot.Count,
          static_cast<long>(expected.size()));
    Check(DumpBytes(slot, org8) == expected, "byte view differs from the data");
    Check(DumpBytes(slot, org16) == expected, "word view differs from the data");
}

inline bool SameSlot(const TDumpSlot& a, const TDumpSlot& b)
{
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0 && std::memcmp(a.Words, b.Words, sizeof a.Words) == 0 &&
           a.Count == b.Count && a.Loaded == b.Loaded;
}

// What a store of text should do, worked out independently of the model's parser: one
// or more ASCII hex digits and nothing else, at most 2 (byte) or 4 (word) significant
// digits, at an address that holds data.
inline bool ExpectStored(const std::string& text, TOrganization organization, int count, int address,
                         uint32_t& value)
{
    if (text.empty())
        return false;
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    size_t first = text.find_first_not_of('0');
    std::string significant = first == std::string::npos ? "" : text.substr(first);
    if (significant.size() > (organization == org8 ? 2u : 4u))
        return false;
    value = significant.empty() ? 0 : static_cast<uint32_t>(std::strtoul(significant.c_str(), nullptr, 16));
    int cells = organization == org8 ? count : count / 2;
    return address >= 0 && address < cells;
}

// Reads the fuzzer's input from the front; past its end every read gives zeros.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t Word()
    {
        uint16_t high = Byte();
        return static_cast<uint16_t>(high << 8 | Byte());
    }
    std::string Text(size_t length)
    {
        size_t n = std::min(length, size_ - std::min(pos_, size_));
        std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
