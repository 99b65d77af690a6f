/*
 * Converts dialog units to pixels from a font's base units. BaseUnitsOf measures the font's
 * average letter width and line height, and the two overloads scale a rectangle or a size by them.
 */
#include "core/ui/DialogUnits.h"

#include <QFontMetrics>

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    DialogBaseUnits base;
    // For example, an alphabet 338 pixels wide gives 338 / 26 = 13, then (13 + 1) / 2 = 7.
    base.x = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    base.y = metrics.height();
    if (base.x <= 0)
        base.x = 6;
    if (base.y <= 0)
        base.y = 13;
    return base;
}

QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base) {
    return QRect(units.x() * base.x / 4, units.y() * base.y / 8, units.width() * base.x / 4,
                 units.height() * base.y / 8);
}

QSize DialogUnitsToPixels(const QSize& units, DialogBaseUnits base) {
    return QSize(units.width() * base.x / 4, units.height() * base.y / 8);
}
