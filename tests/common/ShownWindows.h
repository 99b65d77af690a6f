#pragma once
// Every window a program shows while a test drives it, with the window each names as its parent
// (its owner in the widget tree and its transient parent for the window system). Each dialog is
// answered as soon as it is seen, with the answer that does nothing, so the path goes on as a
// user's Cancel would take it.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <string>
#include <vector>

namespace testenv {

class ShownWindows : public QObject {
public:
    struct Shown {
        std::string kind;  // the window's class and title, for the report
        QPointer<QWidget> window, parent;
        QPointer<QWindow> transientParent;
    };

    ShownWindows() = default;
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    // Records from now on (a window the test itself opened before is not the path's).
    void Watch() { qApp->installEventFilter(this); }

    const std::vector<Shown>& All() const { return m_shown; }

    // Waits (on the windows' own Show events) until `count` windows have shown; false when the
    // limit passed first.
    bool WaitFor(size_t count, int limitMs) {
        if (m_shown.size() >= count)
            return true;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_waiting = &loop;
        m_awaited = count;
        limit.start(limitMs);
        loop.exec();
        m_waiting = nullptr;
        return m_shown.size() >= count;
    }

    // Why a window shown does not belong to `owner`'s window: each names as its parent that window
    // or one of its own (a box over a dialog the owner opened), and as its transient parent that
    // parent's window where the window system was given one. Empty when all do; a walk that
    // showed nothing is a reason too.
    std::vector<std::string> NotBelongingTo(const QWidget& owner) const {
        std::vector<std::string> why;
        if (m_shown.empty())
            why.push_back("no window shown");
        for (const Shown& shown : m_shown) {
            const QWidget* parent = shown.parent ? shown.parent->window() : nullptr;
            if (!parent)
                why.push_back(shown.kind + " has no parent");
            else if (!Within(parent, owner.window()))
                why.push_back(shown.kind + " belongs to another window");
            else if (parent->windowHandle() && shown.transientParent != parent->windowHandle())
                why.push_back(shown.kind + " is no transient of its parent's window");
        }
        return why;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow() || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup)
            return false;
        for (const Shown& shown : m_shown)
            if (shown.window == widget)
                return false;
        QWindow* handle = widget->windowHandle();
        m_shown.push_back({std::string(widget->metaObject()->className()) + " \"" +
                               widget->windowTitle().toStdString() + "\"",
                           widget, widget->parentWidget(), handle ? handle->transientParent() : nullptr});
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
        if (m_waiting && m_shown.size() >= m_awaited)
            m_waiting->quit();
        return false;
    }

private:
    static bool Within(const QWidget* window, const QWidget* owner) {
        for (; window; window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
            if (window == owner)
                return true;
        return false;
    }

    std::vector<Shown> m_shown;
    QEventLoop* m_waiting = nullptr;
    size_t m_awaited = 0;
};

}  // namespace testenv
