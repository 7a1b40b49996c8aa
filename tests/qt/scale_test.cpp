// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <cmath>

#include "desktop/desktop_game.h"
#include "runtime/qt/form_view.h"

// The client area painted at a device pixel ratio, as a screen scaled by that much shows it.
namespace {

QImage Paint(DesktopGame& window, qreal ratio) {
    const QSize device(qRound(KrellixVorn::kClientWidth * ratio),
                       qRound(KrellixVorn::kClientHeight * ratio));
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    window.formView()->paintForm(painter);
    return image;
}

// The part of `image` under a logical rectangle, in device pixels.
QImage Crop(const QImage& image, const QRectF& logical) {
    const qreal ratio = image.devicePixelRatio();
    const QRect device(qRound(logical.left() * ratio), qRound(logical.top() * ratio),
                       qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    QImage part = image.copy(device);
    part.setDevicePixelRatio(1);
    return part;
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

class Scale : public testing::TestWithParam<qreal> {};

// shpBlock11 (red, Left 56, Top 64, 97 by 25) has only the playfield to its left. Along every
// device row through it, its left edge goes from the playfield's fill to the outline to the red
// fill with no pixel of a colour in between.
TEST_P(Scale, BlockEdgesAreHardAtEveryRatio) {
    const qreal ratio = GetParam();
    DesktopGame window;
    const QImage image = Paint(window, ratio);
    const QPalette& palette = window.formView()->palette();
    const QRgb field = palette.color(QPalette::Active, QPalette::Button).rgb();
    const QRgb outline = palette.color(QPalette::Active, QPalette::WindowText).rgb();
    const QRgb red = qRgb(255, 0, 0);

    const int firstRow = static_cast<int>(std::ceil(66 * ratio));
    const int lastRow = static_cast<int>(std::floor(87 * ratio));
    const int from = static_cast<int>(std::floor(50 * ratio));
    const int to = static_cast<int>(std::ceil(62 * ratio));
    for (int y = firstRow; y <= lastRow; ++y) {
        int edge = -1;
        for (int x = from; x <= to; ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(pixel == (field & 0xFFFFFF) || pixel == (outline & 0xFFFFFF) ||
                        pixel == (red & 0xFFFFFF))
                << "blended pixel " << std::hex << pixel << std::dec << " at device " << x << ","
                << y;
            if (edge < 0 && pixel != (field & 0xFFFFFF)) {
                edge = x;
            }
        }
        EXPECT_NEAR(edge, 56 * ratio, 1.0) << "row " << y;
        EXPECT_EQ(image.pixel(to, y) & 0xFFFFFF, red & 0xFFFFFF) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, Scale, testing::Values(1.0, 1.25, 1.5, 2.0), [](const auto& info) {
    return "Ratio" + std::to_string(qRound(info.param * 100));
});

// At ratio 2 the title "Vorn" (lblVorn, 520,48 89x33) is drawn from the font at twice the size,
// not blown up from the ratio-1 picture: pixel doubling would leave every aligned 2x2 cell of one
// colour, and smooth scaling would leave the picture close to the smoothed ratio-1 one.
TEST(ScaleText, RatioTwoTextIsNotAScaledCopy) {
    DesktopGame window;
    const QRectF title(520, 48, 89, 33);
    const QImage one = Crop(Paint(window, 1.0), title);
    const QImage two = Crop(Paint(window, 2.0), title);
    ASSERT_EQ(two.size(), one.size() * 2);

    int inkCells = 0;
    int mixedCells = 0;
    const QRgb paper = two.pixel(0, 0);
    for (int y = 0; y + 1 < two.height(); y += 2) {
        for (int x = 0; x + 1 < two.width(); x += 2) {
            const QRgb cell[] = {two.pixel(x, y), two.pixel(x + 1, y), two.pixel(x, y + 1),
                                 two.pixel(x + 1, y + 1)};
            const bool ink =
                std::any_of(std::begin(cell), std::end(cell), [&](QRgb p) { return p != paper; });
            if (!ink) {
                continue;
            }
            ++inkCells;
            if (std::any_of(std::begin(cell), std::end(cell),
                            [&](QRgb p) { return p != cell[0]; })) {
                ++mixedCells;
            }
        }
    }
    ASSERT_GT(inkCells, 100);
    EXPECT_GT(mixedCells, inkCells / 4);

    const QImage smoothed = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    long difference = 0;
    for (int y = 0; y < two.height(); ++y) {
        for (int x = 0; x < two.width(); ++x) {
            difference += Distance(two.pixel(x, y), smoothed.pixel(x, y)) > 96 ? 1 : 0;
        }
    }
    EXPECT_GT(difference, inkCells / 4);
}

// The green hills picture is a 256-colour GIF of 1280 by 1024, drawn into the playfield's 481 by
// 417. Smooth scaling blends neighbouring pixels into colours the palette does not have; a
// nearest-pixel copy would show palette colours only.
TEST(ScalePicture, PicturesAreSmoothlyScaled) {
    const QImage source(QStringLiteral(":/pictures/green.gif"));
    ASSERT_FALSE(source.isNull());
    QSet<QRgb> palette;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            palette.insert(source.pixel(x, y) | 0xFF000000);
        }
    }
    ASSERT_LE(palette.size(), 256);

    for (const qreal ratio : {1.0, 2.0}) {
        DesktopGame window;
        window.game().shpBoundaries.FillStyle = FillStyles::Transparent;
        window.game().imgGreen.Visible = true;
        // Inside the playfield's outline, clear of the blocks, the ball and the blocker.
        const QImage part = Crop(Paint(window, ratio), QRectF(20, 140, 100, 200));
        int blended = 0;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                blended += palette.contains(part.pixel(x, y) | 0xFF000000) ? 0 : 1;
            }
        }
        EXPECT_GT(blended, part.width() * part.height() / 10) << "ratio " << ratio;
    }
}

}  // namespace
