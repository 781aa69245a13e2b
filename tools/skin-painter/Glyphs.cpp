// SPDX-License-Identifier: GPL-2.0-or-later
#include "Glyphs.h"

#include "Shapes.h"

#include <QTransform>
#include <QtMath>

namespace {

// Shared design box for the square icons: they are drawn in 24 by 24 units and scaled later by
// fitted().
const QSizeF iconDesign(24, 24);

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath roundedRect(qreal x, qreal y, qreal width, qreal height, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), radius, radius);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Builds the lid and its handle as lines of the given width. trash passes 1.8 and trashSolid
// passes 2.
QPainterPath trashOutline(qreal width)
{
    QPainterPath lid = line({4, 6.5}, {20, 6.5});
    lid.addPath(line({9.5, 6.5}, {10, 3.5}));
    lid.addPath(line({10, 3.5}, {14, 3.5}));
    lid.addPath(line({14, 3.5}, {14.5, 6.5}));
    return stroked(lid, width);
}

// Closed tapered outline of the can, 12 units wide at the top and 9.6 at the bottom. trash strokes
// it and trashSolid fills it.
QPainterPath trashBody()
{
    QPainterPath body({6, 8.5});
    body.lineTo(7.2, 20.5);
    body.lineTo(16.8, 20.5);
    body.lineTo(18, 8.5);
    body.closeSubpath();
    return body;
}

} // namespace

namespace Glyphs {

Glyph gear()
{
    const QPointF centre(12, 12);
    const qreal outer = 10.5;
    const qreal inner = 7.6;
    QPolygonF outline;
    // Makes eight teeth, one every 45 degrees, each adding four outline points. Two sit at the
    // root radius 16 degrees either side of the tooth's middle and two at the tip radius 9 degrees
    // either side. Tooth 0 therefore runs through -16, -9, 9 and 16 degrees, and each tooth's last
    // root point joins the next tooth's first.
    for (int tooth = 0; tooth < 8; ++tooth) {
        const qreal middle = tooth * 45.0;
        const qreal corners[4][2] = {
            {inner, middle - 16}, {outer, middle - 9}, {outer, middle + 9}, {inner, middle + 16}};
        for (const auto &corner : corners) {
            const qreal angle = qDegreesToRadians(corner[1]);
            outline << centre + QPointF(corner[0] * qCos(angle), corner[0] * qSin(angle));
        }
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    // A hole of radius 3.6 is cut out of the centre.
    return {path.subtracted(circle(centre, 3.6)), iconDesign};
}

Glyph close()
{
    QPainterPath cross = line({6.5, 6.5}, {17.5, 17.5});
    cross.addPath(line({17.5, 6.5}, {6.5, 17.5}));
    return {stroked(cross, 2.6), iconDesign};
}

Glyph plus()
{
    QPainterPath cross = line({12, 5}, {12, 19});
    cross.addPath(line({5, 12}, {19, 12}));
    return {stroked(cross, 2.6), iconDesign};
}

Glyph trash()
{
    QPainterPath body = trashBody();
    body.addPath(line({10.2, 11}, {10.4, 17.5}));
    body.addPath(line({13.8, 11}, {13.6, 17.5}));
    // Overlapping parts are united rather than added, because QPainterPath fills odd-even by
    // default and overlapping subpaths would leave holes.
    return {trashOutline(1.8).united(stroked(body, 1.8)), iconDesign};
}

Glyph trashSolid()
{
    // The two slits are cut out of the filled body, so they show as gaps rather than strokes.
    QPainterPath slits = stroked(line({10.2, 11}, {10.4, 17.5}), 1.6);
    slits = slits.united(stroked(line({13.8, 11}, {13.6, 17.5}), 1.6));
    const QPainterPath body = trashBody().subtracted(slits);
    return {trashOutline(2).united(body), iconDesign};
}

Glyph recordDot()
{
    return {circle({12, 12}, 6.5), iconDesign};
}

Glyph stopSquare()
{
    return {roundedRect(6.5, 6.5, 11, 11, 1.8), iconDesign};
}

Glyph scissors()
{
    QPainterPath rings = stroked(circle({7.5, 17.5}, 3.2), 2);
    rings = rings.united(stroked(circle({16.5, 17.5}, 3.2), 2));
    QPainterPath blades = stroked(line({9.6, 14.8}, {17, 3.5}), 2.2);
    blades = blades.united(stroked(line({14.4, 14.8}, {7, 3.5}), 2.2));
    // The small circle sits where the two blades cross, at x 12 and y 11.13, and is removed to
    // mark the pivot.
    return {rings.united(blades).subtracted(circle({12, 11.13}, 0.9)), iconDesign};
}

Glyph clipboard()
{
    const QPainterPath clip = roundedRect(8.5, 2.5, 7, 4.5, 1.5);
    // The board loses a rounded area larger than the clip, so a gap of about 1.2 units separates
    // the clip from the board.
    QPainterPath board = roundedRect(4.5, 4.5, 15, 17.5, 2)
                             .subtracted(roundedRect(7.3, 1.3, 9.4, 6.9, 2.2));
    QPainterPath lines = roundedRect(8, 10.5, 8, 1.7, 0.8);
    lines.addPath(roundedRect(8, 14, 8, 1.7, 0.8));
    lines.addPath(roundedRect(8, 17.5, 5, 1.7, 0.8));
    return {board.united(clip).subtracted(lines), iconDesign};
}

Glyph copySheets()
{
    const QPainterPath front = roundedRect(4, 8, 11.5, 13.5, 1.8);
    // The back sheet is only an outline. A region 1.7 units larger than the front sheet on every
    // side is cut from it, which leaves a gap where the front overlaps.
    const QPainterPath back = stroked(roundedRect(8.5, 3, 11.5, 13.5, 1.8), 1.8)
                                  .subtracted(roundedRect(2.3, 6.3, 14.9, 16.9, 2.6));
    return {front.united(back), iconDesign};
}

Glyph keyboard()
{
    // Uses a 48 by 30 design box because the keyboard is wider than it is tall, and fitted keeps
    // that ratio. Two rows of seven keys at a 5.3 pitch put the last key at x 38.8, which the
    // right key of the bottom row repeats.
    QPainterPath path = stroked(roundedRect(2, 4, 44, 22, 3.5), 2);
    for (int row = 0; row < 2; ++row) {
        for (int key = 0; key < 7; ++key)
            path.addPath(roundedRect(7 + key * 5.3, 8.5 + row * 5, 3.4, 3.4, 0.8));
    }
    path.addPath(roundedRect(7, 18.5, 3.4, 3.4, 0.8));
    path.addPath(roundedRect(13, 18.5, 22.5, 3.4, 0.8));
    path.addPath(roundedRect(38.8, 18.5, 3.4, 3.4, 0.8));
    return {path, {48, 30}};
}

Glyph mouse()
{
    QPainterPath lines = roundedRect(4.5, 2, 15, 28, 7.5);
    lines.addPath(line({12, 2}, {12, 5.2}));
    lines.addPath(line({12, 10.8}, {12, 13}));
    lines.addPath(line({4.8, 13}, {19.2, 13}));
    QPainterPath path = stroked(lines, 2);
    path = path.united(stroked(roundedRect(10.7, 6, 2.6, 4.2, 1.3), 1.5));
    return {path, {24, 32}};
}

Glyph gamepad()
{
    QPainterPath body = roundedRect(7, 5, 26, 14, 7);
    QPainterPath grip;
    grip.addEllipse(QRectF(3.5, 8, 13, 18));
    body = body.united(grip);
    grip = QPainterPath();
    grip.addEllipse(QRectF(23.5, 8, 13, 18));
    body = body.united(grip);

    QPainterPath path = stroked(body, 2);
    QPainterPath pad = line({12, 9.3}, {12, 15.7});
    pad.addPath(line({8.8, 12.5}, {15.2, 12.5}));
    path = path.united(stroked(pad, 2.2, Qt::FlatCap));
    const QPointF buttons[] = {{28, 9.7}, {31, 12.5}, {28, 15.3}, {25, 12.5}};
    for (const QPointF &button : buttons)
        path = path.united(circle(button, 1.35));
    return {path, {40, 28}};
}

Glyph keycap()
{
    QPainterPath path = stroked(roundedRect(3, 3.5, 18, 17, 3.5), 1.8);
    path = path.united(roundedRect(6.8, 6.4, 10.4, 8.6, 2));
    return {path, iconDesign};
}

Glyph macro()
{
    QPainterPath lines = line({3.5, 6.5}, {12.5, 6.5});
    lines.addPath(line({3.5, 12}, {10.5, 12}));
    lines.addPath(line({3.5, 17.5}, {12.5, 17.5}));
    QPainterPath play({15.5, 7});
    play.lineTo(21, 12);
    play.lineTo(15.5, 17);
    play.closeSubpath();
    // The play triangle is filled and also united with its own 1.2-wide stroke, so its edge
    // reaches past the plain fill.
    return {stroked(lines, 2.2).united(play).united(stroked(play, 1.2)), iconDesign};
}

Glyph colors()
{
    QPainterPath path = stroked(circle({12, 8.4}, 5.2), 1.7);
    path = path.united(stroked(circle({8.6, 14.6}, 5.2), 1.7));
    path = path.united(stroked(circle({15.4, 14.6}, 5.2), 1.7));
    return {path, iconDesign};
}

Glyph crosshair()
{
    QPainterPath ticks = line({12, 1.5}, {12, 7});
    ticks.addPath(line({12, 17}, {12, 22.5}));
    ticks.addPath(line({1.5, 12}, {7, 12}));
    ticks.addPath(line({17, 12}, {22.5, 12}));
    QPainterPath path = stroked(circle({12, 12}, 7), 1.8).united(stroked(ticks, 1.8));
    return {path.united(circle({12, 12}, 1.9)), iconDesign};
}

} // namespace Glyphs

// Scales by the smaller of the two box-to-design ratios so the whole design fits, then centres it;
// both design sides must be non-zero. Example: the 48 by 30 keyboard in a 24 by 24 box at the
// origin gets scale 0.5, covers 24 by 15 and is moved down by 4.5.
QPainterPath fitted(const Glyph &glyph, const QRectF &box)
{
    const qreal scale = qMin(box.width() / glyph.design.width(), box.height() / glyph.design.height());
    const QPointF offset = box.center() - QPointF(glyph.design.width(), glyph.design.height()) * scale / 2;
    QTransform transform;
    transform.translate(offset.x(), offset.y());
    transform.scale(scale, scale);
    return transform.map(glyph.path);
}
