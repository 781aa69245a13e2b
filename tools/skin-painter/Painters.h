// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Palette.h"

#include <QImage>
#include <QSize>
#include <QString>

// One entry of images.json.
struct ImageSpec
{
    QString name;
    QSize size;
    QString kind;
};

// Draws one image in the skin's look. A kind ending in "-hover", "-current"
// or "-checked" is the lit version of its base kind. Returns a null image for
// a kind the painter does not know.
QImage paintImage(const ImageSpec &wanted, const Palette &palette, const QString &fontFamily);
