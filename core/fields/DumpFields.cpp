/*
 * Runs the decoders over a dump, supplies the helpers they build fields with, and names the fields
 * in which two decodings differ. DecodeFields tries the dump as it stands, then a copy with its
 * byte pairs exchanged. A match on the copy yields only a kind and a title, since its values and
 * addresses were read from exchanged bytes. DifferingFieldNames matches fields by name, not by
 * position, so the two sides may hold different sets.
 */
#include "DumpFields.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace field_decoders {

TDumpField Field(std::string name, std::string value, std::vector<TByteRange> ranges)
{
    TDumpField field;
    field.Name = std::move(name);
    field.Value = std::move(value);
    field.Ranges = std::move(ranges);
    return field;
}

TDumpField ChecksumField(std::string name, int first, int width, uint32_t held, uint32_t expected)
{
    // Two hex digits for each byte: a width of 1 prints 0x4F, a width of 2 prints 0x004F.
    const int digits = 2 * width;
    std::string value = held == expected ? Format("0x%0*X, right", digits, held)
                                         : Format("0x%0*X, expected 0x%0*X", digits, held, digits, expected);
    TDumpField field = Field(std::move(name), std::move(value), {{first, width}});
    field.Checksum = true;
    field.Held = held;
    field.Expected = expected;
    return field;
}

std::string Format(const char* format, ...)
{
    // Text past 255 characters is cut off, and vsnprintf still ends it with a zero. The arguments
    // must match the format's types, as with printf.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace field_decoders

namespace {

using Decoder = std::optional<TDumpFields> (*)(const std::vector<uint8_t>&);
// Tried in this order; the first decoder that returns fields settles the kind.
const Decoder Decoders[] = {field_decoders::Edid, field_decoders::Spd, field_decoders::UsbBridge,
                            field_decoders::FlashDescriptor};

std::optional<TDumpFields> DecodeAsIs(const std::vector<uint8_t>& dump)
{
    for (Decoder decoder : Decoders)
        if (std::optional<TDumpFields> fields = decoder(dump))
            return fields;
    return std::nullopt;
}

}  // namespace

std::optional<TDumpFields> DecodeFields(const std::vector<uint8_t>& dump)
{
    if (std::optional<TDumpFields> fields = DecodeAsIs(dump))
        return fields;
    // A chip read in 16-bit mode and saved low byte first: decoding it as it is would give
    // nonsense, so it is only named for what it would be.
    std::vector<uint8_t> swapped = dump;
    // The last byte of an odd-sized dump has no partner and stays in place.
    for (size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    std::optional<TDumpFields> fields = DecodeAsIs(swapped);
    if (!fields)
        return std::nullopt;
    fields->ByteSwapped = true;
    fields->Fields.clear();
    return fields;
}

std::vector<std::string> DifferingFieldNames(const TDumpFields* left, const TDumpFields* right)
{
    // Stands in for a side that was not decoded. It is static because l and r refer to it.
    static const std::vector<TDumpField> none;
    const std::vector<TDumpField>& l = left ? left->Fields : none;
    const std::vector<TDumpField>& r = right ? right->Fields : none;
    auto find = [](const std::vector<TDumpField>& fields, const std::string& name) -> const TDumpField* {
        for (const TDumpField& f : fields)
            if (f.Name == name)
                return &f;
        return nullptr;
    };
    std::vector<std::string> names;
    for (const TDumpField& f : l) {
        const TDumpField* other = find(r, f.Name);
        if (!other || other->Value != f.Value)
            names.push_back(f.Name);
    }
    for (const TDumpField& f : r)
        if (!find(l, f.Name))
            names.push_back(f.Name);
    return names;
}
