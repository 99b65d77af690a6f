#pragma once
// Dialog templates give positions in dialog units, which scale with the dialog's font:
// a horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height.

#include <QFont>
#include <QRect>
#include <QSize>

struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};

DialogBaseUnits BaseUnitsOf(const QFont& font);
QRect DialogUnitsToPixels(const QRect& units, DialogBaseUnits base);
QSize DialogUnitsToPixels(const QSize& units, DialogBaseUnits base);
