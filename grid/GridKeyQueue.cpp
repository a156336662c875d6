/*
 * Holds keys back while closing_ is above zero, then sends them on, oldest first. A key passed to
 * HoldBehind while others must still wait joins them, so it cannot overtake them.
 */
#include "GridKeyQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QWidget>

TGridKeyQueue::TGridKeyQueue(QWidget* fallback) : QObject(fallback), fallback_(fallback) {}

TGridKeyQueue::~TGridKeyQueue() = default;

void TGridKeyQueue::Hold(const QKeyEvent* event)
{
    held_.push_back(std::unique_ptr<QKeyEvent>(event->clone()));
    if (closing_ == 0) {
        Release();
        return;
    }
    if (releaseQueued_)
        return;
    // One queued release serves all keys held before it runs.
    releaseQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            releaseQueued_ = false;
            Release();
        },
        Qt::QueuedConnection);
}

bool TGridKeyQueue::HoldBehind(const QKeyEvent* event)
{
    if (releasing_ || held_.empty())
        return false;
    if (closing_ > 0) {
        Hold(event);
        return true;
    }
    Release();
    return false;
}

void TGridKeyQueue::Release()
{
    if (releasing_ || closing_ > 0)
        return;
    // Stops a handler that calls back in during sendEvent from starting a second loop.
    releasing_ = true;
    const auto done = qScopeGuard([this] { releasing_ = false; });
    while (!held_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        // Asked afresh for each key, since the one before may have moved the focus.
        QWidget* target = QApplication::focusWidget();
        QCoreApplication::sendEvent(target ? target : fallback_, key.get());
    }
}
