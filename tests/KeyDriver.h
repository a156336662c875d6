#pragma once
// Keys as a user or a fast source sends them, written as text: "1f Right 22 Return". A
// word of hex digits types them one by one; any other word names a key. Backtab comes
// with Shift held, as a keyboard sends it.

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QString>
#include <QtTest>

namespace keydriver {

struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
};

inline QList<TKey> ParseKeys(const QString& keys)
{
    static const QHash<QString, Qt::Key> named = {
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},   {"Tab", Qt::Key_Tab},   {"Backtab", Qt::Key_Backtab},
        {"Escape", Qt::Key_Escape}, {"Home", Qt::Key_Home},   {"End", Qt::Key_End},   {"Backspace", Qt::Key_Backspace},
        {"F2", Qt::Key_F2},
    };
    QList<TKey> result;
    for (const QString& word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (named.contains(word)) {
            const Qt::Key key = named.value(word);
            QString text;
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                text = QStringLiteral("\r");
            else if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                text = QStringLiteral("\t");
            else if (key == Qt::Key_Escape)
                text = QString(QChar(27));
            else if (key == Qt::Key_Backspace)
                text = QString(QChar(8));
            result.append({key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier, text});
            continue;
        }
        for (QChar c : word) {
            const QChar upper = c.toUpper();
            const Qt::Key key = upper.isDigit() ? Qt::Key(Qt::Key_0 + upper.digitValue())
                                                : Qt::Key(Qt::Key_A + (upper.unicode() - 'A'));
            result.append({key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)});
        }
    }
    return result;
}

// Each key is sent to whatever has the keyboard focus when it is pressed, as a user types.
inline void Type(const QString& keys)
{
    for (const TKey& k : ParseKeys(keys)) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QKeyEvent press(QEvent::KeyPress, k.Key, k.Modifiers, k.Text);
        QKeyEvent release(QEvent::KeyRelease, k.Key, k.Modifiers, k.Text);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
    }
}

// All the keys are queued before any of them is handled: a paste tool, a macro keyboard
// or a busy machine delivers them like that. Queued at a window, each key goes to the
// focus as the window takes it; queued at a widget, it stays addressed to that widget.
inline void PostAll(QObject* target, const QString& keys)
{
    for (const TKey& k : ParseKeys(keys)) {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.Key, k.Modifiers, k.Text));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.Key, k.Modifiers, k.Text));
    }
}

// Handles whatever is queued, until nothing is left to do.
inline void Settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace keydriver
