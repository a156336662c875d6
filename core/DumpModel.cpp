#include "DumpModel.h"

#include <algorithm>
#include <utility>

#include "FileAccess.h"
#include "formats/DumpFormats.h"

TOrganization OrganizationFromIndex(int itemIndex)
{
    return itemIndex == 0 ? org8 : org16;
}

TFingerprint FingerprintOf(const uint8_t* data, size_t size)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001B3u;
    }
    return {hash, static_cast<uint64_t>(size)};
}

// --- TDumpSlot ---

TDumpSlot::TDumpSlot(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), loaded_(true) {}

uint32_t TDumpSlot::Word(int index) const
{
    return static_cast<uint32_t>(bytes_[static_cast<size_t>(2 * index)]) << 8 | bytes_[static_cast<size_t>(2 * index + 1)];
}

int TDumpSlot::ViewCount(TOrganization organization) const
{
    return organization == org8 ? Count() : Count() / 2;
}

uint32_t TDumpSlot::CellValue(TOrganization organization, int address) const
{
    return organization == org8 ? Byte(address) : Word(address);
}

std::vector<uint8_t> TDumpSlot::Read(int first, int count) const
{
    const int from = std::clamp(first, 0, Count());
    const int to = std::clamp(first + std::max(count, 0), from, Count());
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
    if (!ParseCellText(text, value) || address < 0 || address >= ViewCount(organization) ||
        value > (organization == org8 ? 0xFFu : 0xFFFFu))
        return {};
    const TByteSpan cell = BytesOfCell(organization, address);
    TEditStep step;
    step.First = cell.First;
    step.Before = Read(cell.First, cell.Count);
    if (organization == org16)
        step.After.push_back(static_cast<uint8_t>(value >> 8));
    step.After.push_back(static_cast<uint8_t>(value & 0xFF));
    return Apply(std::move(step));
}

TByteSpan TDumpSlot::Apply(TEditStep step)
{
    const TByteSpan span{step.First, static_cast<int>(step.After.size())};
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
    // A changed dump is always shown: the user sees what the change did.
    blanked_ = false;
    Tell({TDumpChange::Bytes, span});
    return span;
}

void TDumpSlot::Replace(std::vector<uint8_t> bytes, const std::filesystem::path& path, TDumpFormat format,
                        const TFingerprint& fingerprint)
{
    bytes_ = std::move(bytes);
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

int TDumpSlot::Listen(TListener listener)
{
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void TDumpSlot::Unlisten(int id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const TListenerEntry& entry) { return entry.Id == id; }),
                     listeners_.end());
}

void TDumpSlot::Tell(const TDumpChange& change)
{
    // A listener may stop listening while it is told; the others are told from a copy.
    const std::vector<TListenerEntry> listeners = listeners_;
    for (const TListenerEntry& entry : listeners)
        entry.Listener(change);
}

// --- Cells ---

TByteSpan BytesOfCell(TOrganization organization, int address)
{
    return organization == org8 ? TByteSpan{address, 1} : TByteSpan{2 * address, 2};
}

TEditStep TakeStep(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization,
                   const std::vector<int>& addresses)
{
    const int shared = std::min(own.ViewCount(organization), other.ViewCount(organization));
    int first = -1;
    int end = 0;
    for (int address : addresses) {
        if (address < 0 || address >= shared)
            continue;
        const TByteSpan cell = BytesOfCell(organization, address);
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
        if (address < 0 || address >= shared)
            continue;
        const TByteSpan cell = BytesOfCell(organization, address);
        for (int j = cell.First; j < cell.End(); ++j)
            step.After[static_cast<size_t>(j - first)] = other.Byte(j);
    }
    return step;
}

// --- Files ---

namespace {

TFaultInfo SystemFault(const std::string& reason)
{
    TFaultInfo fault;
    fault.Code = TFault::System;
    fault.Detail = reason;
    return fault;
}

}  // namespace

TFileContents ReadDumpFileContents(const std::filesystem::path& path)
{
    TFileContents contents;
    // One byte more than a dump can hold tells whether a raw file was longer. That start
    // also holds the first line of a load file, which is then read whole.
    TFileRead read = ReadFileStart(path, MaxDumpBytes + 1);
    if (read.Ok && read.Bytes.size() > MaxDumpBytes &&
        FormatOfFile(path, read.Bytes.data(), read.Bytes.size()) != TDumpFormat::Raw)
        // One byte past the limit tells a file that is too long.
        read = ReadFileStart(path, MaxLoadFileBytes + 1);
    if (!read.Ok) {
        contents.Fault = SystemFault(read.Error);
        return contents;
    }
    if (read.Bytes.size() > MaxLoadFileBytes) {
        contents.Fault.Code = TFault::LoadFileTooLong;
        contents.Fault.Args = {MaxLoadFileBytes, MaxDumpBytes};
        return contents;
    }
    contents.Bytes = std::move(read.Bytes);
    contents.Ok = true;
    return contents;
}

TDumpRead ReadDumpFile(const std::filesystem::path& path)
{
    TDumpRead read;
    TFileContents file = ReadDumpFileContents(path);
    if (!file.Ok) {
        read.Result.Fault = std::move(file.Fault);
        return read;
    }
    // The fingerprint of the very bytes parsed: a write that lands after this read is a
    // change the file watch still sees.
    read.Fingerprint = FingerprintOf(file.Bytes.data(), file.Bytes.size());
    TReadResult contents = ReadDumpContents(path, file.Bytes);
    if (!contents.Ok) {
        read.Result.Fault = std::move(contents.Fault);
        return read;
    }
    read.Bytes = std::move(contents.Bytes);
    read.Format = contents.Format;
    read.Result.Truncated = contents.Truncated;
    read.Result.Filled = contents.Filled;
    read.Result.Ok = true;
    return read;
}

TLoadResult LoadDump(TDumpSlot& slot, const std::filesystem::path& path)
{
    // The document is written only once the whole file has been read without a fault.
    TDumpRead read = ReadDumpFile(path);
    if (read.Result.Ok)
        slot.Replace(std::move(read.Bytes), path, read.Format, read.Fingerprint);
    return read.Result;
}

TSaveResult SaveDump(TDumpSlot& slot, const std::filesystem::path& path, TDumpFormat format)
{
    const std::vector<uint8_t> data = FormatInfo(format).Write(slot.Bytes());
    TSaveResult result = SaveFile(data, path);
    if (result.Ok)
        slot.Saved(path, format, FingerprintOf(data.data(), data.size()));
    return result;
}

TSaveResult SaveFile(const std::vector<uint8_t>& data, const std::filesystem::path& path)
{
    TSaveResult result;
    const TFileWrite written = WriteFileAtomically(path, data.data(), data.size());
    result.Ok = written.Ok;
    if (!written.Ok)
        result.Fault = SystemFault(written.Error);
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
