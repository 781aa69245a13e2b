// SPDX-License-Identifier: GPL-2.0-or-later
#include "Effects.h"

#include <QList>

namespace {

// Box-blurs one row or column in place: first is its first pixel and stride the step in quint32s
// to the next one. The line is copied into scratch first, because outputs overwrite inputs that
// the sliding window still needs.
void blurLine(quint32 *first, int count, qsizetype stride, int radius, QList<quint32> &scratch)
{
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = first[i * stride];

    // A running sum per byte channel covers indices i-radius to i+radius, and indices outside the
    // line add nothing. With radius 1 the first pixel becomes (p0 + p1) / 3.
    const int window = 2 * radius + 1;
    int sums[4] = {0, 0, 0, 0};
    const auto accumulate = [&sums](quint32 pixel, int sign) {
        for (int channel = 0; channel < 4; ++channel)
            sums[channel] += sign * int((pixel >> (8 * channel)) & 0xff);
    };

    for (int i = 0; i <= radius && i < count; ++i)
        accumulate(scratch[i], 1);
    for (int i = 0; i < count; ++i) {
        quint32 pixel = 0;
        for (int channel = 0; channel < 4; ++channel)
            pixel |= quint32(sums[channel] / window) << (8 * channel);
        first[i * stride] = pixel;
        if (i + radius + 1 < count)
            accumulate(scratch[i + radius + 1], 1);
        if (i - radius >= 0)
            accumulate(scratch[i - radius], -1);
    }
}

} // namespace

void blur(QImage &image, int radius)
{
    if (radius < 1)
        return;
    Q_ASSERT(image.format() == QImage::Format_ARGB32_Premultiplied);

    const int width = image.width();
    const int height = image.height();
    // bytesPerLine may include padding, so the row step is derived from it in pixels rather than
    // taken as the width.
    const qsizetype rowStride = image.bytesPerLine() / qsizetype(sizeof(quint32));
    auto *pixels = reinterpret_cast<quint32 *>(image.bits());
    QList<quint32> scratch;
    // Each pass blurs every row and then every column, and the three passes together give the
    // near-Gaussian falloff.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            blurLine(pixels + y * rowStride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            blurLine(pixels + x, height, rowStride, radius, scratch);
    }
}

QImage glowLayer(const QSize &size, int radius, const std::function<void(QPainter &)> &draw)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    blur(layer, radius);
    return layer;
}
