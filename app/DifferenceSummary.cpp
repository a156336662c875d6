#include "DifferenceSummary.h"

#include <climits>

#include <QCoreApplication>

#include "Comparison.h"

namespace {

// Gives lupdate and tr() the context of this file's texts.
class TDifferenceTexts {
    Q_DECLARE_TR_FUNCTIONS(TDifferenceTexts)
};

// Where the differing cells lie. English says "1 row" apart, since its plural of a count
// of one would read "1 rows".
QString InRows(int rows)
{
    return rows == 1 ? TDifferenceTexts::tr("in 1 row") : TDifferenceTexts::tr("in %n rows", nullptr, rows);
}

}  // namespace

QString DifferenceSummary(const TComparison& sides, TOrganization organization)
{
    const TDumpSlot& left = sides.Left();
    const TDumpSlot& right = sides.Right();
    if (!left.Loaded() && !right.Loaded())
        return TDifferenceTexts::tr("Open a dump on each side to compare them.");
    if (!left.Loaded())
        return TDifferenceTexts::tr("Open a dump on the left side to compare.");
    if (!right.Loaded())
        return TDifferenceTexts::tr("Open a dump on the right side to compare.");
    // Counted, not listed: the tooltip is asked of dumps of any size.
    const int count = sides.DifferingCount(organization);
    if (count == 0)
        return TDifferenceTexts::tr("The loaded data are identical.");
    const QString rows = InRows(sides.DifferingRows(0, INT_MAX));
    if (organization == org8)
        return (count == 1 ? TDifferenceTexts::tr("1 byte differs %1.") : TDifferenceTexts::tr("%n bytes differ %1.", nullptr, count)).arg(rows);
    return (count == 1 ? TDifferenceTexts::tr("1 word differs %1.") : TDifferenceTexts::tr("%n words differ %1.", nullptr, count)).arg(rows);
}
