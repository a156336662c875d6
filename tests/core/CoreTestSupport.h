#pragma once
// Small fixtures shared by the tests of core/: a folder of one's own, files written and
// read back without the code under test, the two sides to compare in each state a side
// can be in, a record of everything a document is and of what it tells its views, and the
// system's own words for an error on the platform the tests run on.

#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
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

#include "DumpCompare.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "Fingerprint.h"
#include "HexDigits.h"
#include "SideFile.h"

namespace doctest {
template <>
struct StringMaker<TFault> {
    static String convert(TFault code) { return ("TFault " + std::to_string(static_cast<int>(code))).c_str(); }
};
// A fault as its code and its fields, in their order.
template <>
struct StringMaker<TFaultWhat> {
    static std::string Field(const std::string& text) { return '"' + text + '"'; }
    static std::string Field(TDumpFormat format) { return "format " + std::to_string(static_cast<int>(format)); }
    template <class T>
    static std::string Field(T number)
    {
        return std::to_string(number);
    }
    static String convert(const TFaultWhat& what)
    {
        std::string text = "TFault " + std::to_string(what.index()) + " {";
        std::visit(
            [&](const auto& fault) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(fault)>, std::monostate>)
                    std::apply([&](const auto&... field) { ((text += " " + Field(field)), ...); }, fault.Tie());
            },
            what);
        return (text + " }").c_str();
    }
};
}  // namespace doctest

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
    // A name in the folder, given as UTF-8 text.
    fs::path Path(const std::string& name) const { return path_ / fs::u8path(name); }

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

inline void WriteFile(const fs::path& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    REQUIRE_MESSAGE(out.good(), path.u8string());
}

inline Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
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

// How a side stands when the two are compared: its bytes shown, blanked by CLEAR, or
// never opened.
enum class Side { Shown, Blanked, NeverOpened };

// A side's document standing as side says, data its bytes where it has any.
inline std::unique_ptr<TDumpSlot> SideOf(Side side, const Bytes& data)
{
    if (side == Side::NeverOpened)
        return std::make_unique<TDumpSlot>();
    auto slot = std::make_unique<TDumpSlot>(data);
    if (side == Side::Blanked)
        slot->Blank();
    return slot;
}

// A row of a table of cases that needs nothing but the two sides.
struct SidesCase {
    const char* name;
    Side left;
    Bytes leftData;
    Side right;
    Bytes rightData;
};

// Byte i is i * 7 + seed, as in the window tests' sample dumps; the bytes at flipped are
// inverted.
inline Bytes Sample(int size, int seed = 0, const std::vector<int>& flipped = {})
{
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + seed);
    for (int i : flipped)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>(~data[static_cast<size_t>(i)]);
    return data;
}

// Everything a document is that its calls can change, taken at one moment, so that a
// call that must change nothing can be seen to.
struct DocumentState {
    Bytes Data;
    bool Loaded = false;
    bool Blanked = false;
    bool CanUndo = false;
    bool CanRedo = false;
    bool Modified = false;

    explicit DocumentState(const TDumpSlot& slot)
        : Data(slot.Bytes()), Loaded(slot.Loaded()), Blanked(slot.Blanked()), CanUndo(slot.CanUndo()),
          CanRedo(slot.CanRedo()), Modified(slot.Modified())
    {
    }
    bool operator==(const DocumentState& o) const
    {
        return Data == o.Data && Loaded == o.Loaded && Blanked == o.Blanked && CanUndo == o.CanUndo &&
               CanRedo == o.CanRedo && Modified == o.Modified;
    }
};

// All a side's file knows of the file it stands for, to compare before and after.
struct FileState {
    fs::path Path;
    TDumpFormat Format = TDumpFormat::Raw;
    uint64_t StartAddress = 0;
    std::vector<std::pair<int, int>> Ranges;
    TFingerprint Fingerprint;
    TDiskState Disk = TDiskState::Unchanged;

    explicit FileState(const TSideFile& file)
        : Path(file.Path()), Format(file.Format()), StartAddress(file.StartAddress()), Fingerprint(file.Fingerprint()),
          Disk(file.DiskState())
    {
        for (const TByteSpan& range : file.Ranges())
            Ranges.emplace_back(range.First, range.Count);
    }
    bool operator==(const FileState& o) const
    {
        return Path == o.Path && Format == o.Format && StartAddress == o.StartAddress && Ranges == o.Ranges &&
               Fingerprint == o.Fingerprint && Disk == o.Disk;
    }
};

// What a document told its views, in order, from the moment this record starts
// listening until it goes.
class ChangeLog {
public:
    explicit ChangeLog(TDumpSlot& slot) : slot_(slot)
    {
        id_ = slot_.Listen([this](const TDumpChange& change) { changes_.push_back(change); });
    }
    ~ChangeLog() { slot_.Unlisten(id_); }
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    const std::vector<TDumpChange>& Changes() const { return changes_; }
    void Clear() { changes_.clear(); }
    // Exactly one change was told, of this kind and span.
    bool OnlyTold(TDumpChange::TKind kind, TByteSpan span = {}) const
    {
        return changes_.size() == 1 && changes_[0].Kind == kind && changes_[0].Span.First == span.First &&
               changes_[0].Span.Count == span.Count;
    }

private:
    TDumpSlot& slot_;
    int id_ = 0;
    std::vector<TDumpChange> changes_;
};

// A span is these bytes; each half is checked, so a failure shows which.
#define CHECK_SPAN(span, first, count)      \
    do {                                    \
        const TByteSpan checked_ = (span);  \
        CHECK(checked_.First == (first));   \
        CHECK(checked_.Count == (count));   \
    } while (false)

// Word i of the view is bytes 2i (high) and 2i+1, worked out here from the bytes alone.
inline void CheckWordsFollowBytes(const TDumpSlot& slot)
{
    REQUIRE(slot.ViewCount(org16) == slot.Count() / 2);
    REQUIRE(slot.ViewCount(org8) == slot.Count());
    for (int i = 0; i < slot.Count() / 2; ++i) {
        INFO("word ", i);
        CHECK(slot.CellValue(org16, i) == uint32_t(slot.Bytes()[2 * i] * 256 + slot.Bytes()[2 * i + 1]));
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

// What `--diff` prints, spelt out cell by cell from the one rule (DifferingCells and
// ShownCell), apart from the report writer's buffered scan: the lines without their '\n',
// the summary and the count.
struct DiffLines {
    std::vector<std::string> Lines;
    std::string Summary;
    int Differing = 0;
};
inline DiffLines ReferenceDiff(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    DiffLines diff;
    const uint32_t lastCell =
        static_cast<uint32_t>(std::max({left.CellCount(organization), right.CellCount(organization), 1}) - 1);
    const int addressDigits = static_cast<int>(std::max<size_t>(3, Hex(lastCell, 1).size()));
    // A differing cell is shown by at least one side; the other's dashes take its width.
    auto shown = [](const std::optional<TShownCell>& own, const std::optional<TShownCell>& other) {
        return own ? Hex(own->Value, 2 * own->Width) : std::string(static_cast<size_t>(2 * other->Width), '-');
    };
    for (int address : DifferingCells(left, right, organization)) {
        const std::optional<TShownCell> a = ShownCell(left, organization, address);
        const std::optional<TShownCell> b = ShownCell(right, organization, address);
        diff.Lines.push_back(Hex(static_cast<uint32_t>(address), addressDigits) + " " + shown(a, b) + " " + shown(b, a));
        ++diff.Differing;
    }
    diff.Summary = DiffSummary(left, right, organization, diff.Differing);
    return diff;
}

}  // namespace coretest
