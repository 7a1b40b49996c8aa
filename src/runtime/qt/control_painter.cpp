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
    const QString key = QString::fromLatin1(font.face) + QString::number(font.points) +
                        (font.bold ? QLatin1Char('b') : QLatin1Char('r'));
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        it = fonts_.insert(key, fontFor(font));
    }
    return *it;
}

void ControlPainter::paint(QPainter& painter, const Shape& shape) {
    if (!shape.Visible) {
        return;
    }
    const QRectF box = BoxOf(shape.Left, shape.Top, shape.Width, shape.Height);
    painter.setPen(QPen(ResolveColour(SystemColour::WindowText, palette_), 1.0));
    if (shape.FillStyle == FillStyles::Solid) {
        painter.setBrush(ResolveColour(shape.FillColor, palette_));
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
        painter.setPen(QPen(ResolveColour(SystemColour::WindowText, palette_), 1.0));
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
    painter.setFont(cachedFont(label.LabelFont));
    painter.setPen(ResolveColour(label.ForeColor, palette_));
    painter.save();
    painter.setClipRect(box);
    painter.drawText(textBox, flags, QString::fromStdString(label.Caption));
    painter.restore();
}

void ControlPainter::paint(QPainter& painter, const Picture& picture) {
    if (!picture.Visible) {
        return;
    }
    const QString resource = QString::fromLatin1(picture.Resource);
    ScaledPicture& cached = pictures_[resource];
    if (cached.source.isNull()) {
        cached.source = QPixmap(resource);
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
