// SPDX-License-Identifier: GPL-2.0-or-later
#include "Palette.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// Pairs a key under "colors" in the palette JSON with the Palette member it fills, so a single
// loop can read and check every colour.
struct ColorField
{
    const char *key;
    QColor Palette::*member;
};

// The order here decides which missing colour is reported first; a colour member without an entry
// here is never read and keeps its default, invalid QColor.
const ColorField colorFields[] = {
    {"void", &Palette::voidColor},
    {"base", &Palette::base},
    {"panel", &Palette::panel},
    {"raised", &Palette::raised},
    {"edge", &Palette::edge},
    {"edgeBright", &Palette::edgeBright},
    {"text", &Palette::text},
    {"textDim", &Palette::textDim},
    {"accent", &Palette::accent},
    {"accentBright", &Palette::accentBright},
    {"accentDeep", &Palette::accentDeep},
    {"danger", &Palette::danger},
};

} // namespace

std::optional<Palette> Palette::fromJson(const QJsonObject &object, QString *error)
{
    Palette palette;
    // A missing or non-numeric "number" reads as 0 and is rejected; the number later names the
    // output folder skinN.
    palette.number = object.value(QStringLiteral("number")).toInt();
    if (palette.number < 1) {
        *error = QStringLiteral("a skin needs a positive \"number\"");
        return std::nullopt;
    }

    // Only the exact lowercase strings are accepted; a missing key reads as an empty string and
    // fails.
    const QString corners = object.value(QStringLiteral("corners")).toString();
    if (corners == QLatin1String("cut")) {
        palette.corners = Corners::Cut;
    } else if (corners == QLatin1String("round")) {
        palette.corners = Corners::Round;
    } else {
        *error = QStringLiteral("skin %1: \"corners\" must be \"cut\" or \"round\"").arg(palette.number);
        return std::nullopt;
    }

    palette.windowRadius = object.value(QStringLiteral("windowRadius")).toDouble(14);
    // A missing "fonts" array leaves the list empty, and non-string entries become empty names.
    for (const QJsonValue &font : object.value(QStringLiteral("fonts")).toArray())
        palette.fonts.append(font.toString());

    const QJsonObject colors = object.value(QStringLiteral("colors")).toObject();
    for (const ColorField &field : colorFields) {
        // A missing key gives an empty string, which does not parse as a valid colour and so
        // fails.
        const QColor color = QColor::fromString(colors.value(QLatin1String(field.key)).toString());
        if (!color.isValid()) {
            *error = QStringLiteral("skin %1: colour \"%2\" is missing or invalid")
                         .arg(palette.number)
                         .arg(QLatin1String(field.key));
            return std::nullopt;
        }
        // The first bad colour ends the loop, so a partly filled palette is never returned.
        palette.*field.member = color;
    }
    return palette;
}
