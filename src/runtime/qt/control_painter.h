// SPDX-License-Identifier: MIT
#pragma once

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPen>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <string>
#include <vector>

#include "runtime/controls.h"

class QPainter;

// Draws the window's controls in logical pixels, so they stay crisp at any device pixel ratio.
// Pictures are decoded when first shown and kept scaled to the size they are drawn at. Everything
// a frame needs beyond the controls' state (captions as text, fonts, pens, brushes) is made once
// and reused, so a frame costs no allocation of ours and no text layout. The faces, colours and
// geometry are the ones every host draws with (runtime/look.h).
class ControlPainter {
public:
    ControlPainter();

    void paint(QPainter& painter, const Shape& shape);
    void paint(QPainter& painter, const Label& label);
    void paint(QPainter& painter, const Picture& picture);

    // The face drawn for one of the game's font names, at its point size on a 96-dpi layout.
    static QFont fontFor(const Font& font);
    // The same for the game's own captions, which never need a character from another face.
    static QFont captionFont(const Font& font);

private:
    struct ScaledPicture {
        QPixmap source;
        QPixmap scaled;
    };
    // A caption laid out once for the box, font and alignment it is drawn with.
    struct CaptionText {
        std::string caption;
        Font font{"", 0};
        qreal width = -1;
        int flags = 0;
        QStaticText text;
    };
    struct CachedFont {
        Font font;
        QFont qfont;
    };

    const QFont& cachedFont(const Font& font);
    const QStaticText& captionText(const Label& label, const QFont& font, qreal width, int flags);
    const QPen& penFor(Colour colour);
    const QBrush& brushFor(Colour colour);

    QPen outlinePen_;
    QHash<QRgb, QPen> pens_;
    QHash<QRgb, QBrush> brushes_;
    QHash<const Label*, CaptionText> captions_;
    QHash<PictureId, ScaledPicture> pictures_;
    std::vector<CachedFont> fonts_;
};
