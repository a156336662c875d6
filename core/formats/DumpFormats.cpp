#include "DumpFormats.h"

#include <algorithm>
#include <cctype>

#include "LoadFileParts.h"

namespace {

std::string LowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

const std::vector<TFormatInfo>& DumpFormats()
{
    static const std::vector<TFormatInfo> formats = {
        {TDumpFormat::Raw, "raw binary", formats::RecogniseRaw, formats::ReadRaw, formats::WriteRaw},
        {TDumpFormat::IntelHex, "Intel HEX", formats::RecogniseIntelHex, formats::ReadIntelHex, formats::WriteIntelHex},
        {TDumpFormat::SRecord, "Motorola S-record", formats::RecogniseSRecord, formats::ReadSRecord,
         formats::WriteSRecord},
    };
    return formats;
}

const TFormatInfo& FormatInfo(TDumpFormat format)
{
    for (const TFormatInfo& info : DumpFormats())
        if (info.Format == format)
            return info;
    return DumpFormats().front();
}

bool IsRawName(const std::string& path)
{
    return LowerExtension(path) == "bin";
}

TDumpFormat FormatOfFile(const std::string& path, const uint8_t* data, size_t size)
{
    if (IsRawName(path))
        return TDumpFormat::Raw;
    const std::string first = formats::FirstLine(data, size);
    for (const TFormatInfo& info : DumpFormats())
        if (info.Recognise(first))
            return info.Format;
    return TDumpFormat::Raw;
}

TReadResult ReadDumpContents(const std::string& path, const std::vector<uint8_t>& contents)
{
    return FormatInfo(FormatOfFile(path, contents.data(), contents.size())).Read(contents);
}

TDumpFormat FormatOfExtension(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    if (extension == "hex" || extension == "ihx")
        return TDumpFormat::IntelHex;
    if (extension == "s19" || extension == "srec" || extension == "mot")
        return TDumpFormat::SRecord;
    return TDumpFormat::Raw;
}

TSaveResult SaveDumpAs(const TDumpSlot& slot, const std::string& path, TOrganization organization,
                       TDumpFormat format)
{
    const std::vector<uint8_t> dump = DumpBytes(slot, organization);
    return SaveFile(FormatInfo(format).Write(dump), path);
}
