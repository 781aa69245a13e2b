// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPainterPath>
#include <QSizeF>

// A small drawing made of one filled path, laid out in its own design box.
struct Glyph
{
    QPainterPath path;
    QSizeF design;
};

using GlyphFunction = Glyph (*)();

namespace Glyphs {

Glyph gear();
Glyph close();
Glyph plus();
Glyph trash();
Glyph trashSolid();
Glyph recordDot();
Glyph stopSquare();
Glyph scissors();
Glyph clipboard();
Glyph copySheets();
Glyph keyboard();
Glyph mouse();
Glyph gamepad();
Glyph keycap();
Glyph macro();
Glyph colors();
Glyph crosshair();

} // namespace Glyphs

// The glyph's path scaled and centred to fit the box.
QPainterPath fitted(const Glyph &glyph, const QRectF &box);
