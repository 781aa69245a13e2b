// SPDX-License-Identifier: GPL-2.0-or-later
// Draws every image of images.json once per skin of the palette file:
//   skin-painter images.json palettes.json <output folder>
// writes <output folder>/skinN/<name>.png.

#include "Painters.h"
#include "Palette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// Returns exit status 1 so that main can return fail(...) directly.
int fail(const QString &message)
{
    QTextStream(stderr) << "skin-painter: " << message << Qt::endl;
    return 1;
}

// Fails both on a file that cannot be opened and on any content whose top level is not a JSON
// object.
std::optional<QJsonObject> readObject(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    return document.object();
}

// Tries candidates in the palette's order, matches them case-insensitively, and returns the
// candidate as spelled in the palette. Returns empty if none is installed.
QString installedFont(const QStringList &candidates)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &candidate : candidates) {
        if (families.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    // The build runs this without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform must be chosen before this constructor runs; a platform already set in the
    // environment is kept.
    QGuiApplication application(argc, argv);

    const QStringList arguments = application.arguments();
    // The program name plus three paths.
    if (arguments.size() != 4)
        return fail(QStringLiteral("usage: skin-painter images.json palettes.json output-folder"));

    QString error;
    // The same error string is reused; each failing call overwrites it.
    const std::optional<QJsonObject> images = readObject(arguments.at(1), &error);
    if (!images)
        return fail(error);
    const std::optional<QJsonObject> palettes = readObject(arguments.at(2), &error);
    if (!palettes)
        return fail(error);
    const QDir output(arguments.at(3));

    QList<ImageSpec> wantedImages;
    // All image entries are read and checked before any painting, so a bad entry stops the run
    // before any file is written.
    for (const QJsonValue &value : images->value(QStringLiteral("images")).toArray()) {
        const QJsonObject object = value.toObject();
        const QJsonArray size = object.value(QStringLiteral("size")).toArray();
        // A missing or short "size" array reads as 0, which makes the size empty. Negative sizes
        // are also empty, so both are rejected below.
        const ImageSpec wanted{object.value(QStringLiteral("name")).toString(),
                             QSize(size.at(0).toInt(), size.at(1).toInt()),
                             object.value(QStringLiteral("kind")).toString()};
        if (wanted.name.isEmpty() || wanted.size.isEmpty())
            return fail(QStringLiteral("an image needs a name and a size: %1")
                            .arg(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))));
        wantedImages.append(wanted);
    }

    // Skins are painted in file order. A failure stops the run, but files already written for
    // earlier skins remain.
    for (const QJsonValue &value : palettes->value(QStringLiteral("skins")).toArray()) {
        const std::optional<Palette> palette = Palette::fromJson(value.toObject(), &error);
        if (!palette)
            return fail(error);
        const QString fontFamily = installedFont(palette->fonts);
        if (fontFamily.isEmpty())
            return fail(QStringLiteral("skin %1: none of the fonts %2 is installed")
                            .arg(palette->number)
                            .arg(palette->fonts.join(QStringLiteral(", "))));

        // Two skins with the same number share a folder, and the later one overwrites the earlier
        // images.
        const QString skinFolder = QStringLiteral("skin%1").arg(palette->number);
        for (const ImageSpec &wanted : wantedImages) {
            const QImage image = paintImage(wanted, *palette, fontFamily);
            if (image.isNull())
                return fail(QStringLiteral("%1: unknown kind \"%2\"").arg(wanted.name, wanted.kind));
            // A name containing slashes lands in subfolders; mkpath creates each file's parent
            // folder, including the output folder itself.
            const QString path = output.filePath(skinFolder + QLatin1Char('/') + wanted.name + QStringLiteral(".png"));
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(path));
        }
    }
    // Also reached with no skins or no images, in which case nothing is written.
    return 0;
}
