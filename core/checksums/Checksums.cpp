/*
 * Picks the one rule that recognises a dump, takes its verdict on the stored checksums, and turns
 * that verdict into display text, a corrected copy, an edit step or a count of cells.
 * CheckChecksums is the common entry: both ways of correcting a dump start from its verdict and
 * write each field's Expected value low byte first. Nothing here modifies the dump or slot passed
 * in; the caller gets a new value back.
 */
#include "Checksums.h"

#include <algorithm>

#include "HexDigits.h"

// A verdict without fields has nothing wrong and so counts as all right.
bool TChecksumVerdict::AllRight() const
{
    return WrongCount() == 0;
}

int TChecksumVerdict::WrongCount() const
{
    return static_cast<int>(std::count_if(Fields.begin(), Fields.end(), [](const TChecksumField& f) { return !f.Right(); }));
}

std::string FieldValueText(const TChecksumField& field, uint32_t value, TOrganization organization)
{
    if (organization == org8 || field.Width == 1)
        return Hex(value, 2 * field.Width);
    const uint32_t low = value & 0xFF;
    const uint32_t high = (value >> 8) & 0xFF;
    // The value 0x1234 is stored as 34 12, so at byte 126 it reads 3412, while at byte 127 it
    // straddles two words and reads "34 12".
    if (field.First % 2 == 0)
        return Hex(low << 8 | high, 4);
    return Hex(low, 2) + " " + Hex(high, 2);
}

const std::vector<TChecksumRule>& ChecksumRules()
{
    static const std::vector<TChecksumRule> rules = {checksum_rules::Edid, checksum_rules::SpdSum, checksum_rules::SpdDdr3,
                                                     checksum_rules::SpdDdr4, checksum_rules::UsbBridge};
    return rules;
}

// Recognise has to come first: the Check functions index fixed offsets without testing the size
// themselves.
std::optional<TChecksumVerdict> CheckChecksums(const std::vector<uint8_t>& dump)
{
    for (const TChecksumRule& rule : ChecksumRules())
        if (rule.Recognise(dump))
            return rule.Check(dump);
    return std::nullopt;
}

std::vector<uint8_t> FixChecksums(const std::vector<uint8_t>& dump)
{
    std::vector<uint8_t> fixed = dump;
    const std::optional<TChecksumVerdict> verdict = CheckChecksums(dump);
    if (!verdict)
        return fixed;
    // No rule's checksum covers another checksum of the same dump, so each is written
    // from the verdict on the bytes as they were.
    for (const TChecksumField& field : verdict->Fields)
        for (int i = 0; i < field.Width; ++i)
            fixed[static_cast<size_t>(field.First + i)] = static_cast<uint8_t>((field.Expected >> (8 * i)) & 0xFF);
    return fixed;
}

TEditStep ChecksumFixStep(const TDumpSlot& slot)
{
    // Only the stored checksums change: the step is read from the dump around the wrong
    // ones, never from a copy of the whole of it.
    TEditStep step;
    const std::optional<TChecksumVerdict> verdict = CheckChecksums(slot.Bytes());
    if (!verdict)
        return step;
    int first = -1;
    int end = -1;
    for (const TChecksumField& field : verdict->Fields)
        for (int i = 0; i < field.Width; ++i)
            if (slot.Byte(field.First + i) != static_cast<uint8_t>((field.Expected >> (8 * i)) & 0xFF)) {
                // Bytes are compared singly, so a two-byte checksum with only its high byte wrong,
                // at 127, gives first 127 and end 128. With both DDR4 checksums wrong throughout,
                // the span is 126 to 256 and takes in the correct bytes between them.
                first = first < 0 ? field.First + i : std::min(first, field.First + i);
                end = std::max(end, field.First + i + 1);
            }
    if (first < 0)
        return step;
    step.First = first;
    step.Before = slot.Read(first, end - first);
    step.After = step.Before;
    // The span may begin or end inside a field, so the bounds test keeps the index within After.
    // Bytes of the span outside the fields keep their Before value.
    for (const TChecksumField& field : verdict->Fields)
        for (int i = 0; i < field.Width; ++i)
            if (field.First + i >= first && field.First + i < end)
                step.After[static_cast<size_t>(field.First + i - first)] =
                    static_cast<uint8_t>((field.Expected >> (8 * i)) & 0xFF);
    return step;
}

int ChecksumCellCount(const std::vector<int>& addresses, TOrganization organization, const TChecksumVerdict& left,
                      const TChecksumVerdict& right)
{
    const auto stored = [&](int byte) {
        for (const TChecksumVerdict* verdict : {&left, &right})
            for (const TChecksumField& field : verdict->Fields)
                if (byte >= field.First && byte < field.First + field.Width)
                    return true;
        return false;
    };
    int count = 0;
    for (int address : addresses) {
        const TByteSpan range = BytesOfCell(organization, address);
        bool touches = false;
        for (int byte = range.First; byte < range.End(); ++byte)
            touches = touches || stored(byte);
        // A cell counts once, even when it holds both bytes of a checksum or both verdicts store
        // one there.
        count += touches ? 1 : 0;
    }
    return count;
}
