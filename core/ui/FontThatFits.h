#pragma once
// A word drawn where the room is fixed (on a skin's picture, beside a preview box) keeps its
// font but gets smaller when a language's words are longer, rather than being cut.

#include <QFont>
#include <QRectF>
#include <QString>

// The largest font of `font`'s family and weight, at most its size, that shows `text` within
// `box` (wrapped at word boundaries when `flags` says so); six pixels at the least.
QFont FontThatFits(QFont font, const QString& text, const QRectF& box, int flags);
