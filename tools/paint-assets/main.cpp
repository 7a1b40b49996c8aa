// SPDX-License-Identifier: MIT
// Paints the game's three pictures into the folder named on the command line:
//   paint-assets <output-folder>
// Needs no display: it only draws into QImages, so no application object is created.
#include "gif_writer.h"
#include "scenes.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>

namespace {

// The game expects plain 24-bit BMPs; RGB888 is the format Qt writes that way.
bool saveBmp(const QImage& picture, const QString& path, QString* error) {
    if (!picture.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        *error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    return true;
}

// Reads the GIF back with Qt's own decoder and compares every pixel with what we meant to store,
// so a fault in our encoder cannot slip into the committed picture unnoticed.
bool decodesExactly(const gif::IndexedImage& expected, const QString& path, QString* error) {
    if (!QImageReader::supportedImageFormats().contains("gif")) {
        std::fprintf(stderr, "paint-assets: note: no GIF reader available, skipped read-back\n");
        return true;
    }
    const QImage decoded = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (decoded.width() != expected.width || decoded.height() != expected.height) {
        *error = QStringLiteral("%1 does not decode to %2x%3")
                     .arg(path)
                     .arg(expected.width)
                     .arg(expected.height);
        return false;
    }
    for (int y = 0; y < expected.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < expected.width; ++x) {
            const QRgb want =
                expected
                    .palette[expected.indices[static_cast<std::size_t>(y) * expected.width + x]];
            if ((line[x] & 0xFFFFFFu) != (want & 0xFFFFFFu)) {
                *error =
                    QStringLiteral("%1 decodes differently at (%2, %3)").arg(path).arg(x).arg(y);
                return false;
            }
        }
    }
    return true;
}

bool paintAll(const QDir& out, QString* error) {
    if (!saveBmp(scenes::paintArrowKeys(), out.filePath(QStringLiteral("image1.bmp")), error)) {
        return false;
    }
    if (!saveBmp(scenes::paintNightFlight(), out.filePath(QStringLiteral("superman.bmp")), error)) {
        return false;
    }
    const QString gifPath = out.filePath(QStringLiteral("green.gif"));
    const gif::IndexedImage hills = gif::quantise(scenes::paintGreenHills());
    QString writeError;
    if (!gif::write(hills, gifPath, &writeError)) {
        *error = QStringLiteral("could not write %1: %2").arg(gifPath, writeError);
        return false;
    }
    return decodesExactly(hills, gifPath, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: paint-assets <output-folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir out(folder);
    if (!out.exists() && !QDir().mkpath(folder)) {
        std::fprintf(stderr, "paint-assets: cannot create folder %s\n", argv[1]);
        return 1;
    }
    QString error;
    if (!paintAll(out, &error)) {
        std::fprintf(stderr, "paint-assets: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
