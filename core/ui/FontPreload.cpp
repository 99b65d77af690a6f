#include "core/ui/FontPreload.h"

#include <QFontMetrics>
#include <QGuiApplication>

FontPreload::FontPreload() {
    const QFont font = QGuiApplication::font();
    m_worker = std::thread([font] { QFontMetrics(font).boundingRect(QStringLiteral("Mnemora")); });
}

FontPreload::~FontPreload() {
    if (m_worker.joinable())
        m_worker.join();
}
