#pragma once
// What the grid tests share: sample dumps, and a record of what a side's document holds,
// kept by the test itself, from which the texts and marks the grids must show are worked
// out without asking the program's own rule.

#include <QColor>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CellLayout.h"
#include "Document.h"
#include "DumpFormat.h"
#include "Fingerprint.h"
#include "OrganizationSource.h"

namespace gridtest {

using TBytes = std::vector<uint8_t>;

// byte i is (i * 7 + seed) & 0xFF, as the window tests' sample dumps.
inline TBytes Sample(int size, int seed = 0)
{
    TBytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + seed) & 0xFF);
    return data;
}

inline TBytes Flipped(TBytes data, const std::vector<int>& offsets)
{
    for (int offset : offsets)
        data[static_cast<size_t>(offset)] = static_cast<uint8_t>(~data[static_cast<size_t>(offset)]);
    return data;
}

// The organization a test's models ask for, stored once, as the window's view state stores
// it. Show sets it and, when that changes it, tells those that show it: grids or models.
class TShownOrganization : public TOrganizationSource {
public:
    TOrganization Organization() const override { return organization_; }
    template <class... TShown>
    void Show(TOrganization organization, TShown*... shown)
    {
        if (organization == organization_)
            return;
        organization_ = organization;
        (shown->OrganizationChanged(), ...);
    }

private:
    TOrganization organization_ = org8;
};

// A document opened on bytes, as an OPEN leaves it.
inline void Open(TDumpSlot& slot, const TBytes& bytes)
{
    slot.Replace(bytes);
}

// What the test knows a side holds.
struct TRecord {
    TBytes Bytes;
    bool Loaded = false;
    bool Blanked = false;

    // The cells that show data; under 16-bit an odd last byte has one of its own.
    int Cells(TOrganization organization) const
    {
        return organization == org8 ? int(Bytes.size()) : (int(Bytes.size()) + 1) / 2;
    }
};

// The text a cell must show: two hex digits, or a word of four after a blank (under 16-bit
// an odd last byte shows as two digits after the blank); a blank past the data; nothing at
// all on a side blanked or never opened.
inline QString ExpectedText(const TRecord& side, TOrganization organization, int address)
{
    if (!side.Loaded || side.Blanked)
        return QString();
    if (address >= side.Cells(organization))
        return QStringLiteral(" ");
    if (organization == org8)
        return QStringLiteral("%1").arg(side.Bytes[size_t(address)], 2, 16, QLatin1Char('0')).toUpper();
    if (size_t(2 * address + 1) == side.Bytes.size())
        return QStringLiteral(" %1").arg(side.Bytes[size_t(2 * address)], 2, 16, QLatin1Char('0')).toUpper();
    const unsigned word = unsigned(side.Bytes[size_t(2 * address)]) << 8 | side.Bytes[size_t(2 * address + 1)];
    return QStringLiteral(" %1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

// The data rows both grids have: 16 bytes a row of the longer dump opened, blanked or not,
// at least one; 128 while neither side has been opened.
inline int ExpectedRows(const TRecord& left, const TRecord& right)
{
    if (!left.Loaded && !right.Loaded)
        return 128;
    const size_t longer = std::max(left.Loaded ? left.Bytes.size() : 0, right.Loaded ? right.Bytes.size() : 0);
    return std::max(1, int((longer + 15) / 16));
}

// value in upper-case hex, padded with zeros to digits digits.
inline QString Digits(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// Whether a text shows a value (not blank, not empty).
inline bool ShowsValue(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// A cell is marked, on both grids alike, where both sides have been opened and their
// grids show different things there, a value on at least one of them.
inline bool ExpectedMark(const TRecord& left, const TRecord& right, TOrganization organization, int address)
{
    if (!left.Loaded || !right.Loaded)
        return false;
    const QString a = ExpectedText(left, organization, address);
    const QString b = ExpectedText(right, organization, address);
    return (ShowsValue(a) || ShowsValue(b)) && a != b;
}

inline const QColor MarkRed(255, 0, 0);
inline const QColor HeaderMaroon(128, 0, 0);

}  // namespace gridtest
