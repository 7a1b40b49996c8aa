// SPDX-License-Identifier: MIT
#include "scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>

namespace scenes {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Our own tiny generator (splitmix64) so that every machine paints identical stars, windows and
// trees; library distributions are allowed to differ between standard library versions.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}

    // Takes the top 53 bits of one draw and scales them by 2^-53, giving a fraction in [0, 1). The
    // result therefore lies in [low, high) and never reaches `high`.
    double real(double low, double high) {
        return low + (high - low) * static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
    }
    // Reduces one draw modulo the range size, so both ends can come up. For example, integer(22,
    // 44) takes the bits modulo 23 and returns 22..44. Requires high >= low.
    int integer(int low, int high) {  // inclusive
        return low + static_cast<int>(nextBits() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Each call uses one draw. Because real(0, 1) is below 1, chance(1.0) is always true and
    // chance(0.0) is never true.
    bool chance(double probability) { return real(0.0, 1.0) < probability; }

private:
    // Every public method calls this exactly once. Adding or removing any dice call therefore
    // shifts every later star, window and tree in that scene.
    std::uint64_t nextBits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // The whole generator state: a counter that advances by the same step on each draw. Two Dice
    // with the same seed yield the same sequence.
    std::uint64_t state_;
};

// The image is filled first, so any pixel the scene leaves unpainted keeps `fill`. Premultiplied
// ARGB keeps alpha for the semi-transparent shapes drawn on top.
QImage blankCanvas(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Interpolates each channel linearly: t = 0 gives `a` and t = 1 gives `b`. The result is always
// opaque, whatever alpha the inputs have. Example: trunk red 104 toward horizon red 214 at haze
// 0.45 gives 104 + 110 * 0.45 = 153.5 / 255.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Builds ten vertices that alternate outer and inner radius, 36 degrees apart, starting at -90
// degrees. Since y grows downward, vertex 0 is the top point at the outer radius, and vertex 1 (at
// -54 degrees) is the first inner notch.
QPainterPath starPath(QPointF centre, double outer, double inner) {
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        const double angle = -kPi / 2 + i * kPi / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// ---------------------------------------------------------------------------------------------
// Arrow keys

// A key cap seen slightly from above: a darker skirt with a lighter, inset top face, and an
// arrow pointing up before `degrees` of clockwise rotation.
void drawKeyCap(QPainter& p, const QRectF& cap, double degrees) {
    // A translucent copy shifted 1.5 px down, drawn first. The cap then covers all of it except a
    // thin shadow below its lower edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(cap.translated(0, 1.5), 4, 4);

    QLinearGradient skirt(cap.topLeft(), cap.bottomLeft());
    skirt.setColorAt(0, QColor(0xec, 0xec, 0xec));
    skirt.setColorAt(1, QColor(0xa8, 0xa8, 0xa8));
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.setBrush(skirt);
    // Inset by half a pixel so the 1 px outline falls on pixel centres and stays inside `cap`.
    p.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    // The face is inset 5.5 px at the bottom but only 2.5 px at the top. More skirt shows below
    // the face, which gives the viewed-from-above look.
    const QRectF face = cap.adjusted(3.5, 2.5, -3.5, -5.5);
    QLinearGradient faceFill(face.topLeft(), face.bottomLeft());
    faceFill.setColorAt(0, QColor(0xff, 0xff, 0xff));
    faceFill.setColorAt(1, QColor(0xe2, 0xe2, 0xe2));
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1));
    p.setBrush(faceFill);
    p.drawRoundedRect(face, 3, 3);

    // Whole-pixel centre keeps the arrow's straight edges sharp.
    const QPointF centre(std::round(face.center().x()), std::round(face.center().y()));
    // Local coordinates with the tip at (0, -7): 14 px tall with a 12 px wide head. Qt rotates
    // clockwise on screen, so 90 points it right and -90 left.
    const QPolygonF arrow({{0, -7}, {6, -1}, {2, -1}, {2, 7}, {-2, 7}, {-2, -1}, {-6, -1}});
    // save/restore keeps the translate and rotate from leaking into the next key cap drawn on the
    // same painter.
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x2a, 0x2a));
    p.drawPolygon(arrow);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Green hills

struct Wave {
    // Pixels above or below `base`. Together with the other waves it bounds the ridge to base ±
    // the sum of the three amplitudes.
    double amplitude;
    // In pixels along x: one full sine cycle every `wavelength` pixels.
    double wavelength;
    // In radians. It shifts each ridge sideways so the bands do not peak together.
    double phase;
};

// The top edge of one band of hills: a few summed sine waves over a base height.
struct Ridge {
    double base;
    std::array<Wave, 3> waves;

    // Adds each sine to the base height. Screen y grows downward, so a positive term lowers the
    // ridge. Example: the far ridge stays within 560 ± 60, i.e. y 500..620.
    double at(double x) const {
        double y = base;
        for (const Wave& w : waves) {
            y += w.amplitude * std::sin(2 * kPi * x / w.wavelength + w.phase);
        }
        return y;
    }
};

// Fills the area below the ridge: from the bottom-left corner, along the ridge sampled every 4 px,
// then down to the bottom-right corner. Samples land exactly on `width` only when it is a multiple
// of 4, as 1280 is; the final lineTo closes any gap.
void drawHill(QPainter& p, const Ridge& ridge, int width, int height, const QColor& crest,
              const QColor& foot) {
    QPainterPath path;
    path.moveTo(0, height);
    for (int x = 0; x <= width; x += 4) {
        path.lineTo(x, ridge.at(x));
    }
    path.lineTo(width, height);
    path.closeSubpath();

    // The gradient is anchored 80 px above the base rather than at the actual crest. The colour at
    // a given height is then the same across the whole band, however the ridge undulates.
    const double top = ridge.base - 80;
    QLinearGradient fill(0, top, 0, height);
    fill.setColorAt(0, crest);
    fill.setColorAt(1, foot);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Six circles plus a flat rounded bar are unioned into one shape. Offsets and radii are in
// unscaled pixels, and `scale` multiplies all of them about `at`.
void drawCloud(QPainter& p, QPointF at, double scale) {
    struct Puff {
        double dx, dy, r;
    };
    const std::array<Puff, 6> puffs = {{{-70, 10, 38},
                                        {-30, -14, 48},
                                        {20, -24, 56},
                                        {68, -4, 42},
                                        {100, 14, 30},
                                        {-100, 20, 26}}};
    QPainterPath cloud;
    for (const Puff& puff : puffs) {
        cloud.addEllipse(at + QPointF(puff.dx, puff.dy) * scale, puff.r * scale, puff.r * scale);
    }
    cloud.addRoundedRect(QRectF(at.x() - 110 * scale, at.y() + 4 * scale, 230 * scale, 42 * scale),
                         20 * scale, 20 * scale);
    // WindingFill makes overlapping puffs fill solid. simplified() then merges them into a single
    // outline with no internal edges.
    cloud.setFillRule(Qt::WindingFill);
    const QPainterPath outline = cloud.simplified();

    // Spans exactly the cloud's height: the tallest puff reaches 24 + 56 = 80 above `at`, and the
    // bar's bottom is 4 + 42 = 46 below it.
    QLinearGradient shade(0, at.y() - 80 * scale, 0, at.y() + 46 * scale);
    shade.setColorAt(0, QColor(255, 255, 255));
    shade.setColorAt(0.6, QColor(246, 249, 252));
    shade.setColorAt(1, QColor(206, 220, 234));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(outline);
}

// A round-crowned tree standing on `foot`; `haze` pulls far trees towards the sky colour.
void drawBroadleaf(QPainter& p, QPointF foot, double s, double haze, const QColor& sky) {
    // The ground shadow is drawn first and offset 12 * s to the right, so the trunk and crown
    // cover its left part.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 0, 60));
    p.drawEllipse(foot + QPointF(12 * s, 0), 46 * s, 9 * s);

    p.setBrush(mix(QColor(104, 72, 42), sky, haze));
    QPainterPath trunk;
    // A tapered trunk, 16 * s wide at the ground and 8 * s at its top, 70 * s high. The lowest
    // crown ellipses (centred at -74 * s and -76 * s) hide its top end.
    trunk.moveTo(foot + QPointF(-8 * s, 0));
    trunk.lineTo(foot + QPointF(-4 * s, -70 * s));
    trunk.lineTo(foot + QPointF(4 * s, -70 * s));
    trunk.lineTo(foot + QPointF(8 * s, 0));
    trunk.closeSubpath();
    p.drawPath(trunk);

    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    crown.addEllipse(foot + QPointF(0, -96 * s), 44 * s, 40 * s);
    crown.addEllipse(foot + QPointF(-34 * s, -74 * s), 30 * s, 26 * s);
    crown.addEllipse(foot + QPointF(34 * s, -76 * s), 32 * s, 27 * s);
    crown.addEllipse(foot + QPointF(-8 * s, -132 * s), 30 * s, 26 * s);
    crown.addEllipse(foot + QPointF(22 * s, -118 * s), 26 * s, 24 * s);

    // The highlight centre sits up and to the left of the crown, so the lightest leaves face the
    // upper left. Each stop is hazed like the trunk.
    QRadialGradient leaves(foot + QPointF(-22 * s, -128 * s), 110 * s);
    leaves.setColorAt(0, mix(QColor(120, 186, 70), sky, haze));
    leaves.setColorAt(0.55, mix(QColor(52, 128, 44), sky, haze));
    leaves.setColorAt(1, mix(QColor(22, 78, 30), sky, haze));
    p.setBrush(leaves);
    p.drawPath(crown.simplified());
}

// A pointed evergreen made of three stacked tiers, lit from the left.
void drawConifer(QPainter& p, QPointF foot, double s, double haze, const QColor& sky) {
    // The tiers below overlap like the broadleaf crown. Tier 0 spans -24 * s to -94 * s, tier 1
    // -66 * s to -128 * s, and tier 2 -108 * s to -162 * s. Tier 0's base covers the top of the 30
    // * s trunk.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 0, 60));
    p.drawEllipse(foot + QPointF(10 * s, 0), 34 * s, 7 * s);
    p.setBrush(mix(QColor(92, 62, 38), sky, haze));
    p.drawRect(QRectF(foot.x() - 5 * s, foot.y() - 30 * s, 10 * s, 30 * s));

    // A horizontal gradient, light at 40 * s left of the trunk and dark 40 * s to the right. All
    // three tiers share it.
    QLinearGradient needles(foot.x() - 40 * s, 0, foot.x() + 40 * s, 0);
    needles.setColorAt(0, mix(QColor(56, 130, 70), sky, haze));
    needles.setColorAt(1, mix(QColor(18, 72, 44), sky, haze));
    p.setBrush(needles);
    for (int tier = 0; tier < 3; ++tier) {
        const double bottom = foot.y() - (24 + tier * 42) * s;
        const double half = (44 - tier * 10) * s;
        const double top = bottom - (70 - tier * 8) * s;
        p.drawPolygon(
            QPolygonF({{foot.x() - half, bottom}, {foot.x(), top}, {foot.x() + half, bottom}}));
    }
}

// Splits the width into `count` equal slots with one tree per slot, placed between 15% and 85%
// across its slot. Example: width 1280 and count 6 give 213.3 px slots, so tree 0 lands at x
// 32..181. Each tree uses four draws, and trees are drawn left to right, so later ones overlap
// earlier ones.
void plantTrees(QPainter& p, Dice& dice, const Ridge& ridge, int width, double scale, double haze,
                const QColor& sky, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = (i + dice.real(0.15, 0.85)) * width / count;
        // The foot is pushed 6..26 scaled pixels below the ridge line, so the trunk stands inside
        // the hill rather than on its edge.
        const double y = ridge.at(x) + dice.real(6, 26) * scale;
        const double s = scale * dice.real(0.8, 1.15);
        if (dice.chance(0.35)) {
            drawConifer(p, QPointF(x, y), s, haze, sky);
        } else {
            drawBroadleaf(p, QPointF(x, y), s, haze, sky);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Night flight

void drawBuildings(QPainter& p, Dice& dice, int width, int height, int minHeight, int maxHeight,
                   const QColor& wall, const QColor& window, double litChance, bool nearRow) {
    // Starts 6 px left of the canvas so the first block runs off the left border. The last block
    // may extend past `width`; the image clips it.
    for (int x = -6; x < width;) {
        const int w = nearRow ? dice.integer(22, 44) : dice.integer(16, 32);
        const int h = dice.integer(minHeight, maxHeight);
        const QRectF block(x, height - h, w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(wall);
        p.drawRect(block);

        // With && the dice is only rolled for the near row. The far row therefore uses fewer draws
        // per building than the near row.
        if (nearRow && dice.chance(0.3)) {  // stepped roof
            p.drawRect(QRectF(x + w * 0.25, height - h - 8, w * 0.5, 8));
        }
        if (nearRow && dice.chance(0.25)) {  // mast with a warning light
            const double mx = x + w / 2.0;
            // The mast is stroked in the wall colour, so it reads as part of the building with
            // only the red light standing out.
            p.setPen(QPen(wall, 1.5));
            p.drawLine(QPointF(mx, height - h), QPointF(mx, height - h - 18));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 70, 60));
            p.drawEllipse(QPointF(mx, height - h - 18), 1.6, 1.6);
        }

        // Cell sizes are the spacing of the window grid, and win sizes the lit rectangle inside
        // each cell. The near row gets larger windows than the far row.
        const int cellW = nearRow ? 6 : 5;
        const int cellH = nearRow ? 7 : 6;
        const int winW = nearRow ? 3 : 2;
        const int winH = nearRow ? 4 : 3;
        // Rows start 5 px below the roof and stop once a window's bottom would come within 2 px of
        // the ground. Example: a near block with h = 26 gets rows at height-21, -14 and -7.
        for (int wy = height - h + 5; wy + winH < height - 2; wy += cellH) {
            // Columns keep a 3 px margin on both sides. Example: a 22 px near block fits windows
            // at x+3, x+9 and x+15.
            for (int wx = x + 3; wx + winW <= x + w - 3; wx += cellW) {
                if (dice.chance(litChance)) {
                    // Each lit window is tinted up to halfway toward warm white, so windows vary
                    // in brightness.
                    p.setBrush(mix(window, QColor(255, 255, 230), dice.real(0, 0.5)));
                    p.drawRect(QRectF(wx, wy, winW, winH));
                }
            }
        }
        // Near buildings leave 0..3 px gaps between them; far buildings sit edge to edge.
        x += w + (nearRow ? dice.integer(0, 3) : 0);
    }
}

// Draws a thick stroke with a dark rim, the way the rest of the figure is outlined.
void limb(QPainter& p, QPointF from, QPointF to, double thickness, const QColor& colour) {
    // A stroke 2 px wider in the rim colour goes down first, so the coloured stroke on top shows a
    // 1 px rim on each side. Round caps make joined limbs meet smoothly.
    const QColor rim(26, 18, 38);
    p.setPen(QPen(rim, thickness + 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

// A boot whose cuff is centred on `cuff`, pointing its toe back along -x as a flyer's would.
void boot(QPainter& p, QPointF cuff, double half, const QColor& colour) {
    // `half` is half the boot's height. The outline runs from 2 px ahead of the cuff to a toe at
    // 29 px behind it, with curves for the heel and sole.
    const double cx = cuff.x();
    const double cy = cuff.y();
    QPainterPath shape;
    shape.moveTo(cx + 2, cy - half);
    shape.lineTo(cx - 12, cy - half);
    shape.cubicTo(cx - 20, cy - half, cx - 26, cy - 1, cx - 29, cy + 1.5);
    shape.cubicTo(cx - 22, cy + half, cx - 14, cy + half, cx - 8, cy + half);
    shape.lineTo(cx + 2, cy + half);
    shape.closeSubpath();
    p.setPen(QPen(QColor(26, 18, 38), 1.2));
    p.setBrush(colour);
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.lighter(125));
    // A lighter band 3 px wide across the cuff, inset 0.8 px from top and bottom so it stays
    // inside the outline.
    p.drawRect(QRectF(cx - 2, cy - half + 0.8, 3, 2 * half - 1.6));
}

// Our hero: an orange flying suit, teal cape, boots and gloves, a gold star on a teal disc, and a
// teal eye mask. Drawn lying along +x with the head forward; the caller positions and tilts it.
void drawHero(QPainter& p) {
    // Parts are painted back to front: streaks, cape, far leg, torso, near leg, belt, emblem, arm,
    // then head. Each later part covers the ones before it. Coordinates are local units with the
    // head toward +x.
    const QColor rim(26, 18, 38);
    const QPen rimPen(rim, 1.2);
    const QColor teal(22, 160, 150);
    const QColor tealDark(10, 104, 104);
    const QColor orange(246, 134, 38);
    const QColor orangeDark(206, 98, 24);

    // Wind streaks behind the hero.
    p.setPen(QPen(QColor(170, 210, 255, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-150, -30), QPointF(-104, -30));
    p.drawLine(QPointF(-140, -14), QPointF(-100, -14));
    p.drawLine(QPointF(-160, 2), QPointF(-96, 2));
    p.drawLine(QPointF(-132, 16), QPointF(-92, 16));

    // Cape streaming back from the shoulders with a rippled trailing edge.
    QPainterPath cape;
    cape.moveTo(22, -10);
    cape.cubicTo(-8, -24, -52, -34, -98, -30);
    cape.cubicTo(-90, -22, -102, -12, -94, -4);
    cape.cubicTo(-86, 4, -98, 10, -88, 16);
    cape.cubicTo(-62, 10, -30, 8, 12, 4);
    cape.closeSubpath();
    QLinearGradient capeFill(20, 0, -98, 0);
    capeFill.setColorAt(0, teal);
    capeFill.setColorAt(1, tealDark);
    p.setPen(rimPen);
    p.setBrush(capeFill);
    p.drawPath(cape);
    p.setPen(QPen(QColor(8, 78, 80), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath folds;
    folds.moveTo(-20, -16);
    folds.cubicTo(-40, -18, -60, -14, -84, -16);
    folds.moveTo(-30, 0);
    folds.cubicTo(-50, -2, -66, 2, -86, 4);
    p.drawPath(folds);

    // Far leg first so the near one overlaps it.
    limb(p, QPointF(-14, 4), QPointF(-58, 4), 10, orangeDark);
    boot(p, QPointF(-58, 4), 5, tealDark);

    QPainterPath torso;
    torso.addRoundedRect(QRectF(-24, -12, 50, 22), 10, 10);
    QLinearGradient torsoFill(0, -12, 0, 10);
    torsoFill.setColorAt(0, QColor(255, 172, 84));
    torsoFill.setColorAt(1, orangeDark);
    p.setPen(rimPen);
    p.setBrush(torsoFill);
    p.drawPath(torso);

    limb(p, QPointF(-16, -4), QPointF(-62, -9), 11, orange);
    boot(p, QPointF(-62, -9), 5.5, teal);

    // Belt with a small buckle.
    p.save();
    // Clipping to the torso makes the belt stripe follow the torso's rounded corners.
    p.setClipPath(torso);
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.drawRect(QRectF(-16, -12, 6, 22));
    p.setBrush(QColor(255, 212, 70));
    p.drawRect(QRectF(-15, -3, 4, 4));
    p.restore();

    // Chest emblem: gold star on a teal disc.
    p.setPen(rimPen);
    p.setBrush(teal);
    p.drawEllipse(QPointF(6, -1), 8.5, 8.5);
    p.setBrush(QColor(255, 214, 64));
    p.setPen(QPen(QColor(150, 96, 10), 0.8));
    p.drawPath(starPath(QPointF(6, -1.5), 6.5, 2.7));

    // Leading arm reaching forward, gloved fist first.
    limb(p, QPointF(18, -7), QPointF(56, -14), 8, orange);
    // A short teal segment at the end of the arm forms the glove's cuff before the fist ellipse.
    limb(p, QPointF(56, -14), QPointF(63, -15), 8, teal);
    p.setPen(rimPen);
    p.setBrush(teal);
    p.drawEllipse(QPointF(66, -15), 5.5, 5.0);

    // Head: skin, swept-back hair, eye mask.
    const QPointF headCentre(34, -6);
    QPainterPath head;
    head.addEllipse(headCentre, 9.5, 9.5);
    p.setPen(rimPen);
    p.setBrush(QColor(241, 196, 150));
    p.drawPath(head);

    const QColor hair(56, 34, 22);
    QPainterPath tuft;
    tuft.moveTo(headCentre + QPointF(-2, -9));
    tuft.cubicTo(headCentre + QPointF(-12, -12), headCentre + QPointF(-18, -8),
                 headCentre + QPointF(-22, -10));
    tuft.cubicTo(headCentre + QPointF(-16, -4), headCentre + QPointF(-12, -1),
                 headCentre + QPointF(-8, 2));
    tuft.closeSubpath();
    p.setBrush(hair);
    p.drawPath(tuft);
    p.save();
    // Clipped to the head, so the hair cap and mask cannot spill past it. The cap ellipse below
    // still uses the hair brush set above.
    p.setClipPath(head);
    p.setPen(Qt::NoPen);
    p.drawEllipse(headCentre + QPointF(-5, -6), 10, 7);
    p.setBrush(teal);
    p.drawRect(QRectF(headCentre.x() - 1, headCentre.y() - 4, 12, 4.5));
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(headCentre + QPointF(5.5, -1.8), 1.6, 1.1);
    // The head outline is stroked again last, so the rim sits over the clipped edges of the hair
    // and mask.
    p.setPen(rimPen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);
}

}  // namespace

QImage paintArrowKeys() {
    // Each 30x28 cap sits 2 px from the edge. Up is centred at x 50 on the top row, and Left and
    // Right sit below with a 4 px gap between them.
    QImage image = blankCanvas(100, 62, QColor(0xdc, 0xdc, 0xdc));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawKeyCap(p, QRectF(35, 2, 30, 28), 0);     // Up
    drawKeyCap(p, QRectF(18, 32, 30, 28), -90);  // Left
    drawKeyCap(p, QRectF(52, 32, 30, 28), 90);   // Right
    return image;
}

QImage paintGreenHills() {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 1024;
    QImage image = blankCanvas(kWidth, kHeight, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed, so the trees, grass and flowers come out the same on every run and machine.
    Dice dice(0x6A11E5);

    const QColor horizon(214, 236, 244);
    // The gradient ends at y 640. Below that, the default pad spread keeps the horizon colour; the
    // hills cover it anyway.
    QLinearGradient sky(0, 0, 0, 640);
    sky.setColorAt(0, QColor(46, 124, 208));
    sky.setColorAt(0.55, QColor(124, 186, 234));
    sky.setColorAt(1, horizon);
    p.fillRect(image.rect(), sky);

    const QPointF sun(1030, 190);
    QRadialGradient glow(sun, 320);
    glow.setColorAt(0, QColor(255, 250, 214, 210));
    glow.setColorAt(0.3, QColor(255, 244, 200, 80));
    glow.setColorAt(1, QColor(255, 244, 200, 0));
    // This fills the whole image, but alpha reaches 0 at 320 px from the sun, so only a halo
    // around it shows.
    p.fillRect(image.rect(), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 249, 220));
    p.drawEllipse(sun, 64, 64);

    drawCloud(p, QPointF(250, 170), 1.0);
    drawCloud(p, QPointF(650, 96), 0.7);
    drawCloud(p, QPointF(830, 330), 0.55);
    drawCloud(p, QPointF(110, 400), 0.45);

    // Bases increase down the picture, so each later band sits lower and is painted over the one
    // behind it.
    const Ridge far{560, {{{38, 900, 0.4}, {16, 330, 1.9}, {6, 120, 0.2}}}};
    const Ridge middle{650, {{{52, 1100, 2.2}, {20, 410, 0.7}, {6, 150, 2.9}}}};
    const Ridge near{770, {{{58, 1300, 4.0}, {22, 520, 1.3}, {5, 170, 0.5}}}};
    const Ridge front{915, {{{30, 1500, 0.9}, {14, 600, 3.1}, {4, 190, 1.7}}}};

    drawHill(p, far, kWidth, kHeight, QColor(146, 196, 170), QColor(108, 168, 120));
    // Trees follow each hill so the next hill hides their lower parts. Farther layers get smaller
    // trees, more haze toward the horizon colour and more of them.
    plantTrees(p, dice, far, kWidth, 0.22, 0.45, horizon, 26);
    drawHill(p, middle, kWidth, kHeight, QColor(122, 190, 84), QColor(74, 148, 52));
    plantTrees(p, dice, middle, kWidth, 0.42, 0.25, horizon, 12);
    drawHill(p, near, kWidth, kHeight, QColor(92, 168, 60), QColor(48, 118, 36));
    plantTrees(p, dice, near, kWidth, 0.75, 0.08, horizon, 6);

    // A sandy footpath winding up from the bottom edge towards the near hills.
    QPainterPath footpath;
    footpath.moveTo(540, kHeight);
    footpath.cubicTo(600, 930, 820, 900, 760, 840);
    // The path's tip ends 14 px below the near ridge at x 840, so it seems to vanish into that
    // hill.
    footpath.cubicTo(730, 810, 790, 790, 840, near.at(840) + 14);
    footpath.cubicTo(806, 800, 770, 818, 790, 850);
    footpath.cubicTo(850, 930, 700, 960, 760, kHeight);
    footpath.closeSubpath();
    QLinearGradient sand(0, 780, 0, kHeight);
    sand.setColorAt(0, QColor(214, 204, 150));
    sand.setColorAt(1, QColor(196, 170, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(sand);
    p.drawPath(footpath);

    // The front hill covers the footpath's lower part, so the code below paints the path again.
    drawHill(p, front, kWidth, kHeight, QColor(70, 150, 48), QColor(34, 96, 28));
    // Re-draw the part of the path that crosses the front meadow so it stays on top of it.
    p.save();
    // This uses the same outline drawHill builds for the front ridge, as a clip path.
    QPainterPath meadow;
    meadow.moveTo(0, kHeight);
    for (int x = 0; x <= kWidth; x += 4) {
        meadow.lineTo(x, front.at(x));
    }
    meadow.lineTo(kWidth, kHeight);
    meadow.closeSubpath();
    p.setClipPath(meadow);
    p.setBrush(sand);
    p.drawPath(footpath);
    p.restore();

    // Grass tufts and flowers give the foreground some texture.
    for (int i = 0; i < 260; ++i) {
        const double x = dice.real(0, kWidth);
        const double y = dice.real(front.at(x) + 12, kHeight);
        if (footpath.contains(QPointF(x, y))) {
            continue;
        }
        const double lean = dice.real(-4, 4);
        p.setPen(QPen(QColor(28, 84, 24), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x - 5 + lean, y - 12));
        p.drawLine(QPointF(x, y), QPointF(x + lean, y - 16));
        p.drawLine(QPointF(x, y), QPointF(x + 5 + lean, y - 11));
    }
    const std::array<QColor, 3> petals = {QColor(255, 226, 70), QColor(255, 255, 255),
                                          QColor(240, 130, 170)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 120; ++i) {
        const double x = dice.real(0, kWidth);
        const double y = dice.real(front.at(x) + 16, kHeight - 4);
        if (footpath.contains(QPointF(x, y))) {
            continue;
        }
        p.setBrush(petals[dice.integer(0, 2)]);
        p.drawEllipse(QPointF(x, y), 3.5, 3.0);
        p.setBrush(QColor(240, 170, 40));
        p.drawEllipse(QPointF(x, y), 1.2, 1.2);
    }

    // Fixed foreground trees with no haze, drawn last so they sit on top of the grass and flowers.
    drawConifer(p, QPointF(1196, front.at(1196) + 40), 1.5, 0.0, horizon);
    drawBroadleaf(p, QPointF(170, front.at(170) + 60), 1.6, 0.0, horizon);
    drawBroadleaf(p, QPointF(990, front.at(990) + 80), 1.2, 0.0, horizon);
    return image;
}

QImage paintNightFlight() {
    constexpr int kWidth = 320;
    constexpr int kHeight = 228;
    QImage image = blankCanvas(kWidth, kHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A fixed seed, so the stars and windows repeat exactly from run to run.
    Dice dice(0x5CA4EF);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(4, 8, 32));
    sky.setColorAt(0.7, QColor(16, 34, 86));
    sky.setColorAt(1, QColor(36, 52, 112));
    p.fillRect(image.rect(), sky);

    p.setPen(Qt::NoPen);
    // Stars fill only the top 170 px; the buildings cover most of the rest. Blue is raised by 20,
    // capped at 255, for a cool tint.
    for (int i = 0; i < 110; ++i) {
        const QPointF at(dice.real(0, kWidth), dice.real(0, 170));
        const int brightness = dice.integer(140, 255);
        p.setBrush(QColor(brightness, brightness, std::min(255, brightness + 20)));
        p.drawEllipse(at, 0.6, 0.6);
        // i = 0, 14, ..., 98 gives 8 stars with cross-shaped glints.
        if (i % 14 == 0) {  // a few bright ones twinkle
            p.setPen(QPen(QColor(230, 236, 255, 170), 0.7));
            p.drawLine(at - QPointF(2.5, 0), at + QPointF(2.5, 0));
            p.drawLine(at - QPointF(0, 2.5), at + QPointF(0, 2.5));
            p.setPen(Qt::NoPen);
        }
    }

    const QPointF moon(266, 42);
    QRadialGradient moonGlow(moon, 60);
    moonGlow.setColorAt(0, QColor(250, 240, 200, 90));
    moonGlow.setColorAt(1, QColor(250, 240, 200, 0));
    p.setBrush(moonGlow);
    // The ellipse radius matches the gradient radius, so the glow fades fully to clear at its
    // edge.
    p.drawEllipse(moon, 60, 60);
    p.setBrush(QColor(246, 238, 206));
    p.drawEllipse(moon, 20, 20);
    p.setBrush(QColor(218, 208, 176));
    p.drawEllipse(moon + QPointF(-7, -5), 4.5, 4.5);
    p.drawEllipse(moon + QPointF(6, 6), 3.2, 3.2);
    p.drawEllipse(moon + QPointF(8, -8), 2.2, 2.2);
    p.drawEllipse(moon + QPointF(-4, 10), 2.0, 2.0);

    // The far row goes first: taller blocks, bluer walls, dimmer windows and fewer lit ones. The
    // shorter, darker near row is then painted over it.
    drawBuildings(p, dice, kWidth, kHeight, 60, 118, QColor(24, 36, 78), QColor(150, 140, 90), 0.12,
                  false);
    drawBuildings(p, dice, kWidth, kHeight, 26, 92, QColor(9, 14, 36), QColor(255, 212, 96), 0.32,
                  true);

    p.save();
    // Qt treats a negative angle as counter-clockwise on screen. The hero, who faces +x, therefore
    // climbs toward the upper right from (150, 80).
    p.translate(150, 80);
    p.rotate(-14);
    drawHero(p);
    p.restore();
    return image;
}

}  // namespace scenes
