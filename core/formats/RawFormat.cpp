// Raw binary: the chip's bytes as they stand, byte 0 first, no header.
#include "DumpFormats.h"

#include <algorithm>

#include "DumpModel.h"

namespace formats {

bool RecogniseRaw(const std::string&)
{
    // Raw binary is what a file is when no other format claims it.
    return false;
}

TReadResult ReadRaw(const std::vector<uint8_t>& contents)
{
    TReadResult result;
    result.Ok = true;
    result.Format = TDumpFormat::Raw;
    result.Truncated = contents.size() > static_cast<size_t>(MaxDumpBytes);
    result.Bytes.assign(contents.begin(), contents.begin() + static_cast<long>(std::min<size_t>(contents.size(), MaxDumpBytes)));
    return result;
}

std::vector<uint8_t> WriteRaw(const std::vector<uint8_t>& dump)
{
    return dump;
}

}  // namespace formats
