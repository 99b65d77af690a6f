#include "core/ui/SkinWindowShape.h"

#include <QChildEvent>
#include <QPainter>
#include <QWidget>

#include "core/ui/WindowSystem.h"

CSkinWindowShape::CSkinWindowShape(QWidget& window)
    : m_window(window), m_drawsInside(!WindowSystemCutsShapes()) {
    if (m_drawsInside) {
        m_window.setAttribute(Qt::WA_TranslucentBackground);
        // A view made later is masked as it joins the window.
        m_window.installEventFilter(this);
    }
}

void CSkinWindowShape::Cut(const QRegion& outline) {
    const QRegion leaving = m_outline - outline;
    m_outline = outline;
    if (m_drawsInside) {
        for (QWidget* view : m_window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            CutView(*view);
        // A masked window repaints only inside its mask: what leaves the outline is cleared
        // while the old mask is off.
        if (!leaving.isEmpty() && m_window.isVisible()) {
            m_window.clearMask();
            m_window.repaint(leaving);
        }
    }
    if (outline.isEmpty())
        m_window.clearMask();
    else
        m_window.setMask(outline);
    if (m_drawsInside)
        m_window.update();
}

void CSkinWindowShape::CutView(QWidget& view) const {
    if (view.isWindow())
        return;
    if (m_outline.isEmpty())
        view.clearMask();
    else
        view.setMask(m_outline.translated(-view.pos()));
}

void CSkinWindowShape::Clip(QPainter& painter) const {
    if (!m_drawsInside || m_outline.isEmpty())
        return;
    // Not every surface starts clear: what lies outside is made transparent, then left alone.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(QRegion(m_window.rect()) - m_outline);
    painter.fillRect(m_window.rect(), Qt::transparent);
    painter.restore();
    painter.setClipRegion(m_outline);
}

bool CSkinWindowShape::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::ChildPolished && !m_outline.isEmpty()) {
        if (auto* view = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            CutView(*view);
    }
    return QObject::eventFilter(watched, event);
}
