// The grid's key queue: keys that reach an editor while it closes are held, and then
// handed on in the order typed to whatever has the keyboard by then; keys that come
// meanwhile queue up behind them, and keys a handed-on key holds join the end of the line.

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

#include "GridKeyQueue.h"

namespace {

QString Log;

// A widget that writes each key it is given into the log, after its name.
class TRecorder : public QWidget {
public:
    explicit TRecorder(const QString& name, QWidget* parent = nullptr) : QWidget(parent), name_(name)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    std::function<void(QKeyEvent*)> OnKey;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        Log += name_ + event->text();
        if (OnKey)
            OnKey(event);
    }

private:
    QString name_;
};

QKeyEvent Key(char c)
{
    return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
}

}  // namespace

class GridKeyQueueTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window_;
    TRecorder* a_ = nullptr;
    TRecorder* b_ = nullptr;
    TGridKeyQueue* queue_ = nullptr;

private slots:
    void init()
    {
        Log.clear();
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        a_ = new TRecorder("A", window_.get());
        b_ = new TRecorder("B", window_.get());
        layout->addWidget(a_);
        layout->addWidget(b_);
        queue_ = new TGridKeyQueue(a_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        a_->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), a_);
    }

    void cleanup() { window_.reset(); }

    // With no editor closing, a late key goes on at once.
    void aKeyGoesOnAtOnce()
    {
        QKeyEvent x = Key('x');
        queue_->Hold(&x);
        QCOMPARE(Log, QString("Ax"));
        QVERIFY(queue_->Empty());
    }

    // Keys held while an editor closes wait for the closing key's handling to end, then go
    // on in order.
    void keysWaitWhileAnEditorCloses()
    {
        {
            const TGridKeyQueue::TClosing closing(*queue_);
            QVERIFY(queue_->Closing());
            for (char c : {'x', 'y', 'z'}) {
                QKeyEvent key = Key(c);
                queue_->Hold(&key);
            }
            queue_->Release();
            QCOMPARE(Log, QString());
            QCOMPARE(queue_->Held(), 3);
        }
        QVERIFY(!queue_->Closing());
        QCOMPARE(Log, QString());
        queue_->Release();
        QCOMPARE(Log, QString("AxAyAz"));
        QVERIFY(queue_->Empty());
    }

    // Closings nest: the keys wait for the outermost.
    void closingsNest()
    {
        std::optional<TGridKeyQueue::TClosing> outer;
        outer.emplace(*queue_);
        {
            const TGridKeyQueue::TClosing inner(*queue_);
            QKeyEvent key = Key('x');
            queue_->Hold(&key);
        }
        queue_->Release();
        QCOMPARE(Log, QString());
        outer.reset();
        queue_->Release();
        QCOMPARE(Log, QString("Ax"));
    }

    // When what closed the editor was none of the grid's keys (a paste), nothing releases
    // the keys: the next turn of the event loop does.
    void theEventLoopReleasesAtTheLatest()
    {
        {
            const TGridKeyQueue::TClosing closing(*queue_);
            QKeyEvent x = Key('x');
            QKeyEvent y = Key('y');
            queue_->Hold(&x);
            queue_->Hold(&y);
        }
        QCOMPARE(Log, QString());
        QTRY_COMPARE(Log, QString("AxAy"));
    }

    // A key that comes while keys are held goes behind them.
    void aNewKeyQueuesBehindTheHeldOnes()
    {
        QKeyEvent x = Key('x');
        QKeyEvent n = Key('n');
        QKeyEvent m = Key('m');
        // Nothing held: the caller handles the new key itself.
        QVERIFY(!queue_->HoldBehind(&n));
        QCOMPARE(Log, QString());
        {
            const TGridKeyQueue::TClosing closing(*queue_);
            queue_->Hold(&x);
            // Held behind x while the editor closes.
            QVERIFY(queue_->HoldBehind(&n));
            QCOMPARE(queue_->Held(), 2);
        }
        // Once it has closed, the held keys go on before the caller handles the new one.
        QVERIFY(!queue_->HoldBehind(&m));
        QCOMPARE(Log, QString("AxAn"));
        QVERIFY(queue_->Empty());
    }

    // Each key goes to the widget that has the keyboard when its turn comes: a key that
    // moves the focus sends the keys after it elsewhere.
    void keysFollowTheFocus()
    {
        a_->OnKey = [this](QKeyEvent* event) {
            if (event->text() == "t")
                b_->setFocus();
        };
        {
            const TGridKeyQueue::TClosing closing(*queue_);
            for (char c : {'x', 't', 'y', 'z'}) {
                QKeyEvent key = Key(c);
                queue_->Hold(&key);
            }
        }
        queue_->Release();
        QCOMPARE(Log, QString("AxAtByBz"));
    }

    // A handed-on key that closes an editor again: the keys it holds join the end of the
    // line, after those already waiting.
    void keysHeldWhileReleasingJoinTheEnd()
    {
        a_->OnKey = [this](QKeyEvent* event) {
            if (event->text() != "x")
                return;
            QVERIFY(queue_->Releasing());
            const TGridKeyQueue::TClosing closing(*queue_);
            QKeyEvent late = Key('l');
            queue_->Hold(&late);
            queue_->Release();  // still releasing: nothing goes out of turn
        };
        {
            const TGridKeyQueue::TClosing closing(*queue_);
            for (char c : {'x', 'y'}) {
                QKeyEvent key = Key(c);
                queue_->Hold(&key);
            }
        }
        queue_->Release();
        QCOMPARE(Log, QString("AxAyAl"));
        QVERIFY(!queue_->Releasing());
    }

    // With no widget holding the keyboard, keys go to the queue's own widget.
    void withoutFocusKeysGoToTheFallback()
    {
        window_->hide();
        QTRY_VERIFY(!QApplication::focusWidget());
        QKeyEvent x = Key('x');
        queue_->Hold(&x);
        QCOMPARE(Log, QString("Ax"));
    }
};

QTEST_MAIN(GridKeyQueueTest)
#include "test_grid_key_queue.moc"
