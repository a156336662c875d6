// The grid's cell delegate: where an editor opens and with which mask, how an entry
// reaches the document (at once when complete, never when not), the editor's keys, and
// how a cell's text is painted: inset in the cell, in the mark's red or the palette's
// colour, at the very same pixels either way, as QPainter::drawText would paint it.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

#include "DumpTableModel.h"
#include "GlyphCache.h"
#include "HexDelegate.h"
#include "GridTestSupport.h"

using namespace gridtest;

Q_DECLARE_METATYPE(TOrganization)

namespace {

// Two documents with the models of their grids.
struct TSides {
    TDumpSlot Left, Right;
    TShownOrganization Shown;
    TDumpTableModel LeftModel{Left, Right, Shown};
    TDumpTableModel RightModel{Right, Left, Shown};

    void SetOrganization(TOrganization organization) { Shown.Show(organization, &LeftModel, &RightModel); }
};

// The cell painted alone, as the view would paint it: the delegate's paint on the cell's rect.
QImage PaintCell(const THexDelegate& delegate, const QModelIndex& index, const QSize& size, bool selected = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    option.palette.setColor(QPalette::Base, Qt::white);
    // The grid's pale selection, with black text on it.
    option.palette.setColor(QPalette::Highlight, QColor(0xD8, 0xEC, 0xFF));
    option.palette.setColor(QPalette::HighlightedText, Qt::black);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.showDecorationSelected = true;  // as a table view paints its cells
    if (selected)
        option.state |= QStyle::State_Selected;
    delegate.paint(&painter, option, index);
    return image;
}

// The points where the image differs from the background (by default, the colour of its
// top-left corner).
QList<QPoint> Ink(const QImage& image, const QImage& background = QImage())
{
    QList<QPoint> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != (background.isNull() ? image.pixel(0, 0) : background.pixel(x, y)))
                ink.append(QPoint(x, y));
    return ink;
}

// The ink's most saturated colour: red for a mark, dark for ordinary text.
QColor Strongest(const QImage& image, const QList<QPoint>& ink)
{
    QColor best;
    int bestDistance = -1;
    const QColor background = image.pixelColor(0, 0);
    for (const QPoint& p : ink) {
        const QColor c = image.pixelColor(p);
        const int distance = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                             qAbs(c.blue() - background.blue());
        if (distance > bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

QImage DrawTextReference(const QSize& size, const QString& text, const QColor& colour, const QFont& font, int inset)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(QPoint(0, 0), size).adjusted(inset, inset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
    return image;
}

}  // namespace

class GridDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QLineEdit*>();
        QApplication::setStyle("Fusion");
        QFont font("Liberation Serif");
        font.setPixelSize(12);
        QApplication::setFont(font);
    }

    // An editor opens only where the model gives a mask: on a cell that shows data.
    void editorOnlyWhereAnEntryIsTaken_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("state");  // 0 shown, 1 blanked, 2 never opened
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("mask");
        QTest::newRow("a byte") << org8 << 0 << 5 << ">HH";
        QTest::newRow("the last byte") << org8 << 0 << 128 << ">HH";
        QTest::newRow("past the data") << org8 << 0 << 129 << "";
        QTest::newRow("a word") << org16 << 0 << 63 << ">HHHH";
        QTest::newRow("the odd byte under 16-bit") << org16 << 0 << 64 << ">HH";
        QTest::newRow("past the odd byte") << org16 << 0 << 65 << "";
        QTest::newRow("blanked") << org8 << 1 << 5 << "";
        QTest::newRow("never opened") << org8 << 2 << 5 << "";
    }

    void editorOnlyWhereAnEntryIsTaken()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, state);
        QFETCH(int, address);
        QFETCH(QString, mask);
        TSides sides;
        if (state != 2)
            Open(sides.Left, Sample(129));
        if (state == 1)
            sides.Left.Blank();
        sides.SetOrganization(organization);
        THexDelegate delegate;
        QWidget parent;
        QStyleOptionViewItem option;
        QSignalSpy opened(&delegate, &THexDelegate::EditorOpened);
        const QModelIndex index = sides.LeftModel.IndexOf(address);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, index));
        QCOMPARE(sides.LeftModel.EditMask(index), mask);
        if (mask.isEmpty()) {
            QVERIFY(!editor);
            QCOMPARE(opened.count(), 0);
            return;
        }
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(line);
        QCOMPARE(line->inputMask().section(QLatin1Char(';'), 0, 0), mask);
        QVERIFY(!line->hasFrame());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<QLineEdit*>(), line);
        QCOMPARE(opened.at(0).at(1).value<QModelIndex>(), index);
    }

    // A model that is not a side's gives no mask, so no editor.
    void noEditorOnAnotherModel()
    {
        QStandardItemModel model(2, 2);
        model.setData(model.index(0, 0), "AB");
        THexDelegate delegate;
        QWidget parent;
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        QVERIFY(!editor);
    }

    // Typed into the editor, an entry reaches the document as soon as it fills the mask,
    // as one undo step; a part entry never does.
    void aCompleteEntryIsStoredAtOnce_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("completeAfter");  // keys typed when the entry is complete; 0 never
        QTest::addColumn<QByteArray>("bytes");   // the first 4 bytes afterwards
        QTest::newRow("a byte") << org8 << "ab" << 2 << QByteArray("\xAB\x07\x0E\x15", 4);
        QTest::newRow("one digit") << org8 << "a" << 0 << QByteArray("\x00\x07\x0E\x15", 4);
        QTest::newRow("not hex, then a byte") << org8 << "xq1f" << 4 << QByteArray("\x1F\x07\x0E\x15", 4);
        QTest::newRow("a word") << org16 << "12c4" << 4 << QByteArray("\x12\xC4\x0E\x15", 4);
        QTest::newRow("three digits of a word") << org16 << "12c" << 0 << QByteArray("\x00\x07\x0E\x15", 4);
    }

    void aCompleteEntryIsStoredAtOnce()
    {
        QFETCH(TOrganization, organization);
        QFETCH(QString, keys);
        QFETCH(int, completeAfter);
        QFETCH(QByteArray, bytes);
        TSides sides;
        Open(sides.Left, Sample(16));
        sides.SetOrganization(organization);
        THexDelegate delegate;
        QWidget parent;
        const QModelIndex index = sides.LeftModel.IndexOf(0);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(line);
        delegate.setEditorData(line, index);
        line->selectAll();
        // As the view does: a commit hands the editor's entry to the model, and a change of
        // the cell goes back into the open editor.
        int commits = 0;
        connect(&delegate, &QAbstractItemDelegate::commitData, &delegate, [&](QWidget* w) {
            ++commits;
            delegate.setModelData(w, &sides.LeftModel, index);
        });
        connect(&sides.LeftModel, &QAbstractItemModel::dataChanged, &delegate,
                [&] { delegate.setEditorData(line, index); });
        for (int k = 0; k < keys.size(); ++k) {
            QTest::keyClick(line, keys.at(k).toLatin1());
            QCOMPARE(commits, completeAfter > 0 && k + 1 >= completeAfter ? 1 : 0);
        }
        QCOMPARE(TBytes(sides.Left.Bytes().begin(), sides.Left.Bytes().begin() + 4), TBytes(bytes.begin(), bytes.end()));
        QCOMPARE(sides.Left.CanUndo(), completeAfter > 0);
        if (completeAfter > 0) {
            sides.Left.Undo();
            QVERIFY(!sides.Left.CanUndo());
            QCOMPARE(sides.Left.Bytes(), Sample(16));
            // The editor follows the undo.
            QCOMPARE(line->text(), sides.LeftModel.data(index, Qt::EditRole).toString().trimmed());
        }
    }

    // The editor takes the cell's text without the blank of a word, and a rewrite of the
    // text it shows already leaves its cursor where the typing goes on.
    void editorData()
    {
        TSides sides;
        Open(sides.Left, Sample(16));
        THexDelegate delegate;
        QWidget parent;
        const QModelIndex index = sides.LeftModel.IndexOf(1);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* line = static_cast<QLineEdit*>(editor.get());
        delegate.setEditorData(line, index);
        QCOMPARE(line->text(), QString("07"));
        line->setCursorPosition(1);
        delegate.setEditorData(line, index);
        QCOMPARE(line->cursorPosition(), 1);
        sides.Left.Apply({1, {0x07}, {0xCD}});
        delegate.setEditorData(line, index);
        QCOMPARE(line->text(), QString("CD"));

        sides.SetOrganization(org16);
        const QModelIndex word = sides.LeftModel.IndexOf(1);
        std::unique_ptr<QWidget> wordEditor(delegate.createEditor(&parent, QStyleOptionViewItem(), word));
        auto* wordLine = static_cast<QLineEdit*>(wordEditor.get());
        delegate.setEditorData(wordLine, word);
        QCOMPARE(sides.LeftModel.data(word, Qt::EditRole).toString(), QString(" 0E15"));
        QCOMPARE(wordLine->text(), QString("0E15"));

        // An entry the mask does not fill is not handed on.
        wordLine->setText("12");
        QVERIFY(!wordLine->hasAcceptableInput());
        delegate.setModelData(wordLine, &sides.LeftModel, word);
        QCOMPARE(sides.Left.Read(2, 2), TBytes({0x0E, 0x15}));
        QVERIFY(!sides.Left.CanUndo() || sides.Left.Read(1, 1) == TBytes{0xCD});
    }

    // The grid sees an editor's keys before the editor and the view's own handling.
    void editorKeysGoFirst()
    {
        TSides sides;
        Open(sides.Left, Sample(16));
        THexDelegate delegate;
        QWidget parent;
        const QModelIndex index = sides.LeftModel.IndexOf(0);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* line = static_cast<QLineEdit*>(editor.get());
        line->installEventFilter(&delegate);  // as the view does for every editor
        line->clear();
        QList<int> seen;
        delegate.SetEditorKeys([&](QLineEdit* e, QKeyEvent* key) {
            if (e != line)
                return false;
            // Releases as presses, a release as the key's negative.
            seen << (key->type() == QEvent::KeyPress ? key->key() : -key->key());
            return key->key() == Qt::Key_Up;
        });
        QTest::keyClick(line, Qt::Key_Up);
        QTest::keyClick(line, 'c');
        QCOMPARE(seen, QList<int>({Qt::Key_Up, -Qt::Key_Up, Qt::Key_C, -Qt::Key_C}));
        QCOMPARE(line->text(), QString("C"));
        // A key the handler takes never reaches the editor: Backspace would clear the C.
        delegate.SetEditorKeys([](QLineEdit*, QKeyEvent* key) { return key->key() == Qt::Key_Backspace; });
        QTest::keyClick(line, Qt::Key_Backspace);
        QCOMPARE(line->text(), QString("C"));
        // Without a handler the editor has its keys.
        delegate.SetEditorKeys({});
        QTest::keyClick(line, Qt::Key_Backspace);
        QCOMPARE(line->text(), QString());
    }

    // A hex digit belongs to the next cell only where the editor can take nothing more of
    // it: a complete entry, the caret after its last place, nothing selected. Any other key,
    // or a digit with a modifier that makes it a command, stays with the editor.
    void aDigitAfterACompleteEntryStartsTheNext_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QString>("text");   // the editor's text
        QTest::addColumn<int>("caret");      // -1: all of it selected
        QTest::addColumn<QString>("typed");  // the key's text
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("next");
        const int none = int(Qt::NoModifier);
        QTest::newRow("a digit after a byte") << org8 << "12" << 2 << "3" << none << true;
        QTest::newRow("a letter after a byte") << org8 << "12" << 2 << "a" << none << true;
        QTest::newRow("an upper-case letter") << org8 << "12" << 2 << "F" << int(Qt::ShiftModifier) << true;
        QTest::newRow("a keypad digit") << org8 << "12" << 2 << "7" << int(Qt::KeypadModifier) << true;
        QTest::newRow("a digit after a word") << org16 << "12AB" << 4 << "0" << none << true;
        QTest::newRow("after two digits of a word") << org16 << "12" << 2 << "0" << none << false;
        QTest::newRow("after one digit") << org8 << "1" << 1 << "2" << none << false;
        QTest::newRow("the caret inside") << org8 << "12" << 1 << "3" << none << false;
        QTest::newRow("the caret at the start") << org8 << "12" << 0 << "3" << none << false;
        QTest::newRow("the entry selected") << org8 << "12" << -1 << "3" << none << false;
        QTest::newRow("a letter past f") << org8 << "12" << 2 << "g" << none << false;
        QTest::newRow("a blank") << org8 << "12" << 2 << " " << none << false;
        QTest::newRow("a digit of another script") << org8 << "12" << 2 << QString(QChar(0x0663)) << none << false;
        QTest::newRow("a full-width digit") << org8 << "12" << 2 << QString(QChar(0xFF13)) << none << false;
        QTest::newRow("Ctrl and a letter") << org8 << "12" << 2 << "a" << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt and a digit") << org8 << "12" << 2 << "3" << int(Qt::AltModifier) << false;
        QTest::newRow("a key with no text") << org8 << "12" << 2 << "" << none << false;
    }

    void aDigitAfterACompleteEntryStartsTheNext()
    {
        QFETCH(TOrganization, organization);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(int, modifiers);
        QFETCH(bool, next);
        TSides sides;
        Open(sides.Left, Sample(16));
        sides.SetOrganization(organization);
        THexDelegate delegate;
        QWidget parent;
        const QModelIndex index = sides.LeftModel.IndexOf(1);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        auto* line = static_cast<QLineEdit*>(editor.get());
        line->setText(text);
        if (caret < 0)
            line->selectAll();
        else
            line->setCursorPosition(caret);
        const QKeyEvent press(QEvent::KeyPress, typed.isEmpty() ? int(Qt::Key_F5) : int(Qt::Key_unknown),
                              Qt::KeyboardModifiers(modifiers), typed);
        QCOMPARE(StartsNextEntry(line, &press), next);
        // Only a press: its release has nothing to start.
        const QKeyEvent release(QEvent::KeyRelease, press.key(), press.modifiers(), typed);
        QVERIFY(!StartsNextEntry(line, &release));
        // What the editor would make of a digit taken for the next cell: nothing.
        if (next) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_unknown, Qt::KeyboardModifiers(modifiers), typed);
            QApplication::sendEvent(line, &again);
            QCOMPARE(line->text(), text);
        }
    }

    void historyKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("history");  // THistoryKey
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << int(THistoryKey::Undo);
        QTest::newRow("Ctrl+Z on the keypad") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                              << int(THistoryKey::Undo);
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << int(THistoryKey::Redo);
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << int(THistoryKey::Redo);
        QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::NoModifier) << int(THistoryKey::None);
        QTest::newRow("Shift+Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << int(THistoryKey::None);
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << int(THistoryKey::None);
        QTest::newRow("Ctrl+Shift+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << int(THistoryKey::None);
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << int(THistoryKey::None);
    }

    void historyKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, history);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(HistoryKeyOf(&event)), history);
    }

    // A marked cell's text stands exactly where the same text stands unmarked, two pixels
    // in from the cell's corner, and only its colour differs; both are the pixels that
    // drawText paints there.
    void marksStandWhereTextStands_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bytes") << org8 << false << QSize(21, 17);
        QTest::newRow("bytes, selected") << org8 << true << QSize(21, 17);
        QTest::newRow("words") << org16 << false << QSize(41, 17);
    }

    void marksStandWhereTextStands()
    {
        QFETCH(TOrganization, organization);
        QFETCH(bool, selected);
        QFETCH(QSize, size);
        TSides sides;
        // Bytes 1 and 3 (words 0 and 1) show the same on the left; only the later differs
        // from the right.
        Open(sides.Left, {0x5A, 0xB3, 0x5A, 0xB3});
        Open(sides.Right, {0x5A, 0xB3, 0x5A, 0xB4});
        sides.SetOrganization(organization);
        const QModelIndex plain = sides.LeftModel.IndexOf(organization == org8 ? 1 : 0);
        const QModelIndex marked = sides.LeftModel.IndexOf(organization == org8 ? 3 : 1);
        QCOMPARE(sides.LeftModel.data(plain, Qt::DisplayRole), sides.LeftModel.data(marked, Qt::DisplayRole));
        QVERIFY(!sides.LeftModel.data(plain, Qt::ForegroundRole).isValid());
        QVERIFY(sides.LeftModel.data(marked, Qt::ForegroundRole).isValid());

        THexDelegate delegate;
        // The cell as painted with no ink of text: a cell past the data shows a blank.
        const QImage background = PaintCell(delegate, sides.LeftModel.IndexOf(100), size, selected);
        const QImage plainImage = PaintCell(delegate, plain, size, selected);
        const QImage markedImage = PaintCell(delegate, marked, size, selected);
        const QList<QPoint> plainInk = Ink(plainImage, background);
        const QList<QPoint> markedInk = Ink(markedImage, background);
        QVERIFY(plainInk.size() > 10);
        QCOMPARE(markedInk, plainInk);
        for (const QPoint& p : plainInk)
            QVERIFY2(p.x() >= THexDelegate::TextInset && p.y() >= THexDelegate::TextInset,
                     qPrintable(QString("ink at (%1,%2)").arg(p.x()).arg(p.y())));
        const QColor red = Strongest(markedImage, markedInk);
        QVERIFY2(red.red() >= 200 && red.green() < 80 && red.blue() < 80, qPrintable(red.name()));
        const QColor black = Strongest(plainImage, plainInk);
        QVERIFY2(qMax(black.red(), qMax(black.green(), black.blue())) < 80, qPrintable(black.name()));

        if (!selected) {
            // The very pixels drawText paints, in either colour.
            const QString text = sides.LeftModel.data(plain, Qt::DisplayRole).toString();
            QCOMPARE(plainImage,
                     DrawTextReference(size, text, QApplication::palette().color(QPalette::Text), QApplication::font(),
                                       THexDelegate::TextInset));
            QCOMPARE(markedImage, DrawTextReference(size, text, MarkRed, QApplication::font(), THexDelegate::TextInset));
        }
    }

    // A cell that shows nothing (a blanked side) paints no text at all.
    void aBlankCellPaintsNoText()
    {
        TSides sides;
        Open(sides.Left, Sample(16));
        Open(sides.Right, Sample(16, 1));
        sides.Left.Blank();
        THexDelegate delegate;
        QVERIFY(Ink(PaintCell(delegate, sides.LeftModel.IndexOf(0), QSize(21, 17))).isEmpty());
        // The other side's cell is marked against the blank and painted red.
        const QImage image = PaintCell(delegate, sides.RightModel.IndexOf(0), QSize(21, 17));
        const QColor red = Strongest(image, Ink(image));
        QVERIFY2(red.red() >= 200 && red.green() < 80 && red.blue() < 80, qPrintable(red.name()));
    }

    // Laid out once, a text is painted as drawText paints it, in the font of the moment;
    // one too big for its box stays inside it; the cache stays within its bound.
    void glyphCache()
    {
        TGlyphCache cache;
        const QSize size(60, 30);
        QFont small("Liberation Serif");
        small.setPixelSize(12);
        QFont big = small;
        big.setPixelSize(20);
        for (const QFont& font : {small, big, small}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            cache.Draw(&painter, QRect(QPoint(0, 0), size), "AB 12", Qt::black);
            painter.end();
            QCOMPARE(image, DrawTextReference(size, "AB 12", Qt::black, font, 0));
        }
        QCOMPARE(cache.Size(), 1);

        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(big);
        const QRect box(5, 5, 12, 10);
        cache.Draw(&painter, box, "WWWWWW", Qt::black);
        for (int n = 0; n < TGlyphCache::Bound + 10; ++n) {
            cache.Draw(&painter, QRect(0, 0, 0, 0), QString::number(n), Qt::black);
            QVERIFY(cache.Size() <= TGlyphCache::Bound);
        }
        painter.end();
        const QList<QPoint> ink = Ink(image);
        QVERIFY(!ink.isEmpty());
        for (const QPoint& p : ink)
            QVERIFY2(box.contains(p), qPrintable(QString("ink at (%1,%2)").arg(p.x()).arg(p.y())));
    }
};

QTEST_MAIN(GridDelegateTest)
#include "test_grid_delegate.moc"
