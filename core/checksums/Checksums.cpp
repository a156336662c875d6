#include "Checksums.h"

#include <algorithm>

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
    const std::vector<uint8_t>& before = slot.Bytes();
    const std::vector<uint8_t> after = FixChecksums(before);
    size_t first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    TEditStep step;
    if (first == before.size())
        return step;
    size_t end = before.size();
    while (before[end - 1] == after[end - 1])
        --end;
    step.First = static_cast<int>(first);
    step.Before.assign(before.begin() + static_cast<long>(first), before.begin() + static_cast<long>(end));
    step.After.assign(after.begin() + static_cast<long>(first), after.begin() + static_cast<long>(end));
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
        count += touches ? 1 : 0;
    }
    return count;
}
