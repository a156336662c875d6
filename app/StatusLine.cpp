/*
 * Measures the fixed text around the path first, then lets only the path shrink to the width that
 * is left.
 */
#include "StatusLine.h"

#include <QCoreApplication>
#include <QFontMetrics>

QString StatusLine(const QString& path, int count, bool modified, bool saved, bool cleared, const QFontMetrics& metrics,
                   int width)
{
    const QString tail =
        (saved ? QStringLiteral("\" saved: ") : QStringLiteral("\" open: ")) + QString::number(count) +
        (saved ? QStringLiteral(" byte written") : QStringLiteral(" byte read")) +
        (cleared ? QCoreApplication::translate("TForm1", ", table cleared") : QString()) +
        (modified ? QStringLiteral(" *") : QString());
    const QString head = QStringLiteral("\"");
    // With a width of 300 and 180 taken by the fixed text, the path gets 120; a negative rest is
    // raised to 0 below.
    const int room = width - metrics.horizontalAdvance(head + tail);
    return head + metrics.elidedText(path, Qt::ElideMiddle, qMax(room, 0)) + tail;
}
