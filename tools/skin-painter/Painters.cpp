// SPDX-License-Identifier: GPL-2.0-or-later
#include "Painters.h"

#include "Effects.h"
#include "Glyphs.h"
#include "Shapes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <QtMath>

namespace {

// Which light a lit image glows in, and which colour its glyph has.
enum class Tone { Accent, Danger };
enum class Ink { Text, Danger };

// Holds everything one paint function needs for one image and is built once in paintImage. painter
// refers to the painter on that image, so a Job must not outlive it.
struct Job
{
    QPainter &painter;
    QSize size;
    const Palette &palette;
    QString fontFamily;
    // True when the requested kind carried one of the lit suffixes; each paint function picks its
    // brighter look from this.
    bool lit;
    // Null for kinds whose table entry names no glyph. Only paint functions that call drawGlyph
    // need it set.
    GlyphFunction glyph;
    Tone tone;
    Ink ink;

    QRectF rect() const { return QRectF(QPointF(0, 0), QSizeF(size)); }
    // Shapes sit on half pixels so that their one-pixel edges stay crisp.
    QRectF inset(qreal margin) const { return rect().adjusted(margin + 0.5, margin + 0.5, -margin - 0.5, -margin - 0.5); }
    QColor light() const { return tone == Tone::Danger ? palette.danger : palette.accent; }
    // The palette has no bright danger colour, so one is made by mixing danger 45 percent of the
    // way towards white.
    QColor lightBright() const { return tone == Tone::Danger ? mix(palette.danger, Qt::white, 0.45) : palette.accentBright; }
};

// Paints the path into a separate transparent layer the size of the image, blurs it and draws it
// at the origin; the painter's current clip still applies. Callers draw it before the sharp shape,
// so the shape sits on top of its own glow.
void fillGlow(const Job &job, const QPainterPath &path, const QColor &color, int radius)
{
    job.painter.drawImage(0, 0, glowLayer(job.size, radius, [&](QPainter &painter) {
        painter.fillPath(path, color);
    }));
}

// Works like fillGlow, but for a stroke of the given width, so the light spreads to both sides of
// the outline.
void strokeGlow(const Job &job, const QPainterPath &path, const QColor &color, qreal width, int radius)
{
    job.painter.drawImage(0, 0, glowLayer(job.size, radius, [&](QPainter &painter) {
        painter.strokePath(path, QPen(color, width));
    }));
}

// Light along the inside of an outline, so a lit shape glows while its middle
// stays dark enough for the scene's texts.
void innerGlow(const Job &job, const QPainterPath &shape, const QColor &color, qreal width)
{
    // Saving first lets restore drop this clip again. IntersectClip keeps any clip the caller
    // already set, so the glow cannot escape it.
    job.painter.save();
    job.painter.setClipPath(shape, Qt::IntersectClip);
    strokeGlow(job, shape, color, width, 2);
    job.painter.restore();
}

// Draws a button-like plate in layers, each over the last: an outer glow when lit, a vertical
// fill, a white sheen, an inner glow when lit, then a one-pixel edge. A lit plate tints its fill
// toward the light colour, 22 percent at the top and 10 at the bottom, and uses the light instead
// of restingEdge for its edge.
void drawPlate(const Job &job, const QPainterPath &shape, const QColor &restingEdge)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF box = shape.boundingRect();

    // Drawn first, so the fill covers the glow's inner half and only the outer half shows.
    if (job.lit)
        strokeGlow(job, shape, withAlpha(job.light(), 0.9), 2.5, 2);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, job.lit ? mix(palette.raised, job.light(), 0.22) : palette.raised);
    fill.setColorAt(1, job.lit ? mix(palette.panel, job.light(), 0.10) : palette.panel);
    painter.fillPath(shape, fill);

    // The sheen gradient ends at the vertical centre and pads with transparent beyond it, so only
    // the top half brightens.
    QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 20));
    sheen.setColorAt(1, Qt::transparent);
    painter.fillPath(shape, sheen);

    if (job.lit)
        innerGlow(job, shape, withAlpha(job.light(), 0.45), 5);
    painter.strokePath(shape, QPen(job.lit ? job.light() : restingEdge, 1));
}

// job.glyph must be non-null here. Its design path is mapped into box by fitted, which keeps the
// aspect ratio and centres it.
void drawGlyph(const Job &job, const QRectF &box, const QColor &ink, bool glow)
{
    const QPainterPath path = fitted(job.glyph(), box);
    if (glow)
        fillGlow(job, path, withAlpha(ink, 0.9), 2);
    job.painter.fillPath(path, ink);
}

QFont font(const Job &job, qreal pixelSize)
{
    QFont result(job.fontFamily);
    result.setPixelSize(qRound(pixelSize));
    result.setBold(true);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

// Window-sized art.

void paintBackground(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF rect = job.rect();
    // This clip stays for the rest of the function and is never restored. Each image gets a fresh
    // painter, so the clip cannot leak into another kind.
    painter.setClipPath(windowOutline(rect, palette));

    // Layers from bottom to top: a vertical depth gradient, a haze centred a little above the
    // middle, a faint pattern, an accent glow rising from below the bottom edge, a weaker glow in
    // the top-left corner, and a vignette.
    QLinearGradient depth(rect.topLeft(), rect.bottomLeft());
    depth.setColorAt(0, palette.base);
    depth.setColorAt(1, palette.voidColor);
    painter.fillRect(rect, depth);

    QRadialGradient haze(QPointF(rect.width() * 0.5, rect.height() * 0.42), rect.width() * 0.55);
    haze.setColorAt(0, withAlpha(palette.panel, 0.9));
    haze.setColorAt(1, Qt::transparent);
    painter.fillRect(rect, haze);

    const QColor pattern = withAlpha(palette.text, 0.035);
    // Cut palettes get a honeycomb. Corners at 30 degrees plus multiples of 60 give pointy-top
    // hexagons of side 18, which tile with rows 27 apart and columns 18 times the square root of 3
    // (about 31.2) apart, odd rows shifted half a column. The column loop starts at -1 so shifted
    // rows also cover the left edge, and both loops run one side past the far edges.
    if (palette.corners == Palette::Corners::Cut) {
        const qreal side = 18;
        const qreal rowHeight = side * 1.5;
        const qreal columnWidth = side * qSqrt(3.0);
        QPainterPath hexagons;
        for (int row = 0; row * rowHeight < rect.height() + side; ++row) {
            const qreal shift = (row % 2) ? columnWidth / 2 : 0;
            for (int column = -1; column * columnWidth < rect.width() + side; ++column) {
                const QPointF centre(column * columnWidth + shift, row * rowHeight);
                QPolygonF hexagon;
                for (int corner = 0; corner < 6; ++corner) {
                    const qreal angle = qDegreesToRadians(60.0 * corner + 30);
                    hexagon << centre + QPointF(side * qCos(angle), side * qSin(angle));
                }
                hexagons.addPolygon(hexagon);
                hexagons.closeSubpath();
            }
        }
        painter.strokePath(hexagons, QPen(pattern, 1));
    } else {
        // Other palettes get a dot grid instead: dots of radius 0.9 every 16 pixels, starting 8
        // pixels in from the top-left.
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(palette.text, 0.06));
        for (qreal y = 8; y < rect.height(); y += 16) {
            for (qreal x = 8; x < rect.width(); x += 16)
                painter.drawEllipse(QPointF(x, y), 0.9, 0.9);
        }
    }

    QRadialGradient lowGlow(QPointF(rect.width() * 0.5, rect.height() * 1.05), rect.height() * 0.85);
    lowGlow.setColorAt(0, withAlpha(palette.accent, 0.16));
    lowGlow.setColorAt(1, Qt::transparent);
    painter.fillRect(rect, lowGlow);

    QRadialGradient cornerGlow(QPointF(0, 0), rect.height() * 0.6);
    cornerGlow.setColorAt(0, withAlpha(palette.accent, 0.06));
    cornerGlow.setColorAt(1, Qt::transparent);
    painter.fillRect(rect, cornerGlow);

    // The vignette stays clear out to 55 percent of its radius (0.62 of the width), then darkens
    // toward void colour at 70 percent alpha. Beyond the radius the end colour pads out into the
    // corners.
    QRadialGradient vignette(rect.center(), rect.width() * 0.62);
    vignette.setColorAt(0.55, Qt::transparent);
    vignette.setColorAt(1, withAlpha(palette.voidColor, 0.7));
    painter.fillRect(rect, vignette);
}

// Builds accent marks for the four corners of rect. Cut palettes get an L with its corner
// chamfered: 26 units along the vertical edge, stopping 8 short of the corner, a diagonal across,
// then out to 26 along the horizontal edge. directions holds the inward sign for each corner.
// Other palettes get arcs on circles of radius windowRadius that fit into the corners.
QPainterPath cornerMarks(const QRectF &rect, const Palette &palette)
{
    const qreal reach = 26;
    QPainterPath marks;
    if (palette.corners == Palette::Corners::Cut) {
        const qreal cut = 8;
        const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
        const QPointF directions[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            const QPointF c = corners[i];
            const QPointF d = directions[i];
            marks.moveTo(c + QPointF(0, d.y() * reach));
            marks.lineTo(c + QPointF(0, d.y() * cut));
            marks.lineTo(c + QPointF(d.x() * cut, 0));
            marks.lineTo(c + QPointF(d.x() * reach, 0));
        }
    } else {
        const qreal radius = palette.windowRadius;
        const QRectF arcs[] = {
            {rect.left(), rect.top(), 2 * radius, 2 * radius},
            {rect.right() - 2 * radius, rect.top(), 2 * radius, 2 * radius},
            {rect.right() - 2 * radius, rect.bottom() - 2 * radius, 2 * radius, 2 * radius},
            {rect.left(), rect.bottom() - 2 * radius, 2 * radius, 2 * radius}};
        const qreal starts[] = {90, 0, 270, 180};
        for (int i = 0; i < 4; ++i) {
            // Each corner's quarter starts at starts[i], counted counter-clockwise from three
            // o'clock. Beginning 10 degrees early and spanning 110 lets the arc run 10 degrees
            // past both ends of the quarter, so the top-left arc runs from 80 to 190.
            marks.arcMoveTo(arcs[i], starts[i] - 10);
            marks.arcTo(arcs[i], starts[i] - 10, 110);
        }
    }
    return marks;
}

void paintFrame(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF rect = job.rect();
    painter.setClipPath(windowOutline(rect, palette));

    // Draws a wide dark stroke along the window outline, blurred and cut by the clip, so only its
    // inner half shows as shading inside the window edge.
    strokeGlow(job, windowOutline(rect, palette), withAlpha(palette.voidColor, 0.85), 14, 5);
    painter.strokePath(windowOutline(job.inset(0), palette), QPen(withAlpha(palette.edgeBright, 0.6), 1));

    QPainterPath inner;
    // The inner line sits 5 pixels in, so its radius shrinks by 5 to stay parallel, but never
    // below 2. It is rounded even for cut palettes.
    const qreal innerRadius = qMax<qreal>(palette.windowRadius - 5, 2);
    inner.addRoundedRect(job.inset(5), innerRadius, innerRadius);
    painter.strokePath(inner, QPen(withAlpha(palette.edge, 0.5), 1));

    const QPainterPath marks = cornerMarks(job.inset(9), palette);
    // The marks are drawn first as a blurred glow and then sharp, flat-capped and mitred so the
    // chamfers keep crisp points.
    strokeGlow(job, marks, palette.accent, 3, 3);
    painter.strokePath(marks, QPen(palette.accent, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// Draws a horizontal line from from to to with a break in the middle. gap is a fraction of the
// length, not pixels, and must stay below 0.5. The gradient reaches full accent exactly at the
// break's ends, since they lie at 0.5 - gap and 0.5 + gap of the line, and fades to dim edge
// colour at the outer ends. Example: from 22 to 1002 with gap 0.16 breaks between x 355.2 and
// 668.8.
void drawWingLine(const Job &job, qreal y, qreal from, qreal to, qreal gap)
{
    const Palette &palette = job.palette;
    const qreal middle = (from + to) / 2;
    QLinearGradient shade(from, 0, to, 0);
    shade.setColorAt(0, withAlpha(palette.edge, 0.4));
    shade.setColorAt(0.5 - gap, palette.accent);
    shade.setColorAt(0.5 + gap, palette.accent);
    shade.setColorAt(1, withAlpha(palette.edge, 0.4));
    QPainterPath wing({from, y});
    wing.lineTo(middle - gap * (to - from), y);
    wing.moveTo(middle + gap * (to - from), y);
    wing.lineTo(to, y);
    job.painter.strokePath(wing, QPen(QBrush(shade), 1));
}

// Draws count marks 8 pixels apart starting at origin, so a run covers count times 8 pixels. Cut
// palettes get slanted parallelograms 7 pixels high; others get dots of radius 1.8.
void drawTicks(const Job &job, const QPointF &origin, int count)
{
    const Palette &palette = job.palette;
    QPainterPath ticks;
    for (int i = 0; i < count; ++i) {
        const QPointF at = origin + QPointF(i * 8, 0);
        if (palette.corners == Palette::Corners::Cut) {
            QPolygonF slash;
            slash << at + QPointF(3, 0) << at + QPointF(6, 0) << at + QPointF(3, 7) << at + QPointF(0, 7);
            ticks.addPolygon(slash);
            ticks.closeSubpath();
        } else {
            ticks.addEllipse(at + QPointF(3, 3.5), 1.8, 1.8);
        }
    }
    job.painter.fillPath(ticks, withAlpha(palette.accent, 0.55));
}

void paintDecorationTop(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF rect = job.rect();
    // Clips to a window outline over a rectangle 600 pixels tall from the top, so this image takes
    // the window's top corners. paintDecorationBottom does the same from the bottom edge.
    painter.setClipPath(windowOutline(QRectF(0, 0, rect.width(), 600), palette));

    const qreal middle = rect.width() / 2;
    const qreal notchWidth = 290;
    const qreal notchBottom = rect.height() - 4;
    // The notch starts 40 pixels above the image, so its top corners fall outside it and only the
    // bottom ones are shaped; it ends half a pixel below notchBottom. Its 290-pixel width is
    // shrunk by one pixel and shifted by half a pixel so its side edges sit on pixel centres.
    const QPainterPath notch = plate(QRectF(middle - notchWidth / 2 + 0.5, -40, notchWidth - 1, notchBottom + 40.5),
                                     22, palette, BottomLeft | BottomRight);
    QLinearGradient fill(0, 0, 0, notchBottom);
    fill.setColorAt(0, withAlpha(palette.base, 0.96));
    fill.setColorAt(1, withAlpha(palette.panel, 0.96));
    painter.fillPath(notch, fill);
    strokeGlow(job, notch, withAlpha(palette.accent, 0.6), 2, 3);
    painter.strokePath(notch, QPen(mix(palette.edge, palette.accent, 0.55), 1));

    QPainterPath underline({middle - 90, notchBottom - 2.5});
    underline.lineTo(middle + 90, notchBottom - 2.5);
    strokeGlow(job, underline, palette.accent, 3, 3);
    painter.strokePath(underline, QPen(palette.accentBright, 1.5, Qt::SolidLine, Qt::FlatCap));

    // The wing line runs 22 pixels in from each side, and five ticks sit above it at the left.
    drawWingLine(job, notchBottom - 10.5, 22, rect.width() - 22, 0.16);
    drawTicks(job, QPointF(46, notchBottom - 24), 5);
}

void paintDecorationBottom(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF rect = job.rect();
    // The clip rectangle ends at the image bottom, so the window's bottom corners shape this
    // image.
    painter.setClipPath(windowOutline(QRectF(0, rect.height() - 600, rect.width(), 600), palette));

    drawWingLine(job, 0.5, 22, rect.width() - 22, 0.1);

    const qreal middle = rect.width() / 2;
    // A tab 161 pixels wide hangs from above the top edge down to y 8.5 with only its bottom
    // corners shaped. It is centred under the wing line drawn at y 0.5.
    const QPainterPath tab = plate(QRectF(middle - 80.5, -20, 161, 28.5), 8, palette, BottomLeft | BottomRight);
    painter.fillPath(tab, withAlpha(palette.accentDeep, 0.75));
    strokeGlow(job, tab, withAlpha(palette.accent, 0.7), 2, 2);
    painter.strokePath(tab, QPen(palette.accent, 1));

    drawTicks(job, QPointF(46, rect.height() - 16), 4);
    // The right run starts 46 pixels plus the run's own 32 pixels from the right edge, which
    // mirrors the left run.
    drawTicks(job, QPointF(rect.width() - 46 - 4 * 8, rect.height() - 16), 4);
}

void paintLogo(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF box = job.inset(3);
    const bool cut = palette.corners == Palette::Corners::Cut;
    // Cut palettes get a 12-pixel chamfer; others get a radius of half the box height, which makes
    // a pill.
    const QPainterPath shape = plate(box, cut ? 12 : box.height() / 2, palette, AllCorners);

    if (job.lit)
        strokeGlow(job, shape, palette.accent, 3, 2);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, mix(palette.raised, palette.base, 0.3));
    fill.setColorAt(1, palette.voidColor);
    painter.fillPath(shape, fill);
    if (job.lit)
        innerGlow(job, shape, withAlpha(palette.accent, 0.35), 6);
    painter.strokePath(shape, QPen(job.lit ? palette.accent : withAlpha(palette.edgeBright, 0.8), 1));

    const QFont logoFont = font(job, box.height() * 0.52);
    const QFontMetricsF metrics(logoFont);
    const QString name = QStringLiteral("VELKA");
    const QString model = QStringLiteral("R24");
    const qreal spacing = 2;
    // Letters are set one at a time with 2 extra pixels after each. A word's width counts the
    // spacing only between letters, so a five-letter word gains 8 pixels. spacedPath also adds
    // spacing after the last letter, but that never moves anything.
    const auto spacedWidth = [&](const QString &text) {
        return metrics.horizontalAdvance(text) + spacing * (text.size() - 1);
    };
    const auto spacedPath = [&](const QString &text, QPointF origin) {
        QPainterPath path;
        for (const QChar letter : text) {
            path.addText(origin, logoFont, QString(letter));
            origin.rx() += metrics.horizontalAdvance(letter) + spacing;
        }
        return path;
    };
    // Between the two words goes a space's advance plus 2 pixels. total is the width of the whole
    // line, which is then centred on the box.
    const qreal gap = metrics.horizontalAdvance(QLatin1Char(' ')) + 2;
    const qreal total = spacedWidth(name) + gap + spacedWidth(model);
    // Moving the baseline down by half the cap height centres capital letters vertically on the
    // box; it is then raised by one pixel.
    const qreal baseline = box.center().y() + (metrics.capHeight() / 2) - 1;
    const QPointF origin(box.center().x() - total / 2, baseline);
    const QPainterPath namePath = spacedPath(name, origin);
    const QPainterPath modelPath = spacedPath(model, origin + QPointF(spacedWidth(name) + gap, 0));

    const QColor nameColor = job.lit ? mix(palette.text, Qt::white, 0.6) : palette.text;
    const QColor modelColor = job.lit ? palette.accentBright : palette.accent;
    // Only the model word glows when lit; the name just turns whiter.
    if (job.lit)
        fillGlow(job, modelPath, modelColor, 2);
    painter.fillPath(namePath, nameColor);
    painter.fillPath(modelPath, modelColor);

    QPainterPath underline({box.center().x() - 34, box.bottom() - 4});
    underline.lineTo(box.center().x() + 34, box.bottom() - 4);
    // The 68-pixel underline, 4 pixels above the box bottom, glows even when the logo is not lit.
    strokeGlow(job, underline, palette.accent, 2, 2);
    painter.strokePath(underline, QPen(job.lit ? palette.accentBright : palette.accent, 1.5));
}

// Containers and panels: the ground of menus and pages.

void paintContainer(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF box = job.inset(0);
    // Cut palettes chamfer by three quarters of windowRadius. Rounded palettes use windowRadius
    // but at most half the height, so the rounded ends of a short container meet in a pill.
    const qreal corner = palette.corners == Palette::Corners::Cut
        ? palette.windowRadius * 0.75
        : qMin(palette.windowRadius, box.height() / 2);
    const QPainterPath shape = plate(box, corner, palette, AllCorners);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, withAlpha(palette.panel, 0.88));
    fill.setColorAt(1, withAlpha(palette.base, 0.88));
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(palette.edge, 1));

    painter.save();
    painter.setClipPath(shape);
    // A one-pixel accent line just under the top edge, strongest in the middle and fading out to
    // both sides. The clip keeps it inside the shape's corners.
    QLinearGradient highlight(box.left(), 0, box.right(), 0);
    highlight.setColorAt(0, Qt::transparent);
    highlight.setColorAt(0.5, withAlpha(palette.accent, 0.55));
    highlight.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(box.left(), box.top() + 1, box.width(), 1), highlight);
    painter.restore();
}

void paintPanel(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF box = job.inset(0);
    const bool cut = palette.corners == Palette::Corners::Cut;
    const qreal corner = cut ? 18 : 12;
    const QPainterPath shape = plate(box, corner, palette);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, withAlpha(palette.panel, 0.84));
    fill.setColorAt(1, withAlpha(palette.base, 0.90));
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(palette.edge, 1));
    // A fainter second outline 4 pixels in, with its corner shrunk by 2.
    painter.strokePath(plate(box.adjusted(4, 4, -4, -4), corner - 2, palette),
                       QPen(withAlpha(palette.edge, 0.35), 1));

    QPainterPath accents;
    // Accent strokes trace the inner outline at the top-left and bottom-right corners. In the cut
    // case each runs 8 pixels along one side, across the chamfer, then 58 pixels along the other
    // side; the bottom-right copy is mirrored.
    if (cut) {
        accents.moveTo(box.left() + 4, box.top() + corner + 10);
        accents.lineTo(box.left() + 4, box.top() + corner + 2);
        accents.lineTo(box.left() + corner + 2, box.top() + 4);
        accents.lineTo(box.left() + corner + 60, box.top() + 4);
        accents.moveTo(box.right() - 4, box.bottom() - corner - 10);
        accents.lineTo(box.right() - 4, box.bottom() - corner - 2);
        accents.lineTo(box.right() - corner - 2, box.bottom() - 4);
        accents.lineTo(box.right() - corner - 60, box.bottom() - 4);
    } else {
        accents.moveTo(box.left() + corner + 50, box.top() + 4);
        accents.lineTo(box.left() + corner, box.top() + 4);
        // The arc has radius corner - 4 (8 here) and starts at the top of its rectangle, x = left
        // + corner, exactly where the line along the top ends. It sweeps 90 degrees
        // counter-clockwise to the left side.
        accents.arcTo(QRectF(box.left() + 4, box.top() + 4, 2 * (corner - 4), 2 * (corner - 4)), 90, 90);
        accents.lineTo(box.left() + 4, box.top() + corner + 20);
        accents.moveTo(box.right() - corner - 50, box.bottom() - 4);
        accents.lineTo(box.right() - corner, box.bottom() - 4);
        accents.arcTo(QRectF(box.right() - 4 - 2 * (corner - 4), box.bottom() - 4 - 2 * (corner - 4),
                             2 * (corner - 4), 2 * (corner - 4)), 270, 90);
        accents.lineTo(box.right() - 4, box.bottom() - corner - 20);
    }
    strokeGlow(job, accents, palette.accent, 3, 2);
    painter.strokePath(accents, QPen(palette.accent, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void paintList(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF box = job.inset(0);
    // A plate with 6-pixel corners and a 2-pixel accent band along the top, clipped so the band
    // follows the corners.
    const QPainterPath shape = plate(box, 6, palette);

    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, withAlpha(palette.panel, 0.98));
    fill.setColorAt(1, withAlpha(palette.base, 0.98));
    painter.fillPath(shape, fill);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(box.left(), box.top(), box.width(), 2), palette.accent);
    painter.restore();
    painter.strokePath(shape, QPen(mix(palette.edge, palette.accent, 0.35), 1));
}

// Buttons, tabs and icons.

void paintIconButton(const Job &job)
{
    const Palette &palette = job.palette;
    const QPainterPath shape = plate(job.inset(2), 6, palette);
    drawPlate(job, shape, palette.edge);

    // The glyph gets a square 56 percent of the image width, centred on the image, so a 32-pixel
    // button draws it at about 17.9 pixels.
    const qreal glyphSide = job.size.width() * 0.56;
    const QRectF glyphBox(QPointF(0, 0), QSizeF(glyphSide, glyphSide));
    // Danger ink turns 30 percent whiter when lit. Text ink dims to 85 percent at rest and, when
    // lit, takes lightBright, which follows the tone, so the close icon lights in a paler danger
    // colour.
    QColor ink;
    if (job.ink == Ink::Danger)
        ink = job.lit ? mix(palette.danger, Qt::white, 0.3) : palette.danger;
    else
        ink = job.lit ? job.lightBright() : withAlpha(palette.text, 0.85);
    drawGlyph(job, glyphBox.translated(job.rect().center() - glyphBox.center()), ink, job.lit);
}

void paintDeviceIcon(const Job &job)
{
    const Palette &palette = job.palette;
    const QRectF rect = job.rect();
    // No plate here. The glyph box keeps 8 pixels on each side and 3 at the top, leaving 9 at the
    // bottom for the lit bar, which lies between 4.5 and 2 pixels above the bottom edge.
    const QRectF glyphBox(8, 3, rect.width() - 16, rect.height() - 12);
    drawGlyph(job, glyphBox, job.lit ? palette.accentBright : withAlpha(palette.textDim, 0.9), job.lit);
    if (!job.lit)
        return;
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect.center().x() - 11, rect.bottom() - 4.5, 22, 2.5), 1.25, 1.25);
    fillGlow(job, bar, palette.accent, 2);
    job.painter.fillPath(bar, palette.accentBright);
}

// Draws a vertical pill whose corner radius is half the bar's width. Lit, it glows and takes the
// bright accent; otherwise it is edge colour tinted 40 percent toward the accent.
void drawSideBar(const Job &job, const QRectF &bar)
{
    QPainterPath path;
    path.addRoundedRect(bar, bar.width() / 2, bar.width() / 2);
    if (job.lit) {
        fillGlow(job, path, job.palette.accent, 2);
        job.painter.fillPath(path, job.palette.accentBright);
    } else {
        job.painter.fillPath(path, mix(job.palette.edge, job.palette.accent, 0.4));
    }
}

void paintFunctionTab(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF rect = job.rect();
    const QRectF box = job.inset(3);
    drawPlate(job, plate(box, 10, palette), palette.edge);
    // The side bar sits 4 pixels inside the plate and covers the middle 40 percent of the height,
    // from 30 to 70 percent.
    drawSideBar(job, QRectF(box.left() + 4, rect.height() * 0.3, 3, rect.height() * 0.4));

    // Places a 26-pixel glyph from x 15, centred vertically, with a divider at x 48.5 (on a pixel
    // centre) that stops 14 pixels short of the top and bottom.
    const qreal glyphSide = 26;
    drawGlyph(job, QRectF(15, (rect.height() - glyphSide) / 2, glyphSide, glyphSide),
              job.lit ? palette.accentBright : withAlpha(palette.text, 0.75), job.lit);

    QPainterPath divider({48.5, 14});
    divider.lineTo(48.5, rect.height() - 14);
    painter.strokePath(divider, QPen(job.lit ? withAlpha(palette.accent, 0.6) : palette.edge, 1));
}

void paintProfileTab(const Job &job)
{
    const QRectF rect = job.rect();
    const QRectF box = job.inset(2);
    drawPlate(job, plate(box, 7, job.palette), job.palette.edge);
    drawSideBar(job, QRectF(box.left() + 4, rect.height() * 0.32, 2.5, rect.height() * 0.36));
}

// Selects which side bars a text button gets: none, edge-coloured, or accent-coloured with an
// accent-tinted resting edge.
enum class Marks { None, Neutral, Accent };

void paintTextButton(const Job &job, Marks marks)
{
    const Palette &palette = job.palette;
    const QRectF rect = job.rect();
    const QRectF box = job.inset(3);
    const QColor restingEdge = marks == Marks::Accent ? mix(palette.edge, palette.accent, 0.55) : palette.edge;
    drawPlate(job, plate(box, 7, palette), restingEdge);
    if (marks == Marks::None)
        return;

    QPainterPath bars;
    const qreal height = rect.height() * 0.34;
    // Two bars, 2 pixels wide and 34 percent of the height, sit 5 pixels inside the plate's left
    // and right edges, centred vertically.
    bars.addRect(QRectF(box.left() + 5, rect.center().y() - height / 2, 2, height));
    bars.addRect(QRectF(box.right() - 7, rect.center().y() - height / 2, 2, height));
    // Lit bars glow and turn bright accent for both mark kinds. At rest, Accent bars use the
    // accent and Neutral bars use the bright edge colour.
    if (job.lit) {
        fillGlow(job, bars, palette.accent, 2);
        job.painter.fillPath(bars, palette.accentBright);
    } else {
        job.painter.fillPath(bars, marks == Marks::Accent ? palette.accent : palette.edgeBright);
    }
}

void paintButton(const Job &job)
{
    paintTextButton(job, Marks::None);
}

void paintResetButton(const Job &job)
{
    paintTextButton(job, Marks::Neutral);
}

void paintApplyButton(const Job &job)
{
    paintTextButton(job, Marks::Accent);
}

void paintGroupBase(const Job &job)
{
    drawPlate(job, plate(job.inset(1), 5, job.palette), job.palette.edge);
}

// A plate that always looks selected, whatever job.lit says: accent-tinted fill, inner glow and
// bright edge.
void paintGroupFiller(const Job &job)
{
    const Palette &palette = job.palette;
    const QRectF box = job.inset(1);
    const QPainterPath shape = plate(box, 5, palette);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, mix(palette.panel, palette.accent, 0.32));
    fill.setColorAt(1, mix(palette.base, palette.accent, 0.16));
    job.painter.fillPath(shape, fill);
    innerGlow(job, shape, withAlpha(palette.accent, 0.6), 5);
    job.painter.strokePath(shape, QPen(palette.accentBright, 1));
}

// Darker than the plates, running from void to base colour; a lit field adds an inner glow and an
// accent edge.
void paintField(const Job &job)
{
    const Palette &palette = job.palette;
    const QRectF box = job.inset(0);
    const QPainterPath shape = plate(box, 5, palette);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, withAlpha(palette.voidColor, 0.95));
    fill.setColorAt(1, withAlpha(palette.base, 0.95));
    job.painter.fillPath(shape, fill);
    if (job.lit)
        innerGlow(job, shape, withAlpha(palette.accent, 0.4), 4);
    job.painter.strokePath(shape, QPen(job.lit ? palette.accent : palette.edge, 1));
}

// Small controls.

void paintCheckbox(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QRectF box = job.inset(1.5);
    const QPainterPath shape = plate(box, 3.5, palette);
    // A lit checkbox glows, tints its fill 25 percent toward the accent and draws the check mark;
    // an unlit one stops after the edge.
    if (job.lit)
        strokeGlow(job, shape, palette.accent, 2, 1);
    painter.fillPath(shape, job.lit ? mix(palette.voidColor, palette.accent, 0.25) : palette.voidColor);
    painter.strokePath(shape, QPen(job.lit ? palette.accent : palette.edgeBright, 1));
    if (!job.lit)
        return;

    // The check is laid out on an 18-pixel design and scaled by s. A 24-pixel box gives s = 4/3
    // and a stroke 8/3 pixels wide.
    const qreal s = job.size.width() / 18.0;
    QPainterPath check({5 * s, 9.2 * s});
    check.lineTo(7.8 * s, 12 * s);
    check.lineTo(13 * s, 6.2 * s);
    painter.strokePath(check, QPen(palette.accentBright, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void paintRadio(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QPointF centre = job.rect().center();
    // The ring stays 2 pixels inside the image edge, and the lit dot has half its radius. A
    // 20-pixel radio gets ring radius 8 and dot radius 4.
    const qreal radius = job.size.width() / 2.0 - 2;
    QPainterPath ring;
    ring.addEllipse(centre, radius, radius);
    if (job.lit)
        strokeGlow(job, ring, palette.accent, 2, 1);
    painter.fillPath(ring, palette.voidColor);
    painter.strokePath(ring, QPen(job.lit ? palette.accent : palette.edgeBright, 1.2));
    if (!job.lit)
        return;
    QPainterPath dot;
    dot.addEllipse(centre, radius * 0.5, radius * 0.5);
    fillGlow(job, dot, palette.accent, 1);
    painter.fillPath(dot, palette.accentBright);
}

QPainterPath sliderTrack(const Job &job)
{
    const QRectF box = job.inset(0);
    QPainterPath track;
    // A pill-shaped track over the whole image, with its ends rounded by half the height.
    track.addRoundedRect(box, box.height() / 2, box.height() / 2);
    return track;
}

void paintSliderBar(const Job &job)
{
    const Palette &palette = job.palette;
    const QPainterPath track = sliderTrack(job);
    job.painter.fillPath(track, palette.voidColor);
    job.painter.save();
    job.painter.setClipPath(track);
    // A dark 2-pixel band along the top, clipped to the track, makes it read as an inset groove.
    job.painter.fillRect(QRectF(0, 0, job.size.width(), 2), QColor(0, 0, 0, 120));
    job.painter.restore();
    job.painter.strokePath(track, QPen(palette.edge, 1));
}

void paintSliderFill(const Job &job)
{
    const Palette &palette = job.palette;
    const QPainterPath track = sliderTrack(job);
    // The gradient spans the whole image width, from deep to plain accent. A thin bright line one
    // pixel down then gives the fill a lit top edge.
    QLinearGradient fill(0, 0, job.size.width(), 0);
    fill.setColorAt(0, palette.accentDeep);
    fill.setColorAt(1, palette.accent);
    job.painter.fillPath(track, fill);
    job.painter.save();
    job.painter.setClipPath(track);
    job.painter.fillRect(QRectF(0, 1, job.size.width(), 1), withAlpha(palette.accentBright, 0.55));
    job.painter.restore();
    job.painter.strokePath(track, QPen(withAlpha(palette.accent, 0.8), 1));
}

void paintSliderHandle(const Job &job)
{
    const Palette &palette = job.palette;
    QPainter &painter = job.painter;
    const QPointF centre = job.rect().center();
    const qreal radius = job.size.width() / 2.0 - 1.5;
    QPainterPath knob;
    knob.addEllipse(centre, radius, radius);
    // The gradient centre is moved up and left by 0.3 of the radius and reaches 1.4 radii, so the
    // knob looks lit from the top left.
    QRadialGradient fill(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    fill.setColorAt(0, mix(palette.raised, palette.text, 0.12));
    fill.setColorAt(1, palette.panel);
    painter.fillPath(knob, fill);
    painter.strokePath(knob, QPen(palette.accent, 1.6));
    QPainterPath dot;
    dot.addEllipse(centre, radius * 0.32, radius * 0.32);
    painter.fillPath(dot, palette.accentBright);
}

// Hue grows from left to right over the full circle, saturation falls from
// the top row to the bottom one, at full value; the scene picks colours with
// the same rule.
void paintPalette(const Job &job)
{
    // Uses plain, not premultiplied, ARGB; every pixel is set opaque through setPixelColor before
    // the square is drawn onto the image.
    QImage square(job.size, QImage::Format_ARGB32);
    const int width = job.size.width();
    const int height = job.size.height();
    for (int y = 0; y < height; ++y) {
        // qMax(..., 1) avoids dividing by zero for one-pixel images. The top row gets saturation 1
        // and the bottom row 0, and with width 101 column 50 gets hue 0.5.
        const float saturation = 1.0f - float(y) / float(qMax(height - 1, 1));
        for (int x = 0; x < width; ++x) {
            const float hue = float(x) / float(qMax(width - 1, 1));
            // The rightmost column would reach hue 1, so hue is capped at 0.9999.
            square.setPixelColor(x, y, QColor::fromHsvF(qMin(hue, 0.9999f), saturation, 1.0f));
        }
    }
    job.painter.drawImage(0, 0, square);
}

// The model: a generic mouse from above.

const QSizeF modelDesign(220, 330);

// Builds a closed outline symmetric about x 110 in the 220 by 330 design box. It runs from the
// nose at y 18 to the back at y 314 and is widest, 36 to 184, at y 245; each curve starts where
// the last one ended.
QPainterPath mouseBody()
{
    QPainterPath body({110, 18});
    body.cubicTo(150, 18, 168, 40, 170, 90);
    body.cubicTo(172, 140, 186, 200, 184, 245);
    body.cubicTo(182, 292, 150, 314, 110, 314);
    body.cubicTo(70, 314, 38, 292, 36, 245);
    body.cubicTo(34, 200, 48, 140, 50, 90);
    body.cubicTo(52, 40, 70, 18, 110, 18);
    body.closeSubpath();
    return body;
}

QPainterPath rounded(qreal x, qreal y, qreal width, qreal height, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, width, height), radius, radius);
    return path;
}

// A button number and the design point where its disc goes.
struct NumberedDot
{
    int number;
    QPointF centre;
};

// Button numbers of the assignment page, in design coordinates.
const NumberedDot buttonDots[] = {
    {1, {78, 74}},   // left
    {2, {142, 74}},  // right
    {3, {110, 74}},  // wheel press
    {4, {39, 132}},  // front side button
    {5, {38, 168}},  // rear side button
    {6, {110, 124}}, // DPI switch
    {7, {110, 160}}, // light switch
    {8, {110, 55}},  // wheel up
    {9, {110, 93}},  // wheel down
};

// The model's design box mapped onto the image.
struct ModelCanvas
{
    // Holds the job by reference, so the canvas must not outlive it.
    const Job &job;
    QTransform design;
    // Converts design units to pixels; pen widths and offsets in design units are multiplied by
    // it.
    qreal scale;

    // Fits the design box into the image at the largest scale that keeps its ratio, then centres
    // it. Example: a 440 by 500 image gives scale min(2, 1.52) = 1.52, a 333 by 500 model and a
    // left margin of about 53.
    explicit ModelCanvas(const Job &job)
        : job(job)
    {
        const QRectF rect = job.rect();
        scale = qMin(rect.width() / modelDesign.width(), rect.height() / modelDesign.height());
        design.translate((rect.width() - modelDesign.width() * scale) / 2,
                         (rect.height() - modelDesign.height() * scale) / 2);
        design.scale(scale, scale);
    }

    QPainterPath map(const QPainterPath &path) const { return design.map(path); }
    QPointF map(QPointF point) const { return design.map(point); }
};

void drawMouseShell(const ModelCanvas &canvas, const QPainterPath &body)
{
    const Palette &palette = canvas.job.palette;
    QPainter &painter = canvas.job.painter;
    // The drop shadow is the body moved 7 design units down, blurred and drawn first, so the shell
    // hides all of it except what spills out below and around.
    fillGlow(canvas.job, body.translated(0, 7 * canvas.scale), QColor(0, 0, 0, 170), 6);

    // The shell shades from lighter at the left flank, x 36, to void colour at the right flank, x
    // 184.
    QLinearGradient side(canvas.map(QPointF(36, 0)), canvas.map(QPointF(184, 0)));
    side.setColorAt(0, mix(palette.raised, palette.text, 0.08));
    side.setColorAt(0.45, palette.raised);
    side.setColorAt(1, palette.voidColor);
    painter.fillPath(body, side);
    QRadialGradient sheen(canvas.map(QPointF(88, 80)), 120 * canvas.scale);
    sheen.setColorAt(0, QColor(255, 255, 255, 22));
    sheen.setColorAt(1, Qt::transparent);
    painter.fillPath(body, sheen);
}

// The light strip runs along the flanks and round the back, fading out
// towards the buttons.
void drawMouseLights(const ModelCanvas &canvas, const QPainterPath &body)
{
    const Palette &palette = canvas.job.palette;
    QPainter &painter = canvas.job.painter;
    // The fade runs down the body: above design y 140 it pads transparent and below y 205 it is
    // full accent, so the front around the buttons stays dark.
    QLinearGradient fade(canvas.map(QPointF(0, 140)), canvas.map(QPointF(0, 205)));
    fade.setColorAt(0, Qt::transparent);
    fade.setColorAt(1, palette.accent);
    QLinearGradient fadeBright = fade;
    fadeBright.setColorAt(1, palette.accentBright);

    painter.save();
    // Clipping to the body keeps only the inner half of both strokes, so the 10-unit glow and the
    // 3-unit bright line light the shell from its rim inward.
    painter.setClipPath(body);
    painter.drawImage(0, 0, glowLayer(canvas.job.size, 4, [&](QPainter &layer) {
        layer.strokePath(body, QPen(QBrush(fade), 10 * canvas.scale));
    }));
    painter.strokePath(body, QPen(QBrush(fadeBright), 3 * canvas.scale));
    painter.restore();
}

void drawMouseControls(const ModelCanvas &canvas, bool lightsOn)
{
    const Palette &palette = canvas.job.palette;
    QPainter &painter = canvas.job.painter;
    const qreal scale = canvas.scale;

    // Seams are drawn in design units and then mapped: a line down the middle to y 136 and a curve
    // across the body between the flanks.
    QPainterPath seams({110, 20});
    seams.lineTo(110, 136);
    seams.moveTo(48, 128);
    seams.quadTo(110, 148, 172, 128);
    painter.strokePath(canvas.map(seams), QPen(palette.voidColor, 2.2 * scale));
    // A thinner copy in edge colour, one design unit down and to the right, makes the dark seam
    // read as a groove.
    painter.strokePath(canvas.map(seams).translated(scale, scale), QPen(withAlpha(palette.edge, 0.6), scale));

    // The two side buttons and two top switches, placed where numbers 4 to 7 of buttonDots sit.
    const QPainterPath buttons[] = {canvas.map(rounded(33, 116, 11, 32, 5)), canvas.map(rounded(32, 152, 11, 32, 5)),
                                    canvas.map(rounded(103, 114, 14, 20, 5)), canvas.map(rounded(104, 153, 12, 14, 4))};
    for (const QPainterPath &button : buttons) {
        painter.fillPath(button, palette.raised);
        painter.strokePath(button, QPen(palette.edgeBright, scale));
    }

    // A dark well 20 by 60 design units with the 14 by 52 wheel inset in it; the wheel's glow is
    // drawn first when the lights are on.
    painter.fillPath(canvas.map(rounded(100, 44, 20, 60, 10)), palette.voidColor);
    const QPainterPath wheel = canvas.map(rounded(103, 48, 14, 52, 7));
    if (lightsOn)
        fillGlow(canvas.job, wheel, palette.accent, 3);
    QLinearGradient wheelShade(canvas.map(QPointF(103, 0)), canvas.map(QPointF(117, 0)));
    wheelShade.setColorAt(0, palette.edge);
    wheelShade.setColorAt(0.5, palette.raised);
    wheelShade.setColorAt(1, palette.voidColor);
    painter.fillPath(wheel, wheelShade);
    QPainterPath ribs;
    // Twelve ribs, one every 4 units from y 52 to 96, clipped so none crosses the wheel's rounded
    // ends.
    for (qreal y = 52; y < 98; y += 4) {
        ribs.moveTo(105, y);
        ribs.lineTo(115, y);
    }
    painter.save();
    painter.setClipPath(wheel);
    painter.strokePath(canvas.map(ribs), QPen(withAlpha(palette.voidColor, 0.7), scale));
    painter.restore();
    painter.strokePath(wheel, QPen(lightsOn ? palette.accent : palette.edgeBright, scale));

    QPainterPath emblem({96, 220});
    emblem.lineTo(110, 242);
    emblem.lineTo(124, 220);
    // A chevron emblem low on the body, stroked with flat caps and mitred joins for sharp ends. It
    // is bright and glowing with the lights on and edge-coloured otherwise.
    const QPainterPath mark = stroked(canvas.map(emblem), 4 * scale, Qt::FlatCap, Qt::MiterJoin);
    if (lightsOn) {
        fillGlow(canvas.job, mark, palette.accent, 3);
        painter.fillPath(mark, palette.accentBright);
    } else {
        painter.fillPath(mark, palette.edge);
    }
}

void drawButtonNumbers(const ModelCanvas &canvas)
{
    const Palette &palette = canvas.job.palette;
    QPainter &painter = canvas.job.painter;
    // Discs and text scale with the model at radius 7.5 and 10-unit text, so scale 2 gives
    // 15-pixel discs with 20-pixel digits.
    const qreal radius = 7.5 * canvas.scale;
    painter.setFont(font(canvas.job, 10 * canvas.scale));
    for (const NumberedDot &dot : buttonDots) {
        const QPointF centre = canvas.map(dot.centre);
        QPainterPath disc;
        disc.addEllipse(centre, radius, radius);
        fillGlow(canvas.job, disc, palette.accent, 2);
        painter.fillPath(disc, palette.accent);
        painter.strokePath(disc, QPen(palette.accentBright, canvas.scale));
        painter.setPen(palette.voidColor);
        // Each digit is centred in its disc's bounding square and drawn in void colour over the
        // accent fill.
        painter.drawText(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                         Qt::AlignCenter, QString::number(dot.number));
    }
}

// Layers the model: shell and shadow, the light strip only with lightsOn, the controls, the
// outline over everything, and the button numbers only with the lights off. The two model kinds
// differ only in lightsOn.
void drawMouse(const Job &job, bool lightsOn)
{
    const ModelCanvas canvas(job);
    const QPainterPath body = canvas.map(mouseBody());
    drawMouseShell(canvas, body);
    if (lightsOn)
        drawMouseLights(canvas, body);
    drawMouseControls(canvas, lightsOn);
    job.painter.strokePath(body, QPen(withAlpha(job.palette.edgeBright, 0.75), 1.2 * canvas.scale));
    if (!lightsOn)
        drawButtonNumbers(canvas);
}

void paintMouseLights(const Job &job)
{
    drawMouse(job, true);
}

void paintMouseButtons(const Job &job)
{
    drawMouse(job, false);
}

using PaintFunction = void (*)(const Job &);

// One table row: the kind name, its paint function, and the glyph, tone and ink the Job receives.
// Rows that leave the last three out get no glyph, accent tone and text ink.
struct KindPainter
{
    const char *kind;
    PaintFunction paint;
    GlyphFunction glyph = nullptr;
    Tone tone = Tone::Accent;
    Ink ink = Ink::Text;
};

// Searched linearly by kind after suffix removal, and the first match wins. A kind that itself
// ended in a lit suffix could never match, because paintImage chops the suffix off.
const KindPainter kindPainters[] = {
    {"background", paintBackground},
    {"frame", paintFrame},
    {"decoration-top", paintDecorationTop},
    {"decoration-bottom", paintDecorationBottom},
    {"logo", paintLogo},
    {"container", paintContainer},
    {"panel", paintPanel},
    {"list", paintList},
    {"icon-gear", paintIconButton, Glyphs::gear},
    {"icon-close", paintIconButton, Glyphs::close, Tone::Danger},
    {"icon-add", paintIconButton, Glyphs::plus},
    {"icon-delete", paintIconButton, Glyphs::trash},
    {"icon-record", paintIconButton, Glyphs::recordDot, Tone::Danger, Ink::Danger},
    {"icon-stop", paintIconButton, Glyphs::stopSquare},
    {"icon-solid-delete", paintIconButton, Glyphs::trashSolid},
    {"icon-cut", paintIconButton, Glyphs::scissors},
    {"icon-paste", paintIconButton, Glyphs::clipboard},
    {"icon-copy", paintIconButton, Glyphs::copySheets},
    {"icon-keyboard", paintDeviceIcon, Glyphs::keyboard},
    {"icon-mouse", paintDeviceIcon, Glyphs::mouse},
    {"icon-pad", paintDeviceIcon, Glyphs::gamepad},
    {"tab", paintProfileTab},
    {"tab-key", paintFunctionTab, Glyphs::keycap},
    {"tab-macro", paintFunctionTab, Glyphs::macro},
    {"tab-color", paintFunctionTab, Glyphs::colors},
    {"tab-sensor", paintFunctionTab, Glyphs::crosshair},
    {"button", paintButton},
    {"button-reset", paintResetButton},
    {"button-apply", paintApplyButton},
    {"group-base", paintGroupBase},
    {"group-filler", paintGroupFiller},
    {"field", paintField},
    {"checkbox", paintCheckbox},
    {"radio", paintRadio},
    {"slider-bar", paintSliderBar},
    {"slider-fill", paintSliderFill},
    {"slider-handle", paintSliderHandle},
    {"palette", paintPalette},
    {"mouse-model", paintMouseLights},
    {"mouse-model-buttons", paintMouseButtons},
};

// Any of these suffixes selects the lit look of a kind. At most one is stripped: the first that
// matches.
const char *const litSuffixes[] = {"-hover", "-current", "-checked"};

} // namespace

QImage paintImage(const ImageSpec &wanted, const Palette &palette, const QString &fontFamily)
{
    // For example, "icon-close-hover" becomes kind "icon-close" with lit true, and
    // "checkbox-checked" becomes "checkbox".
    QString kind = wanted.kind;
    bool lit = false;
    for (const char *suffix : litSuffixes) {
        if (kind.endsWith(QLatin1String(suffix))) {
            kind.chop(int(qstrlen(suffix)));
            lit = true;
            break;
        }
    }

    for (const KindPainter &entry : kindPainters) {
        if (kind != QLatin1String(entry.kind))
            continue;
        // Each request gets a fresh, premultiplied, fully transparent image, so areas a paint
        // function leaves alone stay clear and any clip it sets ends with this painter.
        QImage image(wanted.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                               | QPainter::TextAntialiasing);
        const Job job{painter, wanted.size, palette, fontFamily, lit, entry.glyph, entry.tone, entry.ink};
        entry.paint(job);
        // Ending the painter finishes all painting before the image is returned.
        painter.end();
        return image;
    }
    // Kinds that match no table row give a null QImage.
    return {};
}
