// The window in the user's language: run once per locale by CTest (tests/CMakeLists.txt),
// since the language is chosen once, when the application starts. TARVANE_TEST_LANGUAGE
// says what the run expects: "ru" Russian under LANG=ru_RU.UTF-8, "en" English under
// LANG=C.UTF-8, "missing" English under LANG=ru_RU.UTF-8 with no translation file to find.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolTip>

#include "ChecksumReference.h"
#include "Translations.h"
#include "Unit1.h"
#include "Version.h"
#include "WindowDriver.h"

namespace {

QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QByteArray Q(const ref::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Every shown label under root whose text needs more room than the label gives it, with
// the room it needs and has; empty when each text fits whole.
QStringList CutTexts(const QWidget* root)
{
    QStringList cut;
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text().isEmpty() || !label->isVisibleTo(root))
            continue;
        const QFontMetrics metrics(label->font());
        QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                    -label->margin());
        // A framed label without an indent of its own keeps half an x clear of its frame.
        if (label->indent() < 0 && label->frameWidth() > 0)
            room.adjust(0, 0, -metrics.horizontalAdvance(QLatin1Char('x')) / 2, 0);
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = metrics.boundingRect(room, flags, label->text());
        if (need.width() > room.width() || need.height() > room.height())
            cut << QString("\"%1\" needs %2x%3, has %4x%5")
                       .arg(label->text())
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

public:
    explicit LanguageTest(const QByteArray& mode) : mode_(mode) {}

private:
    QByteArray mode_;
    std::unique_ptr<TestWindow> window_;

    bool Russian() const { return mode_ == "ru"; }

    // The Russian text in a Russian run, the English one otherwise.
    QString Expected(const char* english, const char* russian) const
    {
        return Russian() ? QString::fromUtf8(russian) : QString::fromUtf8(english);
    }

    QString ToolTip()
    {
        QToolTip::hideText();
        const QPoint at(8, 100);
        QHelpEvent help(QEvent::ToolTip, at, window_->Form()->scrBar1->mapToGlobal(at));
        QApplication::sendEvent(window_->Form()->scrBar1, &help);
        return QToolTip::text();
    }

private slots:
    void initTestCase()
    {
        // Each run must stand under the locale it claims, or it would prove nothing.
        QVERIFY2(mode_ == "ru" || mode_ == "en" || mode_ == "missing", mode_.constData());
        const bool russianLocale = QLocale::system().language() == QLocale::Russian;
        QCOMPARE(russianLocale, mode_ != "en");
    }

    void init() { window_ = std::make_unique<TestWindow>(); }
    void cleanup() { window_.reset(); }

    // A failed OPEN: Qt's file dialog, then the program's own message, in one language.
    // The load file's fault is worded in the user's language too, with its values.
    void failedOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("S-record, a record after the end record")
            << "bad.s19" << QByteArray("S1050000AABB95\nS9030000FC\n\nS1050002CCDD4F\n")
            << "line 4: a record after the end record of line 2"
            << QString::fromUtf8("строка 4: запись после записи конца в строке 2");
        QTest::newRow("Intel HEX, a bad checksum")
            << "bad.hex" << QByteArray(":0400000001020304F2\n:0400040001020304F3\n:00000001FF\n")
            << "line 2: bad checksum F3, the record's bytes give EE"
            << QString::fromUtf8("строка 2: неверная контрольная сумма F3, по байтам записи выходит EE");
    }

    void failedOpen()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const QString bad = window_->Dump(name, contents);
        QString cancel, open, message, ok;
        QStringList messageCut;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
            if (!buttons || buttons->buttons().size() < 2)
                return false;
            cancel = Plain(buttons->button(QDialogButtonBox::Cancel)->text());
            open = Plain(buttons->button(QDialogButtonBox::Open)->text());
            return true;
        });
        script.ChooseFile(bad);
        script.Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            message = box->text();
            messageCut = CutTexts(box);
            ok = Plain(box->button(QMessageBox::Ok)->text());
            QMetaObject::invokeMethod(box->button(QMessageBox::Ok), "click", Qt::QueuedConnection);
            return true;
        });
        QTest::mouseClick(window_->Form()->Open1, Qt::LeftButton);
        QVERIFY(script.Done());

        QCOMPARE(cancel, Expected("Cancel", "Отмена"));
        QCOMPARE(open, Expected("Open", "Открыть"));
        // One sentence in one language from end to end: only the file's name is as it is.
        const QString quoted = QLatin1Char('"') + bad + QLatin1Char('"');
        QCOMPARE(message, Russian() ? QString::fromUtf8("Не удалось открыть ") + quoted + QStringLiteral(": ") + russian +
                                          QString::fromUtf8(".\nСторона 1 не изменилась.")
                                    : QStringLiteral("Cannot open ") + quoted + QStringLiteral(": ") + english +
                                          QStringLiteral(".\nSide 1 is unchanged."));
        QCOMPARE(ok, QStringLiteral("OK"));
        QVERIFY2(messageCut.isEmpty(), qPrintable(messageCut.join(QLatin1Char('\n'))));
        QVERIFY(!window_->SlotOf(1).Loaded());
        // The window's own captions are the same in every language.
        QCOMPARE(window_->Form()->Open1->text(), QStringLiteral("OPEN1"));
        QCOMPARE(window_->Form()->Org->title(), QStringLiteral("Organization"));
    }

    // The About box names the version the build was given, as "Version 1.02" for 1.0.2:
    // the patch level runs into the minor number. --version prints the same version whole.
    void aboutBoxVersion()
    {
        const QStringList parts = QStringLiteral(TARVANE_VERSION).split(QLatin1Char('.'));
        QCOMPARE(parts.size(), 3);
        const QString shown = parts[0] + QLatin1Char('.') + parts[1] + parts[2];
        TAboutBox box;
        QCOMPARE(box.Version->text(), Expected("Version ", "Версия ") + shown);
    }

    // EXIT with unsaved changes: the program's question and Qt's buttons on it.
    void discardQuestion()
    {
        QVERIFY(window_->Open(1, window_->Dump(QStringLiteral("a.bin"), SampleDump(128))));
        ClickCell(window_->Grid(1), 1, 1);
        TypeKeys(QStringLiteral("AA"));
        QString text, cancel;
        QStringList cut;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            text = box->text();
            cut = CutTexts(box);
            cancel = Plain(box->button(QMessageBox::Cancel)->text());
            QMetaObject::invokeMethod(box->button(QMessageBox::Cancel), "click", Qt::QueuedConnection);
            return true;
        });
        QTest::mouseClick(window_->Form()->Close, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(text, Expected("Side 1 has changes that were not saved.\nDiscard them?",
                                "На стороне 1 есть несохранённые изменения.\nОтказаться от них?"));
        QCOMPARE(cancel, Expected("Cancel", "Отмена"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(window_->Form()->isVisible());
    }

    // Every label of the window and of the About box shows its text whole, in whatever
    // state its longest texts appear: the longest checksum verdicts under both grids, in
    // both views, with long file names, and the About box's lines.
    void textsFit_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("organization");
        QTest::addColumn<int>("series");
        QTest::newRow("nothing open") << QByteArray() << QByteArray() << 0 << 0;
        ref::Bytes ddr4 = ref::Ddr4(512);
        ddr4[130] ^= 0x21;
        ref::Bytes ddr3 = ref::Ddr3(256, false);
        ddr3[5] ^= 0x21;
        QTest::newRow("wrong CRCs, 8-bit") << Q(ddr4) << Q(ddr3) << 0 << 0;
        QTest::newRow("wrong CRCs, 16-bit") << Q(ddr4) << Q(ddr3) << 1 << 0;
        ref::Bytes both = ref::Ddr4(512);
        both[5] ^= 0x21;
        both[130] ^= 0x21;
        QTest::newRow("two CRCs wrong, 16-bit") << Q(both) << Q(ref::SpdSum(128, 0x04)) << 1 << 0;
        // The longest chip names of each series, in the kind labels and the series box.
        QTest::newRow("24cXX: 24c1024 and 24cm02") << QByteArray(131072, '\x5A') << QByteArray(262144, '\x5A') << 0 << 1;
        QTest::newRow("95xxx SPI: 95040/25040 and 95m02") << QByteArray(512, '\x5A') << QByteArray(262144, '\x5A') << 0 << 2;
        QTest::newRow("25xxx flash: 25x128 and 25x40") << QByteArray(16 * 1024 * 1024, '\x5A') << QByteArray(512 * 1024, '\x5A')
                                                       << 0 << 3;
    }

    void textsFit()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, organization);
        QFETCH(int, series);
        const QString longName = QStringLiteral("dashboard-module-read-twice-before-repair-%1.bin");
        if (!left.isEmpty())
            QVERIFY(window_->Open(1, window_->Dump(longName.arg(1), left)));
        if (!right.isEmpty())
            QVERIFY(window_->Open(2, window_->Dump(longName.arg(2), right)));
        window_->SetOrganization(organization);
        window_->Form()->Series->setCurrentIndex(series);
        emit window_->Form()->Series->activated(series);
        if (series != 0)  // the chip of the chosen series is named, not "unknown"
            QVERIFY(!window_->Form()->Kind1->text().contains(QStringLiteral("unknown")));
        if (series == 0 && !left.isEmpty())  // the verdict line is there to be checked, not missing
            QVERIFY(window_->Form()->Info1->text().contains(QLatin1Char('\n')));
        QStringList cut = CutTexts(window_->Form());
        // A kind label widened for a long name keeps clear of the controls beside it.
        TForm1* form = window_->Form();
        for (QLabel* kind : {form->Kind1, form->Kind2})
            for (QWidget* other : std::initializer_list<QWidget*>{form->Clear1, form->About, form->Org, form->StaticText1,
                                                                  form->Series, form->Open2, form->Save2})
                if (kind->geometry().intersects(other->geometry()))
                    cut << QString("\"%1\" overlaps %2").arg(kind->text(), other->metaObject()->className());
        // The series box shows its current item whole.
        QComboBox* box = window_->Form()->Series;
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const QFontMetrics metrics(box->font());
        if (metrics.horizontalAdvance(box->currentText()) > field.width())
            cut << QString("series box: \"%1\" in %2 px").arg(box->currentText()).arg(field.width());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void aboutBoxTextsFit()
    {
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!box.Comments->text().isEmpty());
        const QStringList cut = CutTexts(&box);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // The find bar (Ctrl+G, Ctrl+F) in the user's language, its labels whole at the
    // window's narrowest, with its longest message too.
    void findBarTextsFit()
    {
        TForm1* form = window_->Form();
        QVERIFY(window_->Open(1, window_->Dump(QStringLiteral("left.bin"), SampleDump(512))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(FindBarOf(form) && FindBarOf(form)->isVisible());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FFFFFF"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QString said = Expected("Address FFFFFF is past the data: the last address is 1FF.",
                                      "Адрес FFFFFF за концом данных: последний — 1FF.");
        QStringList shown;
        for (const QLabel* label : FindBarOf(form)->findChildren<QLabel*>())
            shown << label->text() + label->toolTip();
        QVERIFY2(shown.filter(said).size() == 1, qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY2(shown.contains(Expected("Go to:", "Перейти к:")), qPrintable(shown.join(QLatin1Char('|'))));
        const QStringList cut = CutTexts(form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // The find bar's messages, the long ones too, whole at the window's narrowest: they
    // wrap, and the bar grows for them, the grids giving it their top rows.
    void findBarMessagesWhole_data()
    {
        QTest::addColumn<bool>("find");
        QTest::addColumn<QString>("typed");
        QTest::newRow("an address past the data") << false << "FFFFFF";
        QTest::newRow("no hex address") << false << "0x12h";
        QTest::newRow("no hex digit") << true << "1F 2E 3G";
        QTest::newRow("a byte too short") << true << "1F 2E 3";
    }

    void findBarMessagesWhole()
    {
        QFETCH(bool, find);
        QFETCH(QString, typed);
        TForm1* form = window_->Form();
        QVERIFY(window_->Open(1, window_->Dump(QStringLiteral("left.bin"), SampleDump(512))));
        QTest::keyClick(QApplication::focusWidget(), find ? Qt::Key_F : Qt::Key_G, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* bar = FindBarOf(form);
        auto* message = bar->findChild<QLabel*>(QStringLiteral("findMessage"));
        QVERIFY(message && message->isVisible());
        QVERIFY2(message->text().size() > 20 && !message->text().contains(QStringLiteral("...")) &&
                     !message->text().contains(QChar(0x2026)),
                 qPrintable(message->text()));
        const QStringList cut = CutTexts(form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY(bar->rect().contains(message->geometry()));
        QVERIFY(bar->geometry().bottom() < form->Grid1->geometry().top());
        // Closed, the bar gives the rows back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(form->Grid1->geometry().top(), 3);
    }

    // The counts in the scroll bar's tooltip take Russian's three plural forms.
    void differenceCounts_data()
    {
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        auto rows = [](int count, int step) {
            QList<int> bytes;
            for (int i = 0; i < count; ++i)
                bytes << i * step;
            return bytes;
        };
        QTest::newRow("one byte") << QList<int>{5} << "1 byte differs in 1 row."
                                  << QString::fromUtf8("Различается 1 байт в 1 строке.");
        QTest::newRow("three bytes, two rows") << QList<int>{1, 2, 40} << "3 bytes differ in 2 rows."
                                               << QString::fromUtf8("Различаются 3 байта в 2 строках.");
        QTest::newRow("five bytes, five rows") << rows(5, 16) << "5 bytes differ in 5 rows."
                                               << QString::fromUtf8("Различаются 5 байт в 5 строках.");
        QTest::newRow("21 bytes, 21 rows") << rows(21, 16) << "21 bytes differ in 21 rows."
                                           << QString::fromUtf8("Различается 21 байт в 21 строке.");
        QTest::newRow("22 bytes, 11 rows") << rows(22, 8) << "22 bytes differ in 11 rows."
                                           << QString::fromUtf8("Различаются 22 байта в 11 строках.");
    }

    void differenceCounts()
    {
        QFETCH(QList<int>, changed);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const QByteArray left = SampleDump(512);
        QByteArray right = left;
        for (int at : changed)
            right[at] = char(~right[at]);
        QVERIFY(window_->Open(1, window_->Dump(QStringLiteral("left.bin"), left)));
        QVERIFY(window_->Open(2, window_->Dump(QStringLiteral("right.bin"), right)));
        QCOMPARE(ToolTip(), Russian() ? russian : english);
    }

    // A difference report is in English whatever the window speaks, as --diff writes it for
    // scripts: the page's headings, the sides' names and the checksum verdicts; the dialog
    // that saves it, its filters too, speaks the user's language.
    void differenceReportInEnglish()
    {
        const ref::Bytes spd = ref::Ddr3(256, false);
        ref::Bytes other = spd;
        other[5] ^= 0x21;
        QVERIFY(window_->Open(1, window_->Dump(QStringLiteral("left.bin"), Q(spd))));
        QVERIFY(window_->Open(2, window_->Dump(QStringLiteral("right.bin"), Q(other))));
        ClickCell(window_->Grid(1), 1, 9);  // a byte past the CRC's cover: its verdict stays
        TypeKeys(QStringLiteral("AB"));
        QVERIFY(window_->SlotOf(1).Modified());
        const QString page = window_->Path(QStringLiteral("page.html"));
        QStringList filters;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            filters = dialog->nameFilters();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            while (types->currentIndex() < 2)
                QTest::keyClick(types, Qt::Key_Down);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(page);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
        window_->Grid(1)->setFocus();
        QTest::keyClick(window_->Grid(1), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QCOMPARE(filters, QStringList({Expected("Text (*.txt)", "Текст (*.txt)"), QStringLiteral("CSV (*.csv)"),
                                       QStringLiteral("HTML (*.html *.htm)")}));

        const QString saved = QString::fromUtf8(ReadFile(page));
        for (const char* english : {"<html lang=\"en\">", "<h1>Differences</h1>", "<th>Checksums</th>",
                                    "<td>left.bin (with unsaved changes)</td>", "<td>SPD DDR3: CRC right</td>",
                                    "<td>SPD DDR3: CRC wrong (holds ", "bytes differ in"})
            QVERIFY2(saved.contains(QLatin1String(english)), english);
        for (const QChar c : saved)
            QVERIFY2(c.script() != QChar::Script_Cyrillic, qPrintable(saved));
    }

    // The list of differences (Ctrl+D) in the user's language, its title, column headings
    // and button whole in the panel's width, with its longest title or with a count.
    void differenceListTextsFit_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("nothing open") << false << "Open a dump on each side to list their differences."
                                      << QString::fromUtf8("Откройте дамп на каждой стороне, чтобы увидеть их различия.");
        QTest::newRow("two ranges") << true << "2 differing ranges" << QString::fromUtf8("Участков с различиями: 2");
    }

    void differenceListTextsFit()
    {
        QFETCH(bool, open);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        TForm1* form = window_->Form();
        if (open) {
            QByteArray right = SampleDump(512);
            right[3] = right[40] = 0;
            QVERIFY(window_->Open(1, window_->Dump(QStringLiteral("left.bin"), SampleDump(512))));
            QVERIFY(window_->Open(2, window_->Dump(QStringLiteral("right.bin"), right)));
        }
        form->Grid1->setFocus();
        QTest::keyClick(form->Grid1, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(DifferencePanelOf(form) && DifferencePanelOf(form)->isVisible());
        auto* title = DifferencePanelOf(form)->findChild<QLabel*>(QStringLiteral("differenceTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), Russian() ? russian : english);
        QStringList cut = CutTexts(DifferencePanelOf(form));
        auto* list = DifferencePanelOf(form)->findChild<QTableView*>(QStringLiteral("differenceList"));
        QHeaderView* header = list->horizontalHeader();
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), Expected("First", "Начало"));
        for (int column = 0; column < header->count(); ++column) {
            const QString text = list->model()->headerData(column, Qt::Horizontal).toString();
            const int need = QFontMetrics(header->font()).horizontalAdvance(text);
            if (need > header->sectionSize(column) - 4)
                cut << QString("heading \"%1\" needs %2 px, has %3").arg(text).arg(need).arg(header->sectionSize(column));
        }
        auto* save = DifferencePanelOf(form)->findChild<QPushButton*>(QStringLiteral("saveDifferences"));
        QCOMPARE(save->text(), Expected("Save differences...", "Сохранить различия..."));
        if (save->sizeHint().width() > save->width() || save->geometry().right() >= DifferencePanelOf(form)->width())
            cut << QString("button \"%1\" needs %2 px, has %3").arg(save->text()).arg(save->sizeHint().width()).arg(save->width());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QByteArray mode = qgetenv("TARVANE_TEST_LANGUAGE");
    // As the program does, from the build tree's translations; or from a folder without any.
    QTemporaryDir empty;
    InstallTranslations(mode == "missing" ? QStringList{empty.path()} : TranslationFolders());
    LanguageTest test(mode);
    return QTest::qExec(&test, argc, argv);
}

#include "test_language.moc"
