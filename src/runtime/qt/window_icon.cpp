// SPDX-License-Identifier: MIT
#include "runtime/qt/window_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {

// Holds only the file pattern and two size lists, never pixels, so clone() copies these three
// lists and each pixmap() call reads one file afresh.
class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(QString pattern, QList<int> files, QList<int> offered)
        : pattern_(std::move(pattern)), files_(std::move(files)), offered_(std::move(offered)) {
        // lower_bound in pixmap() needs the sizes ascending, and callers may pass them in any
        // order.
        std::sort(files_.begin(), files_.end());
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files_.isEmpty() || size.isEmpty()) {
            return {};
        }
        // For a 32x16 request with files {16, 48, 256}, wanted is 32 and lower_bound finds 48; a
        // request of 300 finds none and falls back to 256, the largest, scaled up.
        const int wanted = std::max(size.width(), size.height());
        const auto file = std::lower_bound(files_.cbegin(), files_.cend(), wanted);
        const int drawn = file == files_.cend() ? files_.back() : *file;
        // Read as an image: a pixmap loaded by name would stay in Qt's pixmap cache.
        QImage image(pattern_.arg(drawn));
        // KeepAspectRatio can leave a non-square request with one side short; a file that failed
        // to load stays null and yields a null pixmap.
        if (!image.isNull() && image.size() != size) {
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // Reports offered_, not files_, so the window system asks only for these sizes.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : offered_) {
            sizes.append(QSize(size, size));
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("krellix-lazy-file"); }

private:
    QString pattern_;
    QList<int> files_;
    QList<int> offered_;
};

}  // namespace

QIcon LazyWindowIcon(const QString& pattern, const QList<int>& files, const QList<int>& offered) {
    return QIcon(new LazyIconEngine(pattern, files, offered));
}
