// Raw binary: the chip's bytes as they stand, byte 0 first, no header.
#include "DumpFormats.h"

#include <algorithm>

#include "CellLayout.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "LoadFileParts.h"

namespace formats {

bool RecogniseRaw(const std::string&)
{
    // Raw binary is what a file is when no other format claims it.
    return false;
}

TReadResult TakeRaw(std::vector<uint8_t> contents)
{
    // Whatever follows the first MaxDumpBytes would be lost to a save: the file is refused
    // whole rather than cut.
    if (contents.size() > static_cast<size_t>(MaxDumpBytes))
        return formats::Failure(0, faults::TooLong{contents.size(), static_cast<uint64_t>(MaxDumpBytes),
                                                                  TDumpFormat::Raw, 0});
    TReadResult result;
    result.Ok = true;
    result.Format = TDumpFormat::Raw;
    result.Bytes = std::move(contents);
    return result;
}

TReadResult ReadRaw(const std::vector<uint8_t>& contents)
{
    return TakeRaw(contents);
}

std::vector<uint8_t> WriteRaw(const std::vector<uint8_t>& dump, uint64_t)
{
    return dump;
}

}  // namespace formats
