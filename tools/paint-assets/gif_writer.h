// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// Qt reads GIF but cannot write it, so the green backdrop goes through this small encoder.
namespace gif {

// One still frame reduced to a 256-entry palette.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;          // always 256 entries
    std::vector<std::uint8_t> indices;  // row-major, width * height
};

// Maps the picture onto a fixed palette that is generous with greens, using an 8x8 ordered
// dither so that sky and hill gradients do not band.
IndexedImage quantise(const QImage& image);

// Variable-width (9..12 bit) LZW over 8-bit indices, as GIF expects, with a clear code whenever
// the code table fills up. Returns the packed bit stream without sub-block framing.
QByteArray lzwCompress(const std::vector<std::uint8_t>& indices);

// A complete GIF89a file holding one frame.
QByteArray encode(const IndexedImage& image);

// Writes encode(image) to path; on failure returns false and says why in *error.
bool write(const IndexedImage& image, const QString& path, QString* error);

}  // namespace gif
