// SPDX-License-Identifier: MIT
#include "runtime/qt/control_painter.h"

#include <QPainter>
#include <QPainterPath>

#include "runtime/look.h"
#include "runtime/qt/system_colours.h"

namespace {
QRectF BoxOf(float left, float top, float width, float height) {
    return QRectF(left, top, width, height);
}

// Each side moves in by kOutlineInset, so width and height each shrink by twice that.
QRectF OutlineRect(const QRectF& box) {
    constexpr qreal in = Look::kOutlineInset;
    return box.adjusted(in, in, -in, -in);
}
}  // namespace

// The face's families form Qt's list of preferences, in order. The size is set in pixels, not
// points, so it does not follow the screen's dpi.
QFont ControlPainter::fontFor(const Font& font) {
    const Look::Face face = Look::FaceOf(font);
    QFont qfont;
    QStringList families;
    for (const char* family : face.families) {
        families.append(QString::fromLatin1(family));
    }
    qfont.setFamilies(families);
    qfont.setStyleHint(std::string_view(face.generic) == "serif" ? QFont::Serif : QFont::SansSerif);
    qfont.setPixelSize(face.pixels);
    qfont.setBold(face.bold);
    return qfont;
}

QFont ControlPainter::captionFont(const Font& font) {
    QFont qfont = fontFor(font);
    // Every caption is plain ASCII, which the face itself has: no fallback faces are looked up.
    qfont.setStyleStrategy(QFont::NoFontMerging);
    return qfont;
}

// A linear search by Font equality. The reference it returns stays good only until a new font is
// added, since push_back may move the vector's elements.
const QFont& ControlPainter::cachedFont(const Font& font) {
    for (const CachedFont& cached : fonts_) {
        if (cached.font == font) {
            return cached.qfont;
        }
    }
    fonts_.push_back({font, captionFont(font)});
    return fonts_.back().qfont;
}

ControlPainter::ControlPainter() : outlinePen_(ResolveColour(Look::kOutlineColour), 1.0) {}

// Keyed by the resolved RGBA, so Colour values that resolve alike share one pen. The reference is
// meant for immediate use, such as handing it to setPen.
const QPen& ControlPainter::penFor(Colour colour) {
    const QColor resolved = ResolveColour(colour);
    auto it = pens_.find(resolved.rgba());
    if (it == pens_.end()) {
        it = pens_.insert(resolved.rgba(), QPen(resolved));
    }
    return *it;
}

const QBrush& ControlPainter::brushFor(Colour colour) {
    const QColor resolved = ResolveColour(colour);
    auto it = brushes_.find(resolved.rgba());
    if (it == brushes_.end()) {
        it = brushes_.insert(resolved.rgba(), QBrush(resolved));
    }
    return *it;
}

// Captions change a few times a game; a caption is laid out again only when it or its box does.
const QStaticText& ControlPainter::captionText(const Label& label, const QFont& font, qreal width,
                                               int flags) {
    // One entry per Label object, keyed by its address. A new entry has width -1, so its first
    // lookup misses for any real width.
    CaptionText& cached = captions_[&label];
    const Font& f = label.LabelFont;
    if (cached.caption == label.Caption && cached.width == width && cached.flags == flags &&
        cached.font == f) {
        return cached.text;
    }
    cached.caption = label.Caption;
    cached.font = f;
    cached.width = width;
    cached.flags = flags;
    cached.text = QStaticText(QString::fromStdString(label.Caption));
    cached.text.setTextFormat(Qt::PlainText);
    cached.text.setTextWidth(width);
    // Only the horizontal alignment bits go into the option. Top alignment comes from drawing at
    // the box's top left, and wrapping from setWrapMode. All the flags still take part in the
    // cache key.
    QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WordWrap);
    cached.text.setTextOption(option);
    // The text is laid out here with the given QFont. The key compares the game's Font instead, so
    // the QFont must be the one made from label.LabelFont.
    cached.text.prepare(QTransform(), font);
    return cached.text;
}

void ControlPainter::paint(QPainter& painter, const Shape& shape) {
    if (!shape.Visible) {
        return;
    }
    const QRectF box = BoxOf(shape.Left, shape.Top, shape.Width, shape.Height);
    painter.setPen(outlinePen_);
    // The outline is always drawn; the inside is filled only for a solid fill style.
    if (shape.FillStyle == FillStyles::Solid) {
        painter.setBrush(brushFor(shape.FillColor));
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    switch (shape.Kind) {
        case ShapeKind::Rectangle:
            painter.drawRect(OutlineRect(box));
            break;
        case ShapeKind::Circle: {
            // The circle takes the smaller side and is centred in the box: a 40 by 20 box gives a
            // 20 by 20 circle centred in it.
            const qreal diameter = std::min(box.width(), box.height());
            QRectF circle(0, 0, diameter, diameter);
            circle.moveCenter(box.center());
            // Smoothing is on only for curved outlines and is turned off afterwards, so rectangles
            // and later drawing keep hard pixel edges.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(OutlineRect(circle));
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
        case ShapeKind::RoundedRectangle: {
            const qreal radius = Look::CornerRadius(shape.Width, shape.Height);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawRoundedRect(OutlineRect(box), radius, radius);
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
    }
}

void ControlPainter::paint(QPainter& painter, const Label& label) {
    if (!label.Visible) {
        return;
    }
    const QRectF box = BoxOf(label.Left, label.Top, label.Width, label.Height);
    // Without Opaque, whatever was painted beneath shows through the label.
    if (label.Opaque) {
        painter.fillRect(box, ResolveColour(label.BackColor));
    }
    QRectF textBox = box;
    if (label.Bordered) {
        painter.setPen(outlinePen_);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(OutlineRect(box));
        textBox = box.adjusted(Look::kLabelInsetX, Look::kLabelInsetY, -Look::kLabelInsetX,
                               -Look::kLabelInsetY);
    }
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    switch (label.Align) {
        case Alignment::Left:
            flags |= Qt::AlignLeft;
            break;
        case Alignment::Right:
            flags |= Qt::AlignRight;
            break;
        case Alignment::Centre:
            flags |= Qt::AlignHCenter;
            break;
    }
    const QFont& font = cachedFont(label.LabelFont);
    painter.setFont(font);
    painter.setPen(penFor(label.ForeColor));
    // The clip keeps overflowing text off its neighbours. If a clip was already set, save and
    // restore bring it back; otherwise clipping is simply switched off afterwards, which returns
    // the painter to its earlier state.
    if (painter.hasClipping()) {
        painter.save();
        painter.setClipRect(box);
        painter.drawStaticText(textBox.topLeft(), captionText(label, font, textBox.width(), flags));
        painter.restore();
        return;
    }
    painter.setClipRect(box);
    painter.drawStaticText(textBox.topLeft(), captionText(label, font, textBox.width(), flags));
    painter.setClipping(false);
}

void ControlPainter::paint(QPainter& painter, const Picture& picture) {
    if (!picture.Visible) {
        return;
    }
    // One entry per picture Id. The source is loaded from the ":/pictures/" resource path on its
    // first paint, and loading is tried again on later paints while the pixmap is still null.
    ScaledPicture& cached = pictures_[picture.Id];
    if (cached.source.isNull()) {
        cached.source = QPixmap(QStringLiteral(":/pictures/") + QLatin1String(picture.Id->file));
    }
    const QRectF box = BoxOf(picture.Left, picture.Top, picture.Width, picture.Height);
    // Scaled to the device pixels it covers, whether a high-density screen or a scaled form asks
    // for more of them.
    const qreal ratio = painter.device()->devicePixelRatioF() * painter.worldTransform().m11();
    const QSize deviceSize = (box.size() * ratio).toSize();
    // Rescaled only when the device size changes. The device pixel ratio set on the result makes
    // drawPixmap cover the box in logical units.
    if (cached.scaled.size() != deviceSize) {
        cached.scaled =
            cached.source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cached.scaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(box.topLeft(), cached.scaled);
}
