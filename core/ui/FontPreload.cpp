/*
 * Measures a sample text in the application font, then in each given font, on a worker begun at
 * construction; the destructor joins that worker.
 */
#include "core/ui/FontPreload.h"

#include <QFontMetrics>
#include <QGuiApplication>

FontPreload::FontPreload(std::vector<QFont> others) {
    others.insert(others.begin(), QGuiApplication::font());
    m_worker = std::thread([fonts = std::move(others)] {
        for (const QFont& font : fonts)
            QFontMetrics(font).boundingRect(QStringLiteral("Mnemora"));
    });
}

FontPreload::~FontPreload() {
    if (m_worker.joinable())
        m_worker.join();
}
