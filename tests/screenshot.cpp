// Opens two sample dumps of its own making in the real window, through the real file
// dialogs, and writes a PNG of the window: a look at the program without a display.
// Usage: tarvane_screenshot OUT.png [16]   (16: show the word view)

#include <cstdio>

#include <QDir>
#include <QStandardPaths>

#include "WindowDriver.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // The sides' folders that the window remembers go to a test place, not the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    PrepareApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [16]\n", argv[0]);
        return 2;
    }
    TestWindow window;
    // A 256-byte dump and a copy damaged at the first byte, an odd offset and the last byte.
    const QByteArray good = SampleDump(256);
    QByteArray damaged = good;
    damaged[0] = char(0xFF);
    damaged[0x23] = char(0x00);
    damaged[0x24] = char(0x5A);
    damaged[255] = char(0xFF);
    // The status lines show the files' full paths: a folder of a plain name, not a random one.
    const QDir folder(QDir::temp().filePath(QStringLiteral("dumps")));
    const bool made = !folder.exists() && folder.mkpath(QStringLiteral("."));
    const QString goodPath = folder.filePath(QStringLiteral("good.bin"));
    const QString damagedPath = folder.filePath(QStringLiteral("damaged.bin"));
    WriteFile(goodPath, good);
    WriteFile(damagedPath, damaged);
    const auto tidy = [&] {
        QFile::remove(goodPath);
        QFile::remove(damagedPath);
        if (made)
            folder.rmdir(QStringLiteral("."));
    };
    if (!window.Open(1, goodPath) || !window.Open(2, damagedPath)) {
        tidy();
        std::fprintf(stderr, "the dumps did not open\n");
        return 1;
    }
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("16"))
        window.SetOrganization(1);
    ClickCell(window.Grid(1), 4, 3);
    QTest::qWait(50);
    const bool saved = window.Form()->grab().save(QString::fromLocal8Bit(argv[1]));
    tidy();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
