// SPDX-License-Identifier: MIT
#include "runtime/qt/control_painter.h"

#include <QPainter>
#include <QPainterPath>

#include "runtime/qt/system_colours.h"

namespace {
QRectF BoxOf(float left, float top, float width, float height) {
    return QRectF(left, top, width, height);
}

// The one-pixel outline lies inside the control's box, its centre half a pixel in.
QRectF OutlineRect(const QRectF& box) {
    return box.adjusted(0.5, 0.5, -0.5, -0.5);
}
}  // namespace

QFont ControlPainter::fontFor(const Font& font) {
    const QString face = QString::fromLatin1(font.face);
    QFont qfont;
    if (face == QLatin1String("MS Serif")) {
        qfont.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        qfont.setStyleHint(QFont::Serif);
    } else {
        // Arial and the old MS Sans Serif both draw with a metric-compatible sans face.
        qfont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        qfont.setStyleHint(QFont::SansSerif);
    }
    // The layout is in pixels at 96 dots per inch: a point is 4/3 of a pixel.
    qfont.setPixelSize(qRound(font.points * 96.0 / 72.0));
    qfont.setBold(font.bold);
    return qfont;
}

const QFont& ControlPainter::cachedFont(const Font& font) {
    for (const CachedFont& cached : fonts_) {
        if (cached.points == font.points && cached.bold == font.bold && cached.face == font.face) {
            return cached.font;
        }
    }
    fonts_.push_back({font.face, font.points, font.bold, fontFor(font)});
    return fonts_.back().font;
}

void ControlPainter::setPalette(const QPalette& palette) {
    palette_ = palette;
    outlinePen_ = QPen(ResolveColour(SystemColour::WindowText, palette_), 1.0);
    pens_.clear();
    brushes_.clear();
}

const QPen& ControlPainter::penFor(Colour colour) {
    const QColor resolved = ResolveColour(colour, palette_);
    auto it = pens_.find(resolved.rgba());
    if (it == pens_.end()) {
        it = pens_.insert(resolved.rgba(), QPen(resolved));
    }
    return *it;
}

const QBrush& ControlPainter::brushFor(Colour colour) {
    const QColor resolved = ResolveColour(colour, palette_);
    auto it = brushes_.find(resolved.rgba());
    if (it == brushes_.end()) {
        it = brushes_.insert(resolved.rgba(), QBrush(resolved));
    }
    return *it;
}

// Captions change a few times a game; a caption is laid out again only when it or its box does.
const QStaticText& ControlPainter::captionText(const Label& label, const QFont& font, qreal width,
                                               int flags) {
    CaptionText& cached = captions_[&label];
    const Font& f = label.LabelFont;
    if (cached.caption == label.Caption && cached.width == width && cached.flags == flags &&
        cached.font.points == f.points && cached.font.bold == f.bold &&
        std::string_view(cached.font.face) == f.face) {
        return cached.text;
    }
    cached.caption = label.Caption;
    cached.font = f;
    cached.width = width;
    cached.flags = flags;
    cached.text = QStaticText(QString::fromStdString(label.Caption));
    cached.text.setTextFormat(Qt::PlainText);
    cached.text.setTextWidth(width);
    QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WordWrap);
    cached.text.setTextOption(option);
    cached.text.prepare(QTransform(), font);
    return cached.text;
}

void ControlPainter::paint(QPainter& painter, const Shape& shape) {
    if (!shape.Visible) {
        return;
    }
    const QRectF box = BoxOf(shape.Left, shape.Top, shape.Width, shape.Height);
    painter.setPen(outlinePen_);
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
            const qreal diameter = std::min(box.width(), box.height());
            QRectF circle(0, 0, diameter, diameter);
            circle.moveCenter(box.center());
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(OutlineRect(circle));
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
        case ShapeKind::RoundedRectangle: {
            const qreal radius = std::min(box.width(), box.height()) / 4.0;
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
    if (label.Opaque) {
        painter.fillRect(box, ResolveColour(label.BackColor, palette_));
    }
    QRectF textBox = box;
    if (label.Bordered) {
        painter.setPen(outlinePen_);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(OutlineRect(box));
        textBox = box.adjusted(2, 1, -2, -1);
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
    ScaledPicture& cached = pictures_[picture.Id];
    if (cached.source.isNull()) {
        cached.source = QPixmap(QStringLiteral(":/pictures/") + QLatin1String(picture.Id->file));
    }
    const QRectF box = BoxOf(picture.Left, picture.Top, picture.Width, picture.Height);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize deviceSize = (box.size() * ratio).toSize();
    if (cached.scaled.size() != deviceSize) {
        cached.scaled =
            cached.source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cached.scaled.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(box.topLeft(), cached.scaled);
}
