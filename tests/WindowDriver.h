#pragma once
// Drives the real main window as a user does: clicks, typing into cells, answering the
// file dialogs and message boxes that the commands open. Shared by the window tests and
// the screenshot tool.

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>
#include <QtTest/QTest>

#include "StringGrid.h"

// Answers the modal windows a command opens, in order. Polls, since a dialog opens inside
// the command's own event loop and a single early shot would miss it.
class ModalScript : public QObject {
public:
    using Step = std::function<bool(QWidget*)>;

    ModalScript()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    }

    ModalScript& Then(Step step)
    {
        steps_.append(std::move(step));
        timer_.start();
        return *this;
    }

    // The file dialog accepts path as if typed into its name field.
    ModalScript& ChooseFile(const QString& path)
    {
        return Then([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            // As typed: whatever the dialog had selected before no longer counts.
            dialog->selectFile(path);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
    }

    ModalScript& CancelFileDialog()
    {
        return Then([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return true;
        });
    }

    // A message box: its text is kept in *text, and the button is pressed.
    ModalScript& AnswerMessage(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        return Then([text, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            if (text)
                *text = box->text();
            QAbstractButton* pressed = box->button(button);
            if (!pressed)
                pressed = box->buttons().value(0);
            QMetaObject::invokeMethod(pressed, "click", Qt::QueuedConnection);
            return true;
        });
    }

    bool Done() const { return steps_.isEmpty(); }

private:
    void Poll()
    {
        if (steps_.isEmpty()) {
            timer_.stop();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && steps_.first()(modal))
            steps_.removeFirst();
    }

    QList<Step> steps_;
    QTimer timer_;
};

inline QRect CellRect(TStringGrid* grid, int col, int row)
{
    return grid->visualRect(grid->model()->index(row - 1, col - 1)).translated(grid->viewport()->pos());
}

inline void ClickCell(TStringGrid* grid, int col, int row)
{
    const QRect rect = grid->visualRect(grid->model()->index(row - 1, col - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Each key goes where the keyboard focus is: the first one lands on the grid and opens
// its editor, the rest go into the editor.
inline void TypeKeys(const QString& text)
{
    for (QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QTest::keyClick(target, ch.toLatin1());
    }
}

inline void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A dump whose byte i is (i * 7 + seed) & 0xFF: no two neighbours alike.
inline QByteArray SampleDump(int size, int seed = 0)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + seed) & 0xFF);
    return data;
}
