#pragma once
// Small fixtures shared by the tests of core/: a folder of one's own, files written and
// read back without the code under test, slots that show a stray write, and the
// system's own words for an error on the platform the tests run on.

#include <doctest/doctest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "DumpModel.h"

namespace coretest {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A fresh empty folder under the system's temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<unsigned> made{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            fs::path candidate = fs::temp_directory_path() /
                                 ("tarvane-core-" + std::to_string(now % 100000000) + "-" +
                                  std::to_string(made.fetch_add(1)));
            if (fs::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        FAIL("no temporary folder could be made");
    }
    ~TempFolder()
    {
        std::error_code ec;
        // Whatever a test left read-only must not keep its folder from going.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    // A name in the folder, as the UTF-8 text the dump model takes.
    std::string Path(const std::string& name) const { return (path_ / fs::u8path(name)).u8string(); }

private:
    fs::path path_;
};

// Distinct bytes per position (not a plain counter, so a shifted or swapped byte shows);
// salt tells two dumps of the same size apart.
inline Bytes Pattern(int size, int salt = 0)
{
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 37 + (i >> 8) * 11 + salt * 101 + 5) & 0xFF);
    return data;
}

inline void WriteFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    REQUIRE_MESSAGE(out.good(), path);
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names a folder holds, so that a leftover temporary file shows.
inline std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().u8string());
    return names;
}
inline std::set<std::string> Entries(const std::string& folder)
{
    return Entries(fs::u8path(folder));
}

// Every entry set to a value no load or store in these tests produces, so an entry
// written where it should not be shows up.
inline std::unique_ptr<TDumpSlot> SentinelSlot()
{
    std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x1EE;
        slot->Words[j] = 0x1EEEE;
    }
    slot->Count = 7;
    slot->Loaded = true;
    return slot;
}

inline std::unique_ptr<TDumpSlot> LoadedSlot(const Bytes& data)
{
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();
    slot->Count = static_cast<int32_t>(data.size());
    SplitDump(*slot, data.data());
    return slot;
}

inline bool SameSlot(const TDumpSlot& a, const TDumpSlot& b)
{
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0 && std::memcmp(a.Words, b.Words, sizeof a.Words) == 0 &&
           a.Count == b.Count && a.Loaded == b.Loaded;
}

// Both views describe the same dump: word i is bytes 2i (high) and 2i+1.
inline void CheckViewsAgree(const TDumpSlot& slot)
{
    REQUIRE(slot.Count >= 0);
    REQUIRE(slot.Count <= MaxDumpBytes);
    for (int i = 0; i < slot.Count / 2; ++i) {
        INFO("word ", i);
        CHECK(slot.Words[i] == slot.Bytes[2 * i] * 256 + slot.Bytes[2 * i + 1]);
    }
}

// The system's message for an error as the system itself words it, worked out here and
// not by the code under test: errno's on POSIX, a Win32 error code's on Windows.
#ifdef _WIN32
inline std::string Reason(unsigned long windowsError)
{
    wchar_t buffer[1024];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, windowsError,
                                    0, buffer, 1024, nullptr);
    while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' '))
        --length;
    return fs::path(std::wstring(buffer, length)).u8string();
}
#define REASON(posixError, windowsError) coretest::Reason(windowsError)
// Where Windows has no one answer to compare with (it differs between its versions).
#define POSIX_REASON(posixError) std::string()
#else
inline std::string Reason(int posixError)
{
    return std::strerror(posixError);
}
#define REASON(posixError, windowsError) coretest::Reason(posixError)
#define POSIX_REASON(posixError) coretest::Reason(posixError)
#endif

// Root may write any file, whatever its permissions say.
inline bool WritesAnyFile()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

}  // namespace coretest
