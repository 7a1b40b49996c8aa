// SPDX-License-Identifier: MIT
#include "gif_writer.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace gif {
namespace {

// Green gets the most levels because the backdrop is mostly grass and leaves.
constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 8;
constexpr int kBlueLevels = 5;
constexpr int kCubeSize = kRedLevels * kGreenLevels * kBlueLevels;  // 240
// The remaining 16 entries hold greys between black and white so that near-neutral areas
// (cloud shading, the sun's core) dither on a fine ramp instead of through coloured cube steps.
constexpr int kGreySteps = 17;  // black, 16 palette greys, white
constexpr int kPaletteSize = 256;
static_assert(kCubeSize + kGreySteps - 1 == kPaletteSize);

constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

int levelValue(int level, int levels) {
    return (level * 255 + (levels - 1) / 2) / (levels - 1);
}

// Picks the level below or above the exact position depending on the dither threshold, so the
// average over a dither cell reproduces the original value.
int ditherLevel(int value, int levels, double threshold) {
    const double position = value * (levels - 1) / 255.0 + threshold;
    return std::clamp(static_cast<int>(position), 0, levels - 1);
}

int cubeIndex(int r, int g, int b) {
    return (r * kGreenLevels + g) * kBlueLevels + b;
}

std::vector<QRgb> buildPalette() {
    std::vector<QRgb> palette;
    palette.reserve(kPaletteSize);
    for (int r = 0; r < kRedLevels; ++r) {
        for (int g = 0; g < kGreenLevels; ++g) {
            for (int b = 0; b < kBlueLevels; ++b) {
                palette.push_back(qRgb(levelValue(r, kRedLevels), levelValue(g, kGreenLevels),
                                       levelValue(b, kBlueLevels)));
            }
        }
    }
    for (int step = 1; step < kGreySteps - 1; ++step) {
        const int v = levelValue(step, kGreySteps);
        palette.push_back(qRgb(v, v, v));
    }
    return palette;
}

// Accumulates codes least significant bit first, the order GIF decoders read them in.
class BitWriter {
public:
    void put(int code, int width) {
        buffer_ |= static_cast<std::uint32_t>(code) << bitCount_;
        bitCount_ += width;
        while (bitCount_ >= 8) {
            out_.append(static_cast<char>(buffer_ & 0xFFu));
            buffer_ >>= 8;
            bitCount_ -= 8;
        }
    }

    QByteArray finish() {
        if (bitCount_ > 0) {
            out_.append(static_cast<char>(buffer_ & 0xFFu));
        }
        buffer_ = 0;
        bitCount_ = 0;
        return out_;
    }

private:
    QByteArray out_;
    std::uint32_t buffer_ = 0;
    int bitCount_ = 0;
};

void putLe16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

IndexedImage quantise(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    IndexedImage result;
    result.width = source.width();
    result.height = source.height();
    result.palette = buildPalette();
    result.indices.resize(static_cast<std::size_t>(result.width) * result.height);

    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint8_t* out = result.indices.data() + static_cast<std::size_t>(y) * result.width;
        for (int x = 0; x < source.width(); ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            const double threshold = (kBayer[y & 7][x & 7] + 0.5) / 64.0;
            const int spread = std::max({r, g, b}) - std::min({r, g, b});
            if (spread <= 8) {
                const int step = ditherLevel((r + g + b) / 3, kGreySteps, threshold);
                if (step == 0) {
                    out[x] = static_cast<std::uint8_t>(cubeIndex(0, 0, 0));
                } else if (step == kGreySteps - 1) {
                    out[x] = static_cast<std::uint8_t>(
                        cubeIndex(kRedLevels - 1, kGreenLevels - 1, kBlueLevels - 1));
                } else {
                    out[x] = static_cast<std::uint8_t>(kCubeSize + step - 1);
                }
            } else {
                out[x] = static_cast<std::uint8_t>(cubeIndex(
                    ditherLevel(r, kRedLevels, threshold), ditherLevel(g, kGreenLevels, threshold),
                    ditherLevel(b, kBlueLevels, threshold)));
            }
        }
    }
    return result;
}

QByteArray lzwCompress(const std::vector<std::uint8_t>& indices) {
    constexpr int kMinCodeSize = 8;
    constexpr int kClearCode = 1 << kMinCodeSize;
    constexpr int kEndCode = kClearCode + 1;
    constexpr int kFirstFree = kClearCode + 2;
    constexpr int kMaxCodes = 4096;  // 12-bit codes at most
    constexpr int kMaxWidth = 12;

    // next[prefix * 256 + byte] is the code for prefix followed by byte, or -1 if unassigned.
    std::vector<std::int16_t> next(static_cast<std::size_t>(kMaxCodes) * 256, -1);
    BitWriter bits;
    int width = kMinCodeSize + 1;
    int nextCode = kFirstFree;

    bits.put(kClearCode, width);
    if (indices.empty()) {
        bits.put(kEndCode, width);
        return bits.finish();
    }

    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const int byte = indices[i];
        const std::size_t slot = static_cast<std::size_t>(prefix) * 256 + byte;
        if (next[slot] >= 0) {
            prefix = next[slot];
            continue;
        }
        bits.put(prefix, width);
        // The decoder adds its table entry one code later than we do, so widen only once the
        // code about to be assigned no longer fits; this keeps both sides on the same width.
        if (nextCode >= (1 << width) && width < kMaxWidth) {
            ++width;
        }
        if (nextCode < kMaxCodes) {
            next[slot] = static_cast<std::int16_t>(nextCode++);
        } else {
            bits.put(kClearCode, width);
            std::fill(next.begin(), next.end(), std::int16_t{-1});
            width = kMinCodeSize + 1;
            nextCode = kFirstFree;
        }
        prefix = byte;
    }
    bits.put(prefix, width);
    if (nextCode >= (1 << width) && width < kMaxWidth) {
        ++width;
    }
    bits.put(kEndCode, width);
    return bits.finish();
}

QByteArray encode(const IndexedImage& image) {
    QByteArray out;
    out.append("GIF89a");

    // Logical screen descriptor: global table present, 8 bits per primary, 256 entries.
    putLe16(out, image.width);
    putLe16(out, image.height);
    out.append(static_cast<char>(0xF7));
    out.append('\0');  // background colour index
    out.append('\0');  // square pixels

    for (int i = 0; i < kPaletteSize; ++i) {
        const QRgb c =
            i < static_cast<int>(image.palette.size()) ? image.palette[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }

    // Image descriptor covering the whole screen, no local table, not interlaced.
    out.append(',');
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, image.width);
    putLe16(out, image.height);
    out.append('\0');

    out.append(static_cast<char>(8));  // LZW minimum code size
    const QByteArray data = lzwCompress(image.indices);
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - pos);
        out.append(static_cast<char>(length));
        out.append(data.constData() + pos, length);
    }
    out.append('\0');  // end of image data
    out.append(';');   // trailer
    return out;
}

bool write(const IndexedImage& image, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = encode(image);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace gif
