#pragma once
// The real main window for the benchmarks that time the user's actions on it: the window
// made as the program makes it, the dump files it opens, the wait for rest and for paints.

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "BenchFigures.h"
#include "Main.h"
#include "Unit1.h"

namespace bench {

// The folder of the dump files. A static, so that it goes at the std::exit of Fail too.
inline QTemporaryDir& DumpFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Writes a dump file named name into the dump folder; its path.
inline QString WriteDump(const QString& name, const QByteArray& data)
{
    const QString path = DumpFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        Fail("cannot write a dump file");
    return path;
}

// The offscreen platform warns about every dialog it shows; the figures matter here.
inline QtMessageHandler PreviousHandler = nullptr;
inline void QuietDialogs(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Prepares the application as the program does, before its window is made.
inline void PrepareQuietly()
{
    PreviousHandler = qInstallMessageHandler(QuietDialogs);
    PrepareApplication();
}

// The program's main window and About box, made as the program makes them, shown and
// exposed.
class TShownWindow {
public:
    TShownWindow() : About(&Form)
    {
        AboutBox = &About;
        Form.show();
        if (!QTest::qWaitForWindowExposed(&Form))
            Fail("the window was not exposed");
    }
    ~TShownWindow()
    {
        AboutBox = nullptr;
    }
    TShownWindow(const TShownWindow&) = delete;
    TShownWindow& operator=(const TShownWindow&) = delete;

    TForm1 Form;
    TAboutBox About;
};

// Lets everything pending happen, paints included, so the next action starts from rest.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        // A closed editor is deleted later; it must be gone before the next one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Counts the paint events that reach each of the watched widgets.
class TPaintCounter : public QObject {
public:
    // what names the widgets in the message of a wait that ran out.
    TPaintCounter(const char* what, const std::vector<QWidget*>& watched)
        : what_(what), watched_(watched), paints_(watched.size(), 0)
    {
        for (QWidget* widget : watched_)
            widget->installEventFilter(this);
    }

    std::vector<int> Paints() const { return paints_; }

    // Runs the event loop until every watched widget has painted since the counts before;
    // returns the time since the timer's start in milliseconds. The paints have been
    // processed when processEvents returns.
    double UntilPainted(const QElapsedTimer& timer, const std::vector<int>& before) const
    {
        for (size_t i = 0; i < paints_.size(); ++i)
            while (paints_[i] == before[i]) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (timer.elapsed() > 10000)
                    Fail(what_ + " did not paint within 10 s");
            }
        return timer.nsecsElapsed() / 1e6;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (size_t i = 0; i < watched_.size(); ++i)
                if (watched == watched_[i])
                    ++paints_[i];
        return false;
    }

private:
    std::string what_;
    std::vector<QWidget*> watched_;
    std::vector<int> paints_;
};

}  // namespace bench
