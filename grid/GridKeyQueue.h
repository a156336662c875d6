#pragma once
// Keys typed quickly into a grid cell can reach the in-place editor after it has begun to
// close (Qt hands a closing editor the keys already queued for it). They belong to
// whatever has the keyboard by then, in the order typed. The queue holds them while an
// editor is closing, or while the key that closes it is being handled, and then hands
// them on one by one to the focus widget of that moment: a Tab among them may have taken
// the keyboard elsewhere, and a digit among them may have opened an editor again.

#include <QObject>

#include <deque>
#include <memory>

class QKeyEvent;
class QWidget;

class TGridKeyQueue : public QObject {
    Q_OBJECT
public:
    // Keys go to fallback when no widget has the keyboard.
    explicit TGridKeyQueue(QWidget* fallback);
    ~TGridKeyQueue() override;

    // While one of these lives, an editor is closing, and held keys wait.
    class TClosing {
    public:
        explicit TClosing(TGridKeyQueue& queue) : queue_(queue) { ++queue_.closing_; }
        ~TClosing() { --queue_.closing_; }
        TClosing(const TClosing&) = delete;
        TClosing& operator=(const TClosing&) = delete;

    private:
        TGridKeyQueue& queue_;
    };
    bool Closing() const { return closing_ > 0; }

    // A key that came too late for its editor: handed on at once when no editor is
    // closing; otherwise held until Release, or at the latest the next turn of the event
    // loop, since what closed the editor may not be one of the grid's own keys (a paste
    // closes it from outside).
    void Hold(const QKeyEvent* event);

    // A new key for the grid: true when it was held behind the keys held before it (an
    // editor is closing). Otherwise those keys are handed on first, and the caller handles
    // the new one: false.
    bool HoldBehind(const QKeyEvent* event);

    // Hands the held keys on, in order, unless an editor is still closing or the keys are
    // being handed on already (keys a handed-on key has held join the end of the line).
    void Release();

    bool Empty() const { return held_.empty(); }
    bool Releasing() const { return releasing_; }
    int Held() const { return int(held_.size()); }

private:
    QWidget* fallback_;
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    int closing_ = 0;
    bool releasing_ = false;
    bool releaseQueued_ = false;
};
