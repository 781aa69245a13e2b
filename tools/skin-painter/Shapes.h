// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Palette.h"

#include <QPainterPath>
#include <QRectF>

enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8, AllCorners = 15 };

// The outline that panels, buttons and tabs of a skin share: chamfers on the
// given corners for a cut skin, every corner rounded for a round one.
QPainterPath plate(const QRectF &rect, qreal corner, const Palette &palette,
                   int cutCorners = TopLeft | BottomRight);

// The window's own outline; everything drawn at the window's edge stays inside it.
QPainterPath windowOutline(const QRectF &rect, const Palette &palette);

// A filled outline of a line drawing, so that glyphs are single paths that can
// be filled, glowed and cut.
QPainterPath stroked(const QPainterPath &path, qreal width,
                     Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin);

QColor withAlpha(QColor color, qreal alpha);
QColor mix(const QColor &from, const QColor &to, qreal amount);
