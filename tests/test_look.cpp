// How the window looks, measured on its widgets and its painted pixels: every text shows
// whole in its place, the status line keeps its count and unsaved marker however long the
// path, and the splitter lies beneath the controls that cover it.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QtTest/QtTest>

#include "WindowDriver.h"

namespace {

// Where a widget's text has room, and the text: empty text when the widget shows none.
struct TextPlace {
    QString text;
    QRect room;
};

TextPlace PlaceOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return {label->text(), label->contentsRect()};
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return {radio->text(), radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return {button->text(), button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        return {group->title(),
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)};
    }
    return {};
}

// Every text of the window's widgets fits the room its widget gives it.
void CheckTextsWhole(QWidget* window)
{
    int checked = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const TextPlace place = PlaceOf(widget);
        if (place.text.isEmpty())
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        auto* label = qobject_cast<QLabel*>(widget);
        const QString name = QString("%1 \"%2\"").arg(widget->objectName(), place.text);
        if (label && label->wordWrap()) {
            QVERIFY2(label->heightForWidth(place.room.width()) <= place.room.height(), qPrintable(name));
        } else {
            int widest = 0;
            for (const QString& line : place.text.split('\n'))
                widest = qMax(widest, metrics.horizontalAdvance(line));
            QVERIFY2(widest <= place.room.width(),
                     qPrintable(name + QString(": %1 pixels wide in %2").arg(widest).arg(place.room.width())));
            QVERIFY2(metrics.height() <= place.room.height(), qPrintable(name + ": too tall"));
        }
        ++checked;
    }
    QVERIFY(checked > 0);
}

}  // namespace

class LookTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void aboutBoxTextsShowWhole()
    {
        AboutBox->show();
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
        struct Place {
            QLabel* label;
            QRect rect;
        };
        // Each label where the box has it.
        const Place places[] = {
            {AboutBox->ProductName, {126, 16, 144, 13}}, {AboutBox->Version, {129, 35, 59, 13}},
            {AboutBox->Comments, {128, 52, 126, 26}},    {AboutBox->Copyright, {128, 82, 138, 13}},
            {AboutBox->Label1, {128, 101, 78, 13}},
        };
        for (const Place& place : places) {
            QCOMPARE(place.label->geometry(), place.rect);
            QVERIFY(!place.label->text().isEmpty());
        }
        QCOMPARE(AboutBox->ProductName->text(), QString("The program is a Tarvane_dump"));
        QCOMPARE(AboutBox->Version->text(), QString("Version 1.02"));
        CheckTextsWhole(AboutBox);
        // On the pixels: no text runs into the right edge of its label, as a cut one does.
        const QImage image = AboutBox->grab().toImage();
        for (const Place& place : places) {
            const QRect rect(place.label->mapTo(AboutBox, QPoint(0, 0)), place.label->size());
            const QColor background = image.pixelColor(rect.right(), rect.top());
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                QVERIFY2(image.pixelColor(rect.right(), y) == background,
                         qPrintable(place.label->text() + ": text at the right edge"));
        }
        AboutBox->hide();
    }

    void mainWindowTextsShowWhole()
    {
        // The longest kind names and a status line, on both sides.
        QVERIFY(window_->Open(1, window_->Dump("a.bin", SampleDump(2048))));
        QVERIFY(window_->Open(2, window_->Dump("b.bin", SampleDump(100))));
        CheckTextsWhole(form_);
        QCOMPARE(form_->Kind2->text(), QString("unknown"));
    }

    // The longest chip names beside the wider addresses of a large dump and the text columns:
    // the window widens for them, and each kind label takes the room its name needs in the
    // new layout, not in the one before the widening.
    void kindNamesShowWholeInAWidenedWindow_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("textColumns");
        QTest::newRow("24cXX, 256 KiB") << 1 << 262144 << "24cm02 (24m02)" << false;
        QTest::newRow("24cXX, 256 KiB, text columns") << 1 << 262144 << "24cm02 (24m02)" << true;
        QTest::newRow("95xxx, 256 KiB, text columns") << 2 << 262144 << "95m02" << true;
        QTest::newRow("24cXX, 256 KiB, text columns off again") << 1 << 262144 << "24cm02 (24m02)" << false;
    }

    void kindNamesShowWholeInAWidenedWindow()
    {
        QFETCH(int, series);
        QFETCH(int, size);
        QFETCH(QString, kind);
        QFETCH(bool, textColumns);
        form_->Series->setCurrentIndex(series);
        QVERIFY(window_->Open(1, window_->Dump("a.bin", SampleDump(size))));
        QVERIFY(window_->Open(2, window_->Dump("b.bin", SampleDump(size, 2))));
        // The text columns' choice is remembered from the row before.
        if (textColumns != (TextColumnOf(form_, 0) && TextColumnOf(form_, 0)->isVisible())) {
            form_->Grid1->setFocus();
            QTest::keyClick(form_->Grid1, Qt::Key_T, Qt::ControlModifier);
        }
        QCOMPARE(TextColumnOf(form_, 0) && TextColumnOf(form_, 0)->isVisible(), textColumns);
        QVERIFY(form_->width() > TForm1::DesignWidth);
        QCOMPARE(form_->Kind1->text(), kind);
        QCOMPARE(form_->Kind2->text(), kind);
        CheckTextsWhole(form_);
        // Each label keeps clear of the buttons and the organization box beside it.
        QVERIFY(form_->Kind1->geometry().left() > form_->Clear1->geometry().right());
        QVERIFY(form_->Kind1->geometry().right() < form_->Org->geometry().left());
        QVERIFY(form_->Kind2->geometry().left() > form_->Org->geometry().right());
        QVERIFY(form_->Kind2->geometry().right() < form_->Open2->geometry().left());
    }

    // However long the path, the status line keeps the count and the unsaved marker in
    // view; the path gives way in its middle, and the tooltip names it whole.
    void statusKeepsCountAndMarker()
    {
        const QString folder = window_->Path("technician-reads/customer-vehicle-dashboard-unit/"
                                             "second-attempt-after-resoldering");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/odometer-eeprom-original.bin";
        WriteFile(path, SampleDump(256));
        QVERIFY(window_->Open(1, path));
        ClickCell(form_->Grid1, 1, 1);
        TypeKeys("AB");
        const QString text = form_->Info1->text();
        QVERIFY2(text.endsWith("\" open: 256 byte read *"), qPrintable(text));
        // With the platform's separators: backslashes on Windows.
        const QString shown = QDir::toNativeSeparators(path);
        QVERIFY2(text.startsWith("\"" + shown.left(8)), qPrintable(text));
        QVERIFY2(text.contains("original.bin\""), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
        QVERIFY2(form_->Info1->fontMetrics().horizontalAdvance(text) <= form_->Info1->contentsRect().width(),
                 qPrintable(text));
        QCOMPARE(form_->Info1->toolTip(), shown);
        // A short path is shown whole.
        const QString shortPath = window_->Dump("s.bin", SampleDump(64));
        QVERIFY(window_->Open(2, shortPath));
        QCOMPARE(form_->Info2->text(), "\"" + QDir::toNativeSeparators(shortPath) + "\" open: 64 byte read");
    }

    // The splitter lies beneath the Organization group and Info2, which cover all of it:
    // the window looks the same with it or without it, and the caption reads clean.
    void splitterLiesBeneathOrgAndInfo2()
    {
        QCOMPARE(form_->Splitter5->geometry(), QRect(395, 319, 62, 1));
        QCOMPARE(form_->Splitter5->palette().color(QPalette::Window), QColor(Qt::black));
        const QRect around(390, 310, 72, 20);
        const QImage with = form_->grab(around).toImage();
        form_->Splitter5->hide();
        const QImage without = form_->grab(around).toImage();
        form_->Splitter5->show();
        QVERIFY(with == without);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    LookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_look.moc"
