// The HTML difference report as a browser shows it and prints it: the program writes the
// page for a pair of dumps, headless Chromium takes a screenshot of it and prints it to
// PDF, with every way to the network shut. The screenshot must show the differing cells
// marked, and only them; the PDF's text must hold the files' names and both sides' bytes,
// and its pages the marks too, since the page asks for its colours to be printed.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// The marked cells' background and text, as the page's style gives them.
bool IsMarkBackground(QRgb pixel)
{
    return qAbs(qRed(pixel) - 0xFF) <= 6 && qAbs(qGreen(pixel) - 0xD6) <= 6 && qAbs(qBlue(pixel) - 0xD6) <= 6;
}

bool IsMarkText(QRgb pixel)
{
    return qRed(pixel) >= 200 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90;
}

struct TMarks {
    int Background = 0;
    int Text = 0;
    QRect Box;         // of the background
    int TextOutside = 0;  // text pixels outside Box
};

TMarks MarksOf(const QImage& image)
{
    TMarks marks;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsMarkBackground(image.pixel(x, y))) {
                ++marks.Background;
                marks.Box |= QRect(x, y, 1, 1);
            }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsMarkText(image.pixel(x, y))) {
                ++marks.Text;
                if (!marks.Box.contains(x, y))
                    ++marks.TextOutside;
            }
    return marks;
}

}  // namespace

class HtmlReportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString chromium_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& name, const QByteArray& data)
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(data), data.size());
    }

    // Runs program to its end within a minute; its exit status, or -1.
    static int Run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            qWarning("%s did not end within a minute", qPrintable(program));
            return -1;
        }
        if (out)
            *out = process.readAllStandardOutput();
        const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Chromium talks on stderr as a matter of course (no D-Bus here); only a failure's words matter.
        if (status != 0 && status != 1)
            qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
        return status;
    }

    // The page the program writes for two of the files.
    void WritePage(const QString& left, const QString& right, const QString& page, int status)
    {
        QByteArray html;
        // Named as given, relative to the folder the program runs in.
        QCOMPARE(Run(QStringLiteral(TARVANE_DUMP), {"--diff", "--format", "html", left, right}, &html), status);
        Write(page, html);
    }

    // Headless Chromium on a page of the folder, with a profile of its own and no way out:
    // a proxy that nothing answers, and no name that resolves.
    void Browse(const QString& page, const QStringList& what)
    {
        QTemporaryDir profile;
        QVERIFY(profile.isValid());
        const QStringList arguments =
            QStringList{"--headless",
                        "--no-sandbox",
                        "--disable-gpu",
                        "--user-data-dir=" + profile.path(),
                        "--proxy-server=127.0.0.1:9",
                        "--host-resolver-rules=MAP * ~NOTFOUND",
                        "--no-first-run",
                        "--disable-background-networking",
                        "--disable-component-update",
                        "--disable-extensions",
                        "--disable-sync",
                        "--hide-scrollbars"} +
            what + QStringList{QUrl::fromLocalFile(Path(page)).toString()};
        QCOMPARE(Run(chromium_, arguments), 0);
    }

    QImage Screenshot(const QString& page)
    {
        const QString shot = Path(page + ".png");
        QFile::remove(shot);
        Browse(page, {"--screenshot=" + shot, "--window-size=1000,800"});
        return QImage(shot);
    }

private slots:
    void initTestCase()
    {
        chromium_ = QStandardPaths::findExecutable("chromium");
        if (chromium_.isEmpty())
            QSKIP("chromium is not installed (scripts/install-deps installs it)");
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
        QVERIFY2(!QStandardPaths::findExecutable("pdftoppm").isEmpty(), "pdftoppm (poppler-utils) is needed");
        QVERIFY(dir_.isValid());
        QVERIFY(QDir::setCurrent(dir_.path()));
        // 64 bytes 40..7F, and the same with byte 23 changed from 43 to A5.
        QByteArray bytes;
        for (int i = 0; i < 64; ++i)
            bytes += char(0x40 + i);
        Write("дамп-good.bin", bytes);
        bytes[0x23] = char(0xA5);
        Write("R&D bad.bin", bytes);
    }

    // One differing byte: two marked cells, one above the other (left, then right), and
    // every red stroke of text within them. Equal dumps: nothing marked at all.
    void screenshotShowsTheMarks_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("status");
        QTest::newRow("one byte differs") << "R&D bad.bin" << 1;
        QTest::newRow("equal") << "дамп-good.bin" << 0;
    }

    void screenshotShowsTheMarks()
    {
        QFETCH(QString, right);
        QFETCH(int, status);
        WritePage("дамп-good.bin", right, "shown.html", status);
        const QImage image = Screenshot("shown.html");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(1000, 800));
        const TMarks marks = MarksOf(image);
        qInfo("marked: %d background pixels in %dx%d, %d of text", marks.Background, marks.Box.width(),
              marks.Box.height(), marks.Text);
        if (status == 0) {
            QCOMPARE(marks.Background, 0);
            QCOMPARE(marks.Text, 0);
            return;
        }
        // A table cell is some 20 to 40 pixels wide and 15 to 30 high.
        QVERIFY2(marks.Background > 300, qPrintable(QString::number(marks.Background)));
        QVERIFY2(marks.Box.width() >= 15 && marks.Box.width() <= 50, qPrintable(QString::number(marks.Box.width())));
        QVERIFY2(marks.Box.height() >= 25 && marks.Box.height() <= 70, qPrintable(QString::number(marks.Box.height())));
        QVERIFY2(marks.Text > 20, qPrintable(QString::number(marks.Text)));
        QCOMPARE(marks.TextOutside, 0);
    }

    // Printed: the names (escaped in the page, as they are in its text), the summary, both
    // rows of bytes, and the marks on paper too.
    void printedPage()
    {
        WritePage("дамп-good.bin", "R&D bad.bin", "printed.html", 1);
        const QString pdf = Path("printed.pdf");
        Browse("printed.html", {"--no-pdf-header-footer", "--print-to-pdf=" + pdf});
        QByteArray text;
        QCOMPARE(Run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}, &text), 0);
        const QString page = QString::fromUtf8(text);
        QVERIFY2(page.contains("дамп-good.bin") && page.contains("R&D bad.bin"), text.constData());
        QVERIFY2(page.contains("1 byte differs in 1 range."), text.constData());
        QVERIFY2(page.contains(QRegularExpression("left\\s+60\\s+61\\s+62\\s+63\\s+64")), text.constData());
        QVERIFY2(page.contains(QRegularExpression("right\\s+60\\s+61\\s+62\\s+A5\\s+64")), text.constData());
        QCOMPARE(Run("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", pdf, Path("printed")}), 0);
        const QImage paper(Path("printed-1.png"));
        QVERIFY(!paper.isNull());
        const TMarks marks = MarksOf(paper);
        QVERIFY2(marks.Background > 100, qPrintable(QString::number(marks.Background)));
        QVERIFY2(marks.Box.width() <= 50 && marks.Box.height() <= 70,
                 qPrintable(QString("%1x%2").arg(marks.Box.width()).arg(marks.Box.height())));
        QCOMPARE(marks.TextOutside, 0);
    }
};

QTEST_GUILESS_MAIN(HtmlReportTest)
#include "test_html_report.moc"
