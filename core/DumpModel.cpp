#include "DumpModel.h"

#include "formats/DumpFormats.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "FileAccess.h"

TDumpSlot Slot1{};
TDumpSlot Slot2{};
int32_t CurrentAddress = 0;

namespace {

// The callers' paths are UTF-8 text; on Windows that is not the narrow encoding a path
// is made from, and a text that is no UTF-8 at all cannot name a file there.
bool ToPath(const std::string& text, std::filesystem::path& path, std::string& error)
{
    try {
        path = std::filesystem::u8path(text);
        return true;
    } catch (const std::system_error& e) {
        error = e.code().message();
        return false;
    }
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

TLoadResult ReadDumpFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    TLoadResult result;
    std::filesystem::path file;
    if (!ToPath(path, file, result.Error))
        return result;
    // One byte more than a dump can hold tells whether a raw file was longer. That start
    // also holds the first line of a load file, which is then read whole.
    TFileRead read = ReadFileStart(file, MaxDumpBytes + 1);
    if (read.Ok && read.Bytes.size() > MaxDumpBytes &&
        FormatOfFile(path, read.Bytes.data(), read.Bytes.size()) != TDumpFormat::Raw)
        // One byte past the limit tells a file that is too long.
        read = ReadFileStart(file, MaxLoadFileBytes + 1);
    if (!read.Ok) {
        result.Error = read.Error;
        return result;
    }
    if (read.Bytes.size() > MaxLoadFileBytes) {
        result.Error = "A load file of more than " + std::to_string(MaxLoadFileBytes / 1024) +
                       " KiB holds no dump of a chip of at most " + std::to_string(MaxDumpBytes) + " bytes";
        return result;
    }

    TReadResult contents = ReadDumpContents(path, read.Bytes);
    if (!contents.Ok) {
        result.Error = contents.Fault;
        result.Line = contents.Line;
        return result;
    }
    bytes.assign(contents.Bytes.begin(), contents.Bytes.end());
    result.Truncated = contents.Truncated;
    result.Filled = contents.Filled;
    result.Ok = true;
    return result;
}

TLoadResult LoadDump(TDumpSlot& slot, const std::string& path)
{
    // The slot is written only once the whole file has been read without a fault.
    std::vector<unsigned char> bytes;
    TLoadResult result = ReadDumpFile(path, bytes);
    if (!result.Ok)
        return result;
    slot.Count = static_cast<int32_t>(bytes.size());
    SplitDump(slot, bytes.data());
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
    return SaveFile(DumpBytes(slot, organization), path);
}

TSaveResult SaveFile(const std::vector<unsigned char>& data, const std::string& path)
{
    TSaveResult result;
    std::filesystem::path file;
    if (!ToPath(path, file, result.Error))
        return result;
    TFileWrite written = WriteFileAtomically(file, data.data(), data.size());
    result.Ok = written.Ok;
    result.Error = written.Error;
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
