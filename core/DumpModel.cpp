#include "DumpModel.h"

#include <algorithm>
#include <utility>

#include "FileAccess.h"
#include "formats/DumpFormats.h"

TOrganization OrganizationFromIndex(int itemIndex)
{
    return itemIndex == 0 ? org8 : org16;
}

namespace {

// XXH64 (seed 0), as its authors define it. Byte by byte, a hash can take a byte no faster
// than its multiply completes; this one takes eight bytes a step in four independent
// lanes, some twenty times faster at 16 MiB, and mixes as well.
constexpr uint64_t Prime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr uint64_t Prime3 = 0x165667B19E3779F9u;
constexpr uint64_t Prime4 = 0x85EBCA77C2B2AE63u;
constexpr uint64_t Prime5 = 0x27D4EB2F165667C5u;

uint64_t Rotl(uint64_t x, int bits)
{
    return x << bits | x >> (64 - bits);
}

// Little-endian on every machine; compilers make one load of it where they can.
uint64_t Little64(const uint8_t* p)
{
    return uint64_t{p[0]} | uint64_t{p[1]} << 8 | uint64_t{p[2]} << 16 | uint64_t{p[3]} << 24 |
           uint64_t{p[4]} << 32 | uint64_t{p[5]} << 40 | uint64_t{p[6]} << 48 | uint64_t{p[7]} << 56;
}

uint64_t Little32(const uint8_t* p)
{
    return uint64_t{p[0]} | uint64_t{p[1]} << 8 | uint64_t{p[2]} << 16 | uint64_t{p[3]} << 24;
}

uint64_t Round(uint64_t lane, uint64_t input)
{
    return Rotl(lane + input * Prime2, 31) * Prime1;
}

uint64_t Merge(uint64_t hash, uint64_t lane)
{
    return (hash ^ Round(0, lane)) * Prime1 + Prime4;
}

}  // namespace

TFingerprint FingerprintOf(const uint8_t* data, size_t size)
{
    const uint8_t* p = data;
    const uint8_t* const end = data + size;
    uint64_t hash = Prime5;
    if (size >= 32) {
        uint64_t lanes[4] = {Prime1 + Prime2, Prime2, 0, 0 - Prime1};
        for (; end - p >= 32; p += 32)
            for (int k = 0; k < 4; ++k)
                lanes[k] = Round(lanes[k], Little64(p + 8 * k));
        hash = Rotl(lanes[0], 1) + Rotl(lanes[1], 7) + Rotl(lanes[2], 12) + Rotl(lanes[3], 18);
        for (uint64_t lane : lanes)
            hash = Merge(hash, lane);
    }
    hash += size;
    for (; end - p >= 8; p += 8)
        hash = Rotl(hash ^ Round(0, Little64(p)), 27) * Prime1 + Prime4;
    if (end - p >= 4) {
        hash = Rotl(hash ^ Little32(p) * Prime1, 23) * Prime2 + Prime3;
        p += 4;
    }
    for (; p < end; ++p)
        hash = Rotl(hash ^ *p * Prime5, 11) * Prime1;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    hash ^= hash >> 32;
    return {hash, static_cast<uint64_t>(size)};
}

TFingerprint FingerprintOf(const std::vector<uint8_t>& data)
{
    return FingerprintOf(data.data(), data.size());
}

// --- TDumpSlot ---

TDumpSlot::TDumpSlot(std::vector<uint8_t> bytes, uint64_t startAddress)
    : bytes_(std::move(bytes)), startAddress_(startAddress), loaded_(true)
{
}

uint32_t TDumpSlot::Word(int index) const
{
    return static_cast<uint32_t>(bytes_[static_cast<size_t>(2 * index)]) << 8 | bytes_[static_cast<size_t>(2 * index + 1)];
}

int TDumpSlot::ViewCount(TOrganization organization) const
{
    return organization == org8 ? Count() : Count() / 2;
}

int TDumpSlot::CellCount(TOrganization organization) const
{
    return organization == org8 ? Count() : (Count() + 1) / 2;
}

int TDumpSlot::CellWidth(TOrganization organization, int address) const
{
    if (address < 0 || address >= CellCount(organization))
        return 0;
    const TByteSpan cell = BytesOfCell(organization, address);
    return std::min(cell.End(), Count()) - cell.First;
}

uint32_t TDumpSlot::CellValue(TOrganization organization, int address) const
{
    if (organization == org8 || 2 * address + 1 == Count())
        return Byte(BytesOfCell(organization, address).First);
    return Word(address);
}

std::vector<uint8_t> TDumpSlot::Read(int first, int count) const
{
    // In 64 bits, so that no first and count, however far out, wrap round into the data.
    const int64_t from = std::clamp<int64_t>(first, 0, Count());
    const int64_t to = std::clamp<int64_t>(int64_t{first} + std::max(count, 0), from, Count());
    return std::vector<uint8_t>(bytes_.begin() + from, bytes_.begin() + to);
}

void TDumpSlot::Blank()
{
    if (blanked_)
        return;
    blanked_ = true;
    Tell({TDumpChange::Shown, {}});
}

void TDumpSlot::Show()
{
    if (!blanked_)
        return;
    blanked_ = false;
    Tell({TDumpChange::Shown, {}});
}

TByteSpan TDumpSlot::StoreCellText(TOrganization organization, int address, const std::string& text)
{
    uint32_t value = 0;
    const int width = CellWidth(organization, address);
    if (width == 0 || !ParseCellText(text, value) || value > (width == 1 ? 0xFFu : 0xFFFFu))
        return {};
    TEditStep step;
    step.First = BytesOfCell(organization, address).First;
    step.Before = Read(step.First, width);
    if (width == 2)
        step.After.push_back(static_cast<uint8_t>(value >> 8));
    step.After.push_back(static_cast<uint8_t>(value & 0xFF));
    return Apply(std::move(step));
}

TByteSpan TDumpSlot::Apply(TEditStep step)
{
    if (step.First < 0 || step.After.size() > bytes_.size() - std::min(bytes_.size(), size_t(step.First)))
        return {};
    const TByteSpan span{step.First, static_cast<int>(step.After.size())};
    // The step may have been worked out before some other change; undo must give back
    // what the range holds now.
    step.Before = Read(span.First, span.Count);
    if (!history_.Apply(bytes_, std::move(step)))
        return {};
    return Changed(span);
}

TByteSpan TDumpSlot::Undo()
{
    const TEditStep* step = history_.Undo(bytes_);
    return step ? Changed({step->First, static_cast<int>(step->Before.size())}) : TByteSpan{};
}

TByteSpan TDumpSlot::Redo()
{
    const TEditStep* step = history_.Redo(bytes_);
    return step ? Changed({step->First, static_cast<int>(step->After.size())}) : TByteSpan{};
}

TByteSpan TDumpSlot::Changed(TByteSpan span)
{
    // A changed dump is always shown: the user sees what the change did. Its views learn
    // that first, as all of its cells come back, not only the changed ones.
    if (blanked_) {
        blanked_ = false;
        Tell({TDumpChange::Shown, {}});
    }
    Tell({TDumpChange::Bytes, span});
    return span;
}

void TDumpSlot::Replace(std::vector<uint8_t> bytes, const std::filesystem::path& path, TDumpFormat format,
                        const TFingerprint& fingerprint, uint64_t startAddress)
{
    bytes_ = std::move(bytes);
    startAddress_ = startAddress;
    path_ = path;
    format_ = format;
    fingerprint_ = fingerprint;
    loaded_ = true;
    blanked_ = false;
    history_.Clear();
    Tell({TDumpChange::Reset, {0, Count()}});
}

void TDumpSlot::Saved(const std::filesystem::path& path, TDumpFormat format, const TFingerprint& fingerprint)
{
    path_ = path;
    format_ = format;
    fingerprint_ = fingerprint;
    history_.MarkSaved();
    Tell({TDumpChange::Status, {}});
}

int TDumpSlot::Listen(TListener listener) const
{
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void TDumpSlot::Unlisten(int id) const
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const TListenerEntry& entry) { return entry.Id == id; }),
                     listeners_.end());
}

void TDumpSlot::Tell(const TDumpChange& change)
{
    // A listener may unlisten itself or another while it is told (a view that closes
    // takes its model with it), or make a new one listen. So each is looked up again
    // before its turn, among those that listened when the change was made, and called
    // through a copy that outlives its own unlistening.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const TListenerEntry& entry : listeners_)
        ids.push_back(entry.Id);
    for (int id : ids) {
        const auto entry = std::find_if(listeners_.begin(), listeners_.end(),
                                        [id](const TListenerEntry& e) { return e.Id == id; });
        if (entry == listeners_.end())
            continue;
        const TListener listener = entry->Listener;
        listener(change);
    }
}

// --- Cells ---

TByteSpan BytesOfCell(TOrganization organization, int address)
{
    return organization == org8 ? TByteSpan{address, 1} : TByteSpan{2 * address, 2};
}

TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses)
{
    // The bytes of a cell both sides hold; an odd last byte is held alone.
    const int sharedBytes = std::min(own.Count(), other.Count());
    const auto held = [&](int address) {
        if (address < 0 || address >= std::min(own.CellCount(organization), other.CellCount(organization)))
            return TByteSpan{};
        const TByteSpan cell = BytesOfCell(organization, address);
        return TByteSpan{cell.First, std::min(cell.End(), sharedBytes) - cell.First};
    };
    int first = -1;
    int end = 0;
    for (int address : addresses) {
        const TByteSpan cell = held(address);
        if (cell.Empty())
            continue;
        first = first < 0 ? cell.First : std::min(first, cell.First);
        end = std::max(end, cell.End());
    }
    TEditStep step;
    if (first < 0)
        return step;
    step.First = first;
    step.Before = own.Read(first, end - first);
    step.After = step.Before;
    for (int address : addresses) {
        const TByteSpan cell = held(address);
        for (int j = cell.First; j < cell.End(); ++j)
            step.After[static_cast<size_t>(j - first)] = other.Byte(j);
    }
    return step;
}

// --- Files ---

TFaultInfo FileFault(bool notRegular, const std::string& reason)
{
    TFaultInfo fault;
    fault.Code = notRegular ? TFault::NotRegularFile : TFault::System;
    fault.Detail = notRegular ? std::string() : reason;
    return fault;
}

namespace {

// A load reads one byte more than a dump holds, which tells whether a raw file is too
// long. A file longer than that whose name and first line make it a load file is read
// again, whole, up to one byte past the longest load file read, which tells that it is
// too long.
bool ReadWhole(const std::filesystem::path& path, const uint8_t* start, size_t size)
{
    return size > static_cast<size_t>(MaxDumpBytes) &&
           FormatOfFile(path, start, std::min<size_t>(size, static_cast<size_t>(MaxDumpBytes) + 1)) != TDumpFormat::Raw;
}

// How many of a file's first bytes a load reads.
size_t BytesALoadReads(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    return std::min<size_t>(size, ReadWhole(path, data, size) ? MaxLoadFileBytes + 1
                                                              : static_cast<size_t>(MaxDumpBytes) + 1);
}

}  // namespace

TFileContents ReadDumpFileContents(const std::filesystem::path& path)
{
    TFileContents contents;
    TFileRead read = ReadFileStart(path, static_cast<size_t>(MaxDumpBytes) + 1);
    if (read.Ok && ReadWhole(path, read.Bytes.data(), read.Bytes.size()))
        read = ReadFileStart(path, MaxLoadFileBytes + 1);
    if (!read.Ok) {
        contents.Fault = FileFault(read.NotRegular, read.Error);
        return contents;
    }
    if (read.Bytes.size() > MaxLoadFileBytes) {
        contents.Fault.Code = TFault::LoadFileTooLong;
        contents.Fault.Args = {MaxLoadFileBytes, static_cast<uint64_t>(MaxDumpBytes)};
        return contents;
    }
    // A file that grew after the system told its size is at least as long as what was read.
    contents.FileSize = std::max<uint64_t>(read.Size, read.Bytes.size());
    contents.Bytes = std::move(read.Bytes);
    contents.Ok = true;
    return contents;
}

TDumpRead ReadDumpFile(const std::filesystem::path& path, bool fingerprint)
{
    TDumpRead read;
    TFileContents file = ReadDumpFileContents(path);
    if (!file.Ok) {
        read.Result.Fault = std::move(file.Fault);
        return read;
    }
    // The fingerprint of the very bytes parsed: a write that lands after this read is a
    // change the file watch still sees.
    if (fingerprint)
        read.Fingerprint = FingerprintOf(file.Bytes);
    const size_t readBytes = file.Bytes.size();
    TReadResult contents = ReadDumpContents(path, std::move(file.Bytes));
    if (!contents.Ok) {
        read.Result.Fault = std::move(contents.Fault);
        // Only the start of a raw file too long for a dump was read; the fault names its
        // whole size.
        if (read.Result.Fault.Code == TFault::TooLong && file.FileSize > readBytes &&
            !read.Result.Fault.Args.empty())
            read.Result.Fault.Args[0] = file.FileSize;
        return read;
    }
    read.Bytes = std::move(contents.Bytes);
    read.Format = contents.Format;
    read.Result.Filled = contents.Filled;
    read.Result.StartAddress = contents.StartAddress;
    read.Result.Ok = true;
    return read;
}

TLoadResult LoadDump(TDumpSlot& slot, const std::filesystem::path& path)
{
    // The document is written only once the whole file has been read without a fault.
    TDumpRead read = ReadDumpFile(path);
    if (read.Result.Ok)
        slot.Replace(std::move(read.Bytes), path, read.Format, read.Fingerprint, read.Result.StartAddress);
    return read.Result;
}

TSaveResult SaveDump(TDumpSlot& slot, const std::filesystem::path& path, TDumpFormat format)
{
    const std::vector<uint8_t> data = FormatInfo(format).Write(slot.Bytes(), slot.StartAddress());
    TSaveResult result = SaveFile(data, path);
    if (result.Ok)
        // As a read of the file would take it, so that the file watch finds the file as
        // the save left it.
        slot.Saved(path, format, FingerprintOf(data.data(), BytesALoadReads(path, data.data(), data.size())));
    return result;
}

TSaveResult SaveFile(const std::vector<uint8_t>& data, const std::filesystem::path& path)
{
    TSaveResult result;
    const TFileWrite written = WriteFileAtomically(path, data.data(), data.size());
    result.Ok = written.Ok;
    if (!written.Ok)
        result.Fault = FileFault(written.NotRegular, written.Error);
    return result;
}

// --- Texts ---

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ParseCellText(const std::string& text, uint32_t& value)
{
    if (text.empty())
        return false;
    uint64_t parsed = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            return false;
        parsed = parsed * 16 + static_cast<uint64_t>(digit);
        if (parsed > 0xFFFFFFFFu)
            return false;
    }
    value = static_cast<uint32_t>(parsed);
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
