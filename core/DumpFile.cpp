#include "DumpFile.h"

#include <algorithm>
#include <utility>

#include "CellLayout.h"
#include "FileAccess.h"
#include "formats/DumpFormats.h"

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
        contents.Fault = TFaultInfo(faults::LoadFileTooLong{MaxLoadFileBytes, static_cast<uint64_t>(MaxDumpBytes)});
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
        if (auto* tooLong = std::get_if<faults::TooLong>(&read.Result.Fault.What); tooLong && file.FileSize > readBytes)
            tooLong->Bytes = file.FileSize;
        return read;
    }
    read.Bytes = std::move(contents.Bytes);
    read.Format = contents.Format;
    read.Ranges = std::move(contents.Ranges);
    read.Result.Filled = contents.Filled;
    read.Result.StartAddress = contents.StartAddress;
    read.Result.Notes = std::move(contents.Notes);
    read.Result.Ok = true;
    return read;
}

TFingerprint FingerprintAsRead(const std::filesystem::path& path, const std::vector<uint8_t>& data)
{
    return FingerprintOf(data.data(), BytesALoadReads(path, data.data(), data.size()));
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
