// A side's file changed or removed by another program while the window is open (the
// programmer software reading the chip again into it): one question or message each time,
// Reload loads the file anew as OPEN does, Keep and a removal leave the side as it was, and
// the program's own saves never ask.

#include <cstdio>

#include <QLabel>
#include <QPointer>
#include <QtTest/QtTest>

#include "WindowDriver.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// Answers the questions and messages about files on disk, whenever they come, and keeps
// what each said. Leaves every other box to the test's own scripts.
class DiskNews : public QObject {
public:
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // When set, the box is answered by pressing this key with Alt instead of a click.
    Qt::Key key = Qt::Key_unknown;
    // Run once when the first box has opened; the box is answered holdMs later.
    std::function<void()> whileOpen;
    int holdMs = 0;
    // Every box is answered and kept, not only those about files on disk.
    bool all = false;

    QStringList texts;
    QStringList buttons;  // the button texts of the last box, in order
    int Seen() const { return int(texts.size()); }
    // Whether the last box seen is still open.
    bool Showing() const { return current_ && current_->isVisible(); }

    DiskNews()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || (!all && !box->text().contains("on disk")))
            return;
        if (box != current_) {
            current_ = box;
            answered_ = false;
            texts << box->text();
            buttons.clear();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            opened_.start();
            if (whileOpen) {
                auto run = std::move(whileOpen);
                whileOpen = nullptr;
                run();
            }
        }
        if (answered_ || opened_.elapsed() < holdMs)
            return;
        if (key != Qt::Key_unknown) {
            // A shortcut reaches only the active window, which offscreen a box may not be yet.
            if (QApplication::activeWindow() != box) {
                box->activateWindow();
                return;
            }
            answered_ = true;
            QTest::keyClick(box, key, Qt::AltModifier);
            return;
        }
        answered_ = true;
        QAbstractButton* button = box->button(answer);
        if (!button)
            button = box->buttons().value(0);
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }

    QTimer timer_;
    QPointer<QMessageBox> current_;  // a box on the stack may come back at the same address
    bool answered_ = false;
    QElapsedTimer opened_;
};

// Comfortably longer than the watcher waits for a writer to finish: whatever a change
// would ask has been asked by then.
constexpr int QuietMs = 1000;

void RenameOver(const QString& path, const QByteArray& data)
{
    const QString temporary = path + ".new";
    WriteFile(temporary, data);
#ifdef _WIN32
    // As another program's save replaces a file there: std::rename does not replace on Windows.
    QVERIFY(MoveFileExW(reinterpret_cast<const wchar_t*>(temporary.utf16()), reinterpret_cast<const wchar_t*>(path.utf16()),
                        MOVEFILE_REPLACE_EXISTING));
#else
    QVERIFY(std::rename(temporary.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0);
#endif
}

void Rewrite(const QString& how, const QString& path, const QByteArray& data)
{
    if (how == "rename")
        RenameOver(path, data);
    else
        WriteFile(path, data);
}

// As messages name a file: with the platform's separators.
QString Quoted(const QString& path)
{
    return "\"" + QDir::toNativeSeparators(path) + "\"";
}

}  // namespace

class FileWatchTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWindow> window_;

    QByteArray Held(int side) const { return HeldBytes(window_->SlotOf(side)); }

    // Every cell of the side shows data's bytes, and blanks past them.
    void CheckCells(int side, const QByteArray& data)
    {
        const QString wrong = window_->CellsDifferFrom(side, data);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // What a save of the side writes now.
    QByteArray SavedNow(int side, const QString& name)
    {
        const QString path = window_->Path(name);
        if (!window_->Save(side, path))
            return "(the save dialog did not open)";
        return ReadFile(path);
    }

    void Key(int side, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window_->Reactivate();
        window_->Grid(side)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Types a byte into the cell of address on the side.
    void TypeByte(int side, int address, const QString& hex)
    {
        window_->Reactivate();
        const int col = address % 16 + 1;
        const int row = address / 16 + 1;
        ClickCell(window_->Grid(side), col, row);
        TypeKeys(hex);
        ClickCell(window_->Grid(side), col + 1, row);
    }

private slots:
    void init() { window_ = std::make_unique<TestWindow>(); }
    void cleanup() { window_.reset(); }

    void changeOnDiskAsksOnce_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("reload");
        QTest::newRow("side 1 rewritten in place, reload") << 1 << "in place" << true;
        QTest::newRow("side 1 rewritten in place, keep") << 1 << "in place" << false;
        QTest::newRow("side 1 replaced by rename, reload") << 1 << "rename" << true;
        QTest::newRow("side 1 replaced by rename, keep") << 1 << "rename" << false;
        QTest::newRow("side 2 replaced by rename, reload") << 2 << "rename" << true;
        QTest::newRow("side 2 rewritten in place, keep") << 2 << "in place" << false;
    }

    // Before the change the side was edited and saved over its own file, so its history
    // has a step to undo: a reload clears it, and Ctrl+Z then changes nothing.
    void changeOnDiskAsksOnce()
    {
        QFETCH(int, side);
        QFETCH(QString, how);
        QFETCH(bool, reload);
        const QString path = window_->Dump("chip.bin", SampleDump(256, 1));
        QVERIFY(window_->Open(side, path));
        QVERIFY(window_->Open(3 - side, window_->Dump("other.bin", SampleDump(256, 9))));
        TypeByte(side, 5, "AA");
        QByteArray edited = SampleDump(256, 1);
        edited[5] = char(0xAA);
        QCOMPARE(Held(side), edited);
        DiskNews news;
        news.answer = reload ? QMessageBox::Yes : QMessageBox::No;
        QString replace;
        QVERIFY(window_->Save(side, path, &replace));
        QCOMPARE(ReadFile(path), edited);

        const QByteArray reread = SampleDump(200, 77);
        Rewrite(how, path, reread);
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 1, 5000);
        QCOMPARE(news.texts[0], QString("%1 changed on disk. Reload side %2?").arg(Quoted(path)).arg(side));
        QCOMPARE(news.buttons, QStringList({"&Reload", "&Keep"}));
        QTest::qWait(QuietMs);
        QCOMPARE(news.Seen(), 1);

        const QByteArray shown = reload ? reread : edited;
        QCOMPARE(Held(side), shown);
        CheckCells(side, shown);
        QCOMPARE(Held(3 - side), SampleDump(256, 9));
        Key(side, Qt::Key_Z, Qt::ControlModifier);
        if (reload) {
            QCOMPARE(Held(side), reread);
            const QLabel* info = side == 1 ? window_->Form()->Info1 : window_->Form()->Info2;
            QCOMPARE(info->text(), QString("%1 open: 200 byte read").arg(Quoted(path)));
        } else {
            QCOMPARE(Held(side), SampleDump(256, 1));  // the edit undone: the history is the side's own
            Key(side, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(SavedNow(side, "after.bin"), shown);
        // Keep and Reload each answer the change: nothing more is asked until the next one,
        // of the file the side now stands for.
        QTest::qWait(QuietMs);
        QCOMPARE(news.Seen(), 1);
        const QString after = window_->Path("after.bin");
        Rewrite(how, after, SampleDump(64, 3));
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 2, 5000);
        QCOMPARE(news.texts[1], QString("%1 changed on disk. Reload side %2?").arg(Quoted(after)).arg(side));
    }

    void unsavedChangesAreNamed_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("keep") << false;
    }

    // The question says what a reload would lose; Reload then asks nothing more.
    void unsavedChangesAreNamed()
    {
        QFETCH(bool, reload);
        const QString path = window_->Dump("chip.bin", SampleDump(128, 4));
        QVERIFY(window_->Open(1, path));
        TypeByte(1, 0, "5A");
        QByteArray edited = SampleDump(128, 4);
        edited[0] = char(0x5A);
        QCOMPARE(Held(1), edited);
        QVERIFY(window_->Form()->Info1->text().endsWith(" *"));

        DiskNews news;
        news.all = true;
        news.answer = reload ? QMessageBox::Yes : QMessageBox::No;
        const QByteArray reread = SampleDump(128, 40);
        RenameOver(path, reread);
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 1, 5000);
        QCOMPARE(news.texts[0], QString("%1 changed on disk. Reload side 1?\n"
                                        "The changes on side 1 that were not saved would be lost.")
                                    .arg(Quoted(path)));
        // OPEN's Discard question would be a second box: the reload must not ask it.
        QTest::qWait(QuietMs);
        QCOMPARE(news.texts.size(), 1);
        QCOMPARE(Held(1), reload ? reread : edited);
        QCOMPARE(window_->Form()->Info1->text().endsWith(" *"), !reload);
    }

    void answeredFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("reload");
        QTest::newRow("Alt+R reloads") << int(Qt::Key_R) << true;
        QTest::newRow("Alt+K keeps") << int(Qt::Key_K) << false;
    }

    void answeredFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, reload);
        const QString path = window_->Dump("chip.bin", SampleDump(64, 7));
        QVERIFY(window_->Open(1, path));
        DiskNews news;
        news.key = Qt::Key(key);
        const QByteArray reread = SampleDump(48, 70);
        RenameOver(path, reread);
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!news.Showing(), 5000);
        QCOMPARE(Held(1), reload ? reread : SampleDump(64, 7));
        CheckCells(1, Held(1));
    }

    // A second change while the question is open asks nothing more: the answer covers
    // the file as it is when given, and Reload loads that.
    void changeWhileAskingIsOneQuestion_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("reload") << true;
        QTest::newRow("keep") << false;
    }

    void changeWhileAskingIsOneQuestion()
    {
        QFETCH(bool, reload);
        const QString path = window_->Dump("chip.bin", SampleDump(256, 2));
        QVERIFY(window_->Open(1, path));
        DiskNews news;
        news.answer = reload ? QMessageBox::Yes : QMessageBox::No;
        news.holdMs = QuietMs;
        const QByteArray last = SampleDump(256, 99);
        news.whileOpen = [&] { WriteFile(path, last); };
        WriteFile(path, SampleDump(256, 50));
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
        QTest::qWait(QuietMs);
        QCOMPARE(news.Seen(), 1);
        QCOMPARE(Held(1), reload ? last : SampleDump(256, 2));
    }

    void removedIsToldOnce_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("side 1") << 1;
        QTest::newRow("side 2") << 2;
    }

    // The side keeps its data; the file coming back with new contents is a change again.
    void removedIsToldOnce()
    {
        QFETCH(int, side);
        const QByteArray data = SampleDump(512, 6);
        const QString path = window_->Dump("chip.bin", data);
        QVERIFY(window_->Open(side, path));
        DiskNews news;
        news.answer = QMessageBox::Ok;
        QVERIFY(QFile::remove(path));
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 1, 5000);
        QCOMPARE(news.texts[0], QString("%1 is no longer on disk. Side %2 keeps its data.").arg(Quoted(path)).arg(side));
        QTest::qWait(QuietMs);
        QCOMPARE(news.Seen(), 1);
        QCOMPARE(Held(side), data);
        CheckCells(side, data);

        news.answer = QMessageBox::No;
        WriteFile(path, SampleDump(32, 8));
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 2, 5000);
        QCOMPARE(news.texts[1], QString("%1 changed on disk. Reload side %2?").arg(Quoted(path)).arg(side));
        QCOMPARE(Held(side), data);
        QCOMPARE(SavedNow(side, "rescued.bin"), data);
    }

    void ownSaveDoesNotAsk_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("over its own file") << "own";
        QTest::newRow("to a new file") << "new";
        QTest::newRow("over the other side's file") << "other";
    }

    // Neither side is asked about a save of the program's own; the watch goes on after it.
    void ownSaveDoesNotAsk()
    {
        QFETCH(QString, target);
        const QString own = window_->Dump("one.bin", SampleDump(256, 1));
        const QString other = window_->Dump("two.bin", SampleDump(256, 2));
        QVERIFY(window_->Open(1, own));
        QVERIFY(window_->Open(2, other));
        TypeByte(1, 3, "C3");
        DiskNews news;
        const QString path = target == "own" ? own : target == "other" ? other : window_->Path("three.bin");
        QString replace;
        QVERIFY(window_->Save(1, path, target == "new" ? nullptr : &replace));
        QCOMPARE(ReadFile(path), Held(1));
        QTest::qWait(QuietMs);
        QCOMPARE(news.Seen(), 0);
        QCOMPARE(Held(2), SampleDump(256, 2));

        // Side 1 now stands for the file it was saved to.
        news.answer = QMessageBox::No;
        WriteFile(path, SampleDump(16, 5));
        QTRY_VERIFY_WITH_TIMEOUT(news.Seen() >= 1, 5000);
        QVERIFY2(news.texts[0].startsWith(Quoted(path) + " changed on disk. Reload side 1?"), qPrintable(news.texts[0]));
        QTest::qWait(QuietMs);
        // Only in the last row is the file written also side 2's.
        QCOMPARE(news.Seen(), target == "other" ? 2 : 1);
        if (target == "other")
            QCOMPARE(news.texts[1], QString("%1 changed on disk. Reload side 2?").arg(Quoted(path)));
    }

    void saveOverAFileChangedSinceSays_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("the other side's save, No") << "other side" << false;
        QTest::newRow("the other side's save, Yes") << "other side" << true;
        QTest::newRow("another program, just before, No") << "program" << false;
        QTest::newRow("another program, just before, Yes") << "program" << true;
    }

    // One file open on both sides, or a side's file written by another program the moment
    // before a save: the file no longer holds what the side read, and a SAVE over it says
    // so and asks before it replaces what is there now. No leaves it as it is.
    void saveOverAFileChangedSinceSays()
    {
        QFETCH(QString, by);
        QFETCH(bool, overwrite);
        const QString path = window_->Dump("chip.bin", SampleDump(256, 1));
        QVERIFY(window_->Open(2, path));
        QByteArray there;
        if (by == "other side") {
            QVERIFY(window_->Open(1, path));
            TypeByte(1, 3, "C3");
            QString replace;
            QVERIFY(window_->Save(1, path, &replace));
            there = Held(1);
        }
        TypeByte(2, 7, "7E");
        const QByteArray side2 = Held(2);
        if (by == "program") {
            there = SampleDump(256, 30);
            WriteFile(path, there);
        }
        QCOMPARE(ReadFile(path), there);

        DiskNews news;
        news.answer = overwrite ? QMessageBox::Yes : QMessageBox::No;
        QString replace;
        QVERIFY(window_->Save(2, path, &replace));
        QVERIFY2(replace.contains("already exists"), qPrintable(replace));
        QCOMPARE(news.Seen(), 1);
        QCOMPARE(news.texts[0], QString("%1 changed on disk since side 2 read or saved it.\n"
                                        "Saving over it replaces what it holds now. Save anyway?")
                                    .arg(Quoted(path)));
        QCOMPARE(ReadFile(path), overwrite ? side2 : there);
        QCOMPARE(window_->Form()->Info2->text().endsWith(" *"), !overwrite);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && !box->isModal())
                box->close();
        if (!overwrite)
            news.answer = QMessageBox::No;  // an offer to reload what is there is declined
        QTest::qWait(QuietMs);
        QCOMPARE(Held(2), side2);
    }

    void ownSaveOfBytesTheFileHeldBeforeAsksNothing_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("the other side's save") << "other side";
        QTest::newRow("a new read kept over") << "program";
    }

    // The file held other contents for a while (the other side's save, a new read that the
    // side was kept over); the side's save puts back the very bytes it held before. That
    // is the side's own write all the same: nothing is asked after it.
    void ownSaveOfBytesTheFileHeldBeforeAsksNothing()
    {
        QFETCH(QString, between);
        const QString path = window_->Dump("chip.bin", SampleDump(128, 1));
        QVERIFY(window_->Open(1, path));
        QString replace;
        QVERIFY(window_->Save(1, path, &replace));
        DiskNews news;
        if (between == "other side") {
            QVERIFY(window_->Open(2, window_->Dump("two.bin", SampleDump(128, 2))));
            QVERIFY(window_->Save(2, path, &replace));
        } else {
            news.answer = QMessageBox::No;
            WriteFile(path, SampleDump(128, 3));
            QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), 1, 5000);
        }
        QCOMPARE(ReadFile(path), between == "other side" ? SampleDump(128, 2) : SampleDump(128, 3));
        const int before = news.Seen();
        news.answer = QMessageBox::Yes;
        QVERIFY(window_->Save(1, path, &replace));
        QTRY_COMPARE_WITH_TIMEOUT(news.Seen(), before + 1, 5000);
        QVERIFY2(news.texts.last().contains("changed on disk since side 1 read or saved it"), qPrintable(news.texts.last()));
        QCOMPARE(ReadFile(path), SampleDump(128, 1));
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && !box->isModal())
                box->close();
        QTest::qWait(QuietMs);
        QCOMPARE(news.Seen(), before + 1);
        QCOMPARE(Held(1), SampleDump(128, 1));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    FileWatchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_watch.moc"
