#include "core/ui/FontThatFits.h"

#include <QFontMetricsF>

QFont FontThatFits(QFont font, const QString& text, const QRectF& box, int flags) {
    // Six pixels still reads; a word that does not fit even then is drawn at that size.
    constexpr int kSmallest = 6;
    for (int size = font.pixelSize(); size > kSmallest; --size) {
        font.setPixelSize(size);
        const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
        if (needed.width() <= box.width() + 0.5 && needed.height() <= box.height() + 0.5)
            return font;
    }
    font.setPixelSize(kSmallest);
    return font;
}
