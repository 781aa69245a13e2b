// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QPainter>

#include <functional>

// Blurs a premultiplied ARGB image in place; three box passes come close to a
// Gaussian. Pixels beyond the border count as transparent.
void blur(QImage &image, int radius);

// What draw() paints on a transparent layer of the given size, blurred: the
// soft light that goes under a sharp shape.
QImage glowLayer(const QSize &size, int radius, const std::function<void(QPainter &)> &draw);
