#pragma once

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include "runtime/controls.h"

class QPainter;

// Draws the window's controls in logical pixels, so they stay crisp at any device pixel ratio.
// Pictures are decoded when first shown and kept scaled to the size they are drawn at.
class ControlPainter {
public:
    void setPalette(const QPalette& palette) { palette_ = palette; }

    void paint(QPainter& painter, const Shape& shape);
    void paint(QPainter& painter, const Label& label);
    void paint(QPainter& painter, const Picture& picture);

    // The face drawn for one of the game's font names, at its point size on a 96-dpi layout.
    static QFont fontFor(const Font& font);

private:
    struct ScaledPicture {
        QPixmap source;
        QPixmap scaled;
    };

    const QFont& cachedFont(const Font& font);

    QPalette palette_;
    QHash<QString, ScaledPicture> pictures_;
    QHash<QString, QFont> fonts_;
};
