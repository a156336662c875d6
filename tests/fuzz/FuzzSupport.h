#pragma once
// Shared by the fuzz targets of the dump model: a scratch folder for dump files, and the
// checks each target makes after every step, worked out apart from the model. A broken invariant aborts, which libFuzzer
// reports as a crash with the input that caused it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "CellLayout.h"
#include "Document.h"
#include "DumpFormat.h"
#include "Fingerprint.h"
#include "SideFile.h"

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

// The count within bounds, word i of the view made of bytes 2i (high) and 2i+1, and the
// last cell of a dump of odd length under 16-bit holding its last byte alone.
inline void CheckWords(const TDumpSlot& slot)
{
    const int count = slot.Count();
    Check(count >= 0 && count <= MaxDumpBytes, "Count out of 0..MaxDumpBytes", count);
    Check(slot.ViewCount(org8) == count && slot.CellCount(org8) == count, "byte cells differ from the count",
          slot.ViewCount(org8), slot.CellCount(org8));
    Check(slot.ViewCount(org16) == count / 2, "word cells differ from the count", slot.ViewCount(org16));
    Check(slot.CellCount(org16) == (count + 1) / 2, "cells of the word view differ from the count", slot.CellCount(org16));
    for (int i = 0; i < count / 2; ++i) {
        Check(slot.CellWidth(org16, i) == 2, "a word's cell holds other than 2 bytes", i, slot.CellWidth(org16, i));
        Check(slot.CellValue(org16, i) == static_cast<uint32_t>(slot.Byte(2 * i) * 256 + slot.Byte(2 * i + 1)),
              "a word differs from its bytes", i, static_cast<long>(slot.CellValue(org16, i)));
    }
    if (count % 2 != 0) {
        Check(slot.CellWidth(org16, count / 2) == 1, "the odd last byte's cell holds other than 1 byte",
              slot.CellWidth(org16, count / 2));
        Check(slot.CellValue(org16, count / 2) == slot.Byte(count - 1), "the odd last byte's cell differs from it",
              static_cast<long>(slot.CellValue(org16, count / 2)));
    }
    Check(slot.CellWidth(org16, (count + 1) / 2) == 0 && slot.CellWidth(org8, count) == 0, "a cell past the data holds bytes");
}

// The document holds exactly these bytes, and its words follow them.
inline void CheckHolds(const TDumpSlot& slot, const Bytes& expected)
{
    CheckWords(slot);
    Check(slot.Count() == static_cast<int>(expected.size()), "Count differs from the data", slot.Count(),
          static_cast<long>(expected.size()));
    Check(slot.Bytes() == expected, "the bytes differ from the data");
}

// XXH64 with seed 0, written out here from its definition, apart from the model's: the
// input as 64-bit little-endian words, four lanes over 32-byte stripes, then the rest.
inline uint64_t Xxh64(const unsigned char* data, size_t size)
{
    const uint64_t p1 = 11400714785074694791ull, p2 = 14029467366897019727ull, p3 = 1609587929392839161ull,
                   p4 = 9650029242287828579ull, p5 = 2870177450012600261ull;
    const auto rotl = [](uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
    const auto word = [&](size_t at, int bytes) {
        uint64_t w = 0;
        for (int k = bytes - 1; k >= 0; --k)
            w = (w << 8) | data[at + static_cast<size_t>(k)];
        return w;
    };
    const auto round = [&](uint64_t acc, uint64_t input) { return rotl(acc + input * p2, 31) * p1; };
    size_t at = 0;
    uint64_t hash;
    if (size >= 32) {
        uint64_t v[4] = {p1 + p2, p2, 0, 0 - p1};
        for (; at + 32 <= size; at += 32)
            for (int lane = 0; lane < 4; ++lane)
                v[lane] = round(v[lane], word(at + 8 * static_cast<size_t>(lane), 8));
        hash = rotl(v[0], 1) + rotl(v[1], 7) + rotl(v[2], 12) + rotl(v[3], 18);
        for (uint64_t lane : v)
            hash = (hash ^ round(0, lane)) * p1 + p4;
    } else {
        hash = p5;
    }
    hash += size;
    for (; at + 8 <= size; at += 8)
        hash = rotl(hash ^ round(0, word(at, 8)), 27) * p1 + p4;
    if (at + 4 <= size) {
        hash = rotl(hash ^ (word(at, 4) * p1), 23) * p2 + p3;
        at += 4;
    }
    for (; at < size; ++at)
        hash = rotl(hash ^ (data[at] * p5), 11) * p1;
    hash ^= hash >> 33;
    hash *= p2;
    hash ^= hash >> 29;
    hash *= p3;
    return hash ^ (hash >> 32);
}

inline void CheckFingerprint(const TFingerprint& print, const Bytes& read, const char* what)
{
    Check(print.Size == read.size(), what, static_cast<long>(print.Size), static_cast<long>(read.size()));
    Check(print.Hash == Xxh64(read.data(), read.size()), what);
}

// Everything a document is that its calls can change, and what its side's file knows.
struct Snapshot {
    Bytes Data;
    bool Loaded, Blanked, CanUndo, CanRedo, Modified;
    std::filesystem::path Path;
    TDumpFormat Format = TDumpFormat::Raw;
    uint64_t StartAddress = 0;
    std::vector<TByteSpan> Ranges;
    TFingerprint Fingerprint;

    explicit Snapshot(const TDumpSlot& slot, const TSideFile* file = nullptr)
        : Data(slot.Bytes()), Loaded(slot.Loaded()), Blanked(slot.Blanked()), CanUndo(slot.CanUndo()),
          CanRedo(slot.CanRedo()), Modified(slot.Modified())
    {
        if (file) {
            Path = file->Path();
            Format = file->Format();
            StartAddress = file->StartAddress();
            Ranges = file->Ranges();
            Fingerprint = file->Fingerprint();
        }
    }
    bool operator==(const Snapshot& o) const
    {
        const auto sameRanges = [&] {
            if (Ranges.size() != o.Ranges.size())
                return false;
            for (size_t i = 0; i < Ranges.size(); ++i)
                if (Ranges[i].First != o.Ranges[i].First || Ranges[i].Count != o.Ranges[i].Count)
                    return false;
            return true;
        };
        return Data == o.Data && StartAddress == o.StartAddress && Loaded == o.Loaded && Blanked == o.Blanked &&
               CanUndo == o.CanUndo && CanRedo == o.CanRedo && Modified == o.Modified && Path == o.Path &&
               Format == o.Format && sameRanges() && Fingerprint == o.Fingerprint;
    }
};

// What a document tells its views, for as long as this record lives.
class Told {
public:
    explicit Told(TDumpSlot& slot) : slot_(slot)
    {
        id_ = slot_.Listen([this](const TDumpChange& change) { changes_.push_back(change); });
    }
    ~Told() { slot_.Unlisten(id_); }
    Told(const Told&) = delete;
    Told& operator=(const Told&) = delete;
    const std::vector<TDumpChange>& Changes() const { return changes_; }
    void Clear() { changes_.clear(); }

private:
    TDumpSlot& slot_;
    int id_ = 0;
    std::vector<TDumpChange> changes_;
};

// A change of bytes was told as it should be: once, with the span the call returned,
// after a Shown when the side had been blanked.
inline void CheckToldBytes(const Told& told, TByteSpan span, bool wasBlanked)
{
    const std::vector<TDumpChange>& changes = told.Changes();
    const size_t expected = wasBlanked ? 2 : 1;
    Check(changes.size() == expected, "a change told other than once", static_cast<long>(changes.size()));
    if (wasBlanked)
        Check(changes[0].Kind == TDumpChange::Shown, "a blanked side shown again without telling");
    const TDumpChange& last = changes.back();
    Check(last.Kind == TDumpChange::Bytes, "a change of bytes told as another kind", last.Kind);
    Check(last.Span.First == span.First && last.Span.Count == span.Count, "told another span than returned",
          last.Span.First, last.Span.Count);
}

// The bytes that differ between before and after all lie within the span, and the
// span lies within the data.
inline void CheckSpanCovers(TByteSpan span, const Bytes& before, const Bytes& after)
{
    Check(before.size() == after.size(), "a change of bytes changed the size");
    Check(span.First >= 0 && span.Count > 0 && static_cast<size_t>(span.End()) <= after.size(), "a span outside the data",
          span.First, span.Count);
    for (size_t j = 0; j < after.size(); ++j)
        if (before[j] != after[j])
            Check(static_cast<int>(j) >= span.First && static_cast<int>(j) < span.End(), "a byte changed outside the span",
                  static_cast<long>(j));
}

// How many of a dump's count bytes cell address of the view holds: 1 a byte, 2 a word,
// 1 the last cell under 16-bit of a dump of odd length, 0 outside the data.
inline int ExpectedCellWidth(TOrganization organization, int count, int address)
{
    if (address < 0)
        return 0;
    if (organization == org8)
        return address < count ? 1 : 0;
    return std::max(0, std::min(2, count - 2 * address));
}

// Whether a store of text is taken, worked out independently of the model's parser: one
// or more ASCII hex digits and nothing else, at most 2 significant digits for a cell of
// one byte or 4 for a word, at an address that holds data (*width its bytes). It changes
// the data only where the value differs from the one held.
inline bool ExpectStored(const std::string& text, TOrganization organization, int count, int address,
                         uint32_t& value, int& width)
{
    width = ExpectedCellWidth(organization, count, address);
    if (text.empty() || width == 0)
        return false;
    for (char c : text) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    size_t first = text.find_first_not_of('0');
    std::string significant = first == std::string::npos ? "" : text.substr(first);
    if (significant.size() > static_cast<size_t>(2 * width))
        return false;
    value = significant.empty() ? 0 : static_cast<uint32_t>(std::strtoul(significant.c_str(), nullptr, 16));
    return true;
}

// The bytes after value is stored in cell address of the view, width bytes wide (high
// byte first).
inline void PutCell(Bytes& bytes, TOrganization organization, int address, int width, uint32_t value)
{
    const size_t first = static_cast<size_t>(organization == org8 ? address : 2 * address);
    for (int k = width - 1; k >= 0; --k, value >>= 8)
        bytes[first + static_cast<size_t>(k)] = static_cast<unsigned char>(value & 0xFF);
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
