// SPDX-License-Identifier: GPL-2.0-or-later
#include "Shapes.h"

#include <QPainterPathStroker>

QPainterPath plate(const QRectF &rect, qreal corner, const Palette &palette, int cutCorners)
{
    QPainterPath path;
    // For a round skin, cutCorners is ignored and all four corners get the same radius.
    if (palette.corners == Palette::Corners::Round) {
        path.addRoundedRect(rect, corner, corner);
        return path;
    }

    // An unchosen corner has an inset of 0, so its two points coincide and it stays square. For
    // example, rect (0,0,100,40) with corner 6 and the default TopLeft|BottomRight gives (6,0),
    // (100,0), (100,34), (94,40), (0,40) and (0,6).
    const qreal tl = (cutCorners & TopLeft) ? corner : 0;
    const qreal tr = (cutCorners & TopRight) ? corner : 0;
    const qreal br = (cutCorners & BottomRight) ? corner : 0;
    const qreal bl = (cutCorners & BottomLeft) ? corner : 0;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    path.lineTo(rect.right(), rect.top() + tr);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.lineTo(rect.right() - br, rect.bottom());
    path.lineTo(rect.left() + bl, rect.bottom());
    path.lineTo(rect.left(), rect.bottom() - bl);
    path.lineTo(rect.left(), rect.top() + tl);
    path.closeSubpath();
    return path;
}

QPainterPath windowOutline(const QRectF &rect, const Palette &palette)
{
    QPainterPath path;
    path.addRoundedRect(rect, palette.windowRadius, palette.windowRadius);
    return path;
}

QPainterPath stroked(const QPainterPath &path, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    // simplified() merges the overlapping pieces of the stroke into one outline without
    // self-intersections.
    return stroker.createStroke(path).simplified();
}

QColor withAlpha(QColor color, qreal alpha)
{
    // This scales the existing alpha instead of replacing it: a colour at 0.5 alpha with alpha 0.5
    // ends at 0.25.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QColor mix(const QColor &from, const QColor &to, qreal amount)
{
    // Linear blend per channel, alpha included. An amount of 0 gives from, 1 gives to, and 0.25
    // between channels 0 and 1 gives 0.25.
    const auto channel = [amount](float a, float b) { return a + (b - a) * float(amount); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}
