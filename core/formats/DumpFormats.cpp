#include "DumpFormats.h"

#include <algorithm>
#include <cctype>

#include "LoadFileParts.h"

namespace {

// What follows the last dot of the file's name, in lower case; a name that starts with
// its only dot (".bin") counts as that extension too.
std::string LowerExtension(const std::filesystem::path& path)
{
    const std::string name = path.filename().u8string();
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

const std::vector<TFormatInfo>& DumpFormats()
{
    // Dumps have always been named .BIN; the native dialogs of some desktops match a filter's
    // case, so Intel HEX, often written .HEX, lists both.
    static const std::vector<TFormatInfo> formats = {
        {TDumpFormat::Raw, "raw binary", "bin", {"bin"}, TNameClaim::Decides, "BIN", "*.BIN", formats::RecogniseRaw,
         formats::ReadRaw, formats::WriteRaw},
        {TDumpFormat::IntelHex, "Intel HEX", "intel-hex", {"hex", "ihx"}, TNameClaim::Promises, "hex",
         "*.hex *.HEX *.ihx", formats::RecogniseIntelHex, formats::ReadIntelHex, formats::WriteIntelHex},
        {TDumpFormat::SRecord, "Motorola S-record", "s-record", {"s19", "srec", "mot"}, TNameClaim::Promises, "s19",
         "*.s19 *.srec *.mot", formats::RecogniseSRecord, formats::ReadSRecord, formats::WriteSRecord},
        {TDumpFormat::HexDumpText, "hex-dump text", "hex-dump-text", {"txt"}, TNameClaim::Suggests, "txt", "*.txt",
         formats::RecogniseHexDumpText, formats::ReadHexDumpText, formats::WriteHexDumpText},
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

std::vector<uint8_t> WriteDumpFile(TDumpFormat format, const std::vector<uint8_t>& dump, uint64_t startAddress,
                                   const std::vector<TByteSpan>& ranges)
{
    if (format == TDumpFormat::IntelHex)
        return formats::WriteIntelHexRanges(dump, startAddress, ranges);
    if (format == TDumpFormat::SRecord)
        return formats::WriteSRecordRanges(dump, startAddress, ranges);
    return FormatInfo(format).Write(dump, startAddress);
}

const TFormatInfo* FormatNamed(const std::filesystem::path& path)
{
    const std::string extension = LowerExtension(path);
    for (const TFormatInfo& info : DumpFormats())
        if (std::find(info.Extensions.begin(), info.Extensions.end(), extension) != info.Extensions.end())
            return &info;
    return nullptr;
}

namespace {

bool NameClaims(const std::filesystem::path& path, TNameClaim claim)
{
    const TFormatInfo* named = FormatNamed(path);
    return named && named->Claim == claim;
}

}  // namespace

bool IsRawName(const std::filesystem::path& path)
{
    return NameClaims(path, TNameClaim::Decides);
}

TDumpFormat FormatOfFile(const std::filesystem::path& path, const uint8_t* data, size_t size)
{
    if (IsRawName(path))
        return TDumpFormat::Raw;
    const std::string first = formats::FirstLine(data, size);
    for (const TFormatInfo& info : DumpFormats())
        if (info.Recognise(first))
            return info.Format;
    // A listing may follow the lines its tool printed first: a title, progress, a prompt.
    if (formats::RecogniseHexListing(data, size))
        return TDumpFormat::HexDumpText;
    return TDumpFormat::Raw;
}

namespace {

// The format a load reads contents in; false, with the fault, for a name that promises a
// load file on text of no format the program reads: showing the bytes of the text as a
// dump would mislead.
bool LoadFormat(const std::filesystem::path& path, const std::vector<uint8_t>& contents, TDumpFormat& format,
                TReadResult& refused)
{
    // Decided on the bytes a load reads before it knows whether to read the file whole.
    format = FormatOfFile(path, contents.data(), std::min<size_t>(contents.size(), MaxDumpBytes + 1));
    if (format == TDumpFormat::Raw && NameClaims(path, TNameClaim::Promises)) {
        refused = formats::Failure(0, faults::NotALoadFile{FormatOfExtension(path)});
        return false;
    }
    return true;
}

}  // namespace

namespace {

// A file named as text that holds none of the texts read is still opened, as the bytes it
// holds, but not without saying so: its bytes are those of its characters.
TReadResult Noted(const std::filesystem::path& path, TDumpFormat format, TReadResult result)
{
    result.Notes.TextAsRaw = result.Ok && format == TDumpFormat::Raw && NameClaims(path, TNameClaim::Suggests);
    return result;
}

}  // namespace

TReadResult ReadDumpContents(const std::filesystem::path& path, const std::vector<uint8_t>& contents)
{
    TDumpFormat format;
    TReadResult refused;
    if (!LoadFormat(path, contents, format, refused))
        return refused;
    return Noted(path, format, FormatInfo(format).Read(contents));
}

TReadResult ReadDumpContents(const std::filesystem::path& path, std::vector<uint8_t>&& contents)
{
    TDumpFormat format;
    TReadResult refused;
    if (!LoadFormat(path, contents, format, refused))
        return refused;
    return Noted(path, format,
                 format == TDumpFormat::Raw ? formats::TakeRaw(std::move(contents)) : FormatInfo(format).Read(contents));
}

TDumpFormat FormatOfExtension(const std::filesystem::path& path)
{
    const TFormatInfo* named = FormatNamed(path);
    return named ? named->Format : TDumpFormat::Raw;
}

TDumpFormat FormatToSave(const std::filesystem::path& path, TDumpFormat chosen)
{
    if (IsRawName(path))
        return TDumpFormat::Raw;
    return chosen == TDumpFormat::Raw ? FormatOfExtension(path) : chosen;
}
