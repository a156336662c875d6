#pragma once
// A dump's file read, and contents written whole; a side's file reads and writes through
// these (SideFile.h).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "ByteSpan.h"
#include "Faults.h"
#include "Fingerprint.h"
#include "formats/DumpFormat.h"

struct TLoadResult {
    bool Ok = false;
    TFaultInfo Fault;           // when !Ok
    int Filled = 0;             // bytes a load file did not give, set to 0xFF
    uint64_t StartAddress = 0;  // the address of the dump's first byte: a load file's lowest
    TReadNotes Notes;
};

struct TSaveResult {
    bool Ok = false;
    TFaultInfo Fault;  // when !Ok
};

// The file's contents as a load reads them: at most the bytes a load looks at. Only a
// regular file is read: a folder, a device or a pipe is refused at once.
struct TFileContents {
    bool Ok = false;
    TFaultInfo Fault;
    std::vector<uint8_t> Bytes;
    uint64_t FileSize = 0;  // the whole file's, of which Bytes may be the start
};
TFileContents ReadDumpFileContents(const std::filesystem::path& path);

// Reads a dump file without a document: the dump's bytes and format. The fingerprint is
// taken from the very bytes read.
struct TDumpRead {
    TLoadResult Result;
    std::vector<uint8_t> Bytes;
    TDumpFormat Format = TDumpFormat::Raw;
    TFingerprint Fingerprint;
    // The runs of the dump a load file's records gave (formats/DumpFormats.h); empty for
    // a format that gives every byte.
    std::vector<TByteSpan> Ranges;
};
// fingerprint false leaves Fingerprint empty, for a reader that watches nothing and would
// only pay for it.
TDumpRead ReadDumpFile(const std::filesystem::path& path, bool fingerprint = true);

// The fingerprint a read of a file at path that holds data takes: of the bytes a load
// reads of it.
TFingerprint FingerprintAsRead(const std::filesystem::path& path, const std::vector<uint8_t>& data);

// The same save of any contents: data become the file at path, or nothing changes.
TSaveResult SaveFile(const std::vector<uint8_t>& data, const std::filesystem::path& path);
