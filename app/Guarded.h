#pragma once
// Our handlers are called from Qt's event delivery, which an exception must never cross:
// Qt's frames run no cleanups for one. Every connection and timer of ours therefore calls
// its handler through Guarded, which catches what the handler throws, shows the message,
// and lets the program go on. The interrupted command stays as far as it got.

#include <exception>
#include <type_traits>
#include <utility>

#include <QString>

// Shows the message in a box once the event loop is back, never inside a paint or an
// event in delivery; while one box is open, the messages of further exceptions are dropped.
// An empty message stands for a thrown object that is no std::exception.
void ShowException(const QString& message);

// Runs fn, and shows what it throws instead of letting it through.
template <class F>
void Guard(F&& fn) noexcept
{
    try {
        std::forward<F>(fn)();
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
}

// Runs fn and returns what it returns; when it throws, shows the message as Guard does
// and returns fallback instead. For the entries from Qt that must answer, such as an
// event filter: GuardOr([&] { return Filter(watched, event); }, false).
template <class F, class R>
R GuardOr(F&& fn, R fallback) noexcept
{
    try {
        return std::forward<F>(fn)();
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return fallback;
}

// A handler for a connection or a timer that calls fn with the signal's arguments under
// Guard. It takes exactly the arguments fn takes, so that Qt can tell how many of a
// signal's arguments to pass.
template <class F>
class TGuarded {
public:
    explicit TGuarded(F fn) : fn_(std::move(fn)) {}

    template <class... Args, class = std::void_t<decltype(std::declval<const F&>()(std::declval<Args>()...))>>
    void operator()(Args&&... args) const noexcept
    {
        Guard([&] { fn_(std::forward<Args>(args)...); });
    }

private:
    F fn_;
};

template <class F>
TGuarded<F> Guarded(F fn)
{
    return TGuarded<F>(std::move(fn));
}

// The same for a member function of object: Guarded(this, &TForm1::Open1Click).
template <class Object, class... Params>
auto Guarded(Object* object, void (Object::*method)(Params...))
{
    return Guarded([object, method](Params... args) { (object->*method)(std::forward<Params>(args)...); });
}
