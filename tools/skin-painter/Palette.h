// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// How a skin looks: its colours, its corner style and the fonts it may draw with.
struct Palette
{
    enum class Corners { Cut, Round };

    int number = 0;
    Corners corners = Corners::Cut;
    qreal windowRadius = 14;
    QStringList fonts;

    QColor voidColor;
    QColor base;
    QColor panel;
    QColor raised;
    QColor edge;
    QColor edgeBright;
    QColor text;
    QColor textDim;
    QColor accent;
    QColor accentBright;
    QColor accentDeep;
    QColor danger;

    // Reads one entry of the palette file; on failure returns nothing and
    // explains why in *error.
    static std::optional<Palette> fromJson(const QJsonObject &object, QString *error);
};
