#pragma once
// Values that background threads (niced: platform/ThreadPriority.h) hand to the GUI thread. A
// queued call would not do: its event and what it carries are allocated by the thread that
// posts it and freed by the GUI thread, and freeing takes the lock of the poster's malloc arena;
// a niced poster kept off its core by a busy desktop while it holds that lock in an allocation of
// its own holds the window for as long (posting takes the event queue's mutex, too). Here a
// value travels in a node its giver allocated, on a list without a lock; the GUI thread is woken
// through an eventfd, reads the value (copying what it keeps) and hands the node back on a
// second list, which the background threads free the next time they give.

#include "core/ui/HandOffList.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

class QSocketNotifier;

// Wakes the thread that made it, from any thread, without a lock or an allocation (but where the
// process is out of descriptors: then a queued call wakes it).
class CGuiWake {
public:
    // `woken` runs on the thread that made this, once or more after one or more Wake()s.
    explicit CGuiWake(std::function<void()> woken);
    ~CGuiWake();
    CGuiWake(const CGuiWake&) = delete;
    CGuiWake& operator=(const CGuiWake&) = delete;

    void Wake() const;

private:
    void Woken();

    std::function<void()> m_woken;
    mutable QObject m_receiver;  // of the queued calls, when there is no eventfd
    int m_event = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

template <typename T>
class CBackgroundHandOff {
public:
    // Made on the GUI thread; `take` runs there with each value, in the order given, and copies
    // what it keeps: the value is freed on a background thread afterwards.
    explicit CBackgroundHandOff(std::function<void(const T&)> take)
        : m_take(std::move(take)), m_wake([this] { TakeArrived(); }) {}
    // The givers have ended by then: what is left is freed here.
    ~CBackgroundHandOff() = default;

    // On a background thread. The value is on the list before the GUI thread is woken: woken
    // first, it could look before the value is there, and nothing would wake it again.
    void Give(T value) {
        FreeSpent();
        m_arrived.Push(std::move(value));
        if (m_betweenPushAndWake)
            m_betweenPushAndWake();
        m_wake.Wake();
    }
    // For tests: runs on the giving thread between the value's push and the wake, the moment a
    // giver kept off its core may stop at. Set before the first Give.
    void HoldBetweenPushAndWake(std::function<void()> hold) { m_betweenPushAndWake = std::move(hold); }
    // On a background thread: frees the values the GUI thread is done with.
    void FreeSpent() { List::Free(m_spent.TakeAll()); }

private:
    using List = CHandOffList<T>;

    void TakeArrived() {
        typename List::Node* node = m_arrived.TakeAll();
        while (node) {
            typename List::Node* next = node->next;
            m_take(node->value);
            m_spent.PushNode(node);
            node = next;
        }
    }

    std::function<void(const T&)> m_take;
    std::function<void()> m_betweenPushAndWake;
    List m_arrived;
    List m_spent;
    CGuiWake m_wake;  // last: gone before the lists
};
