// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

#include "desktop/desktop_game.h"
#include "runtime/qt/control_painter.h"
#include "runtime/qt/form_view.h"

// This program sees a machine without the Liberation faces: only the DejaVu ones are installed.
namespace {

// The only font directory the generated configuration lists; each test skips when it is absent.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Every Qt message text logged while Collect is installed; each test clears it first.
QStringList messages;

void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    messages << text;
}

struct Face {
    const char* name;
    Font font;
    const char* expected;
};

void PrintTo(const Face& f, std::ostream* os) {
    *os << f.name;
}

class FontFallback : public testing::TestWithParam<Face> {};

TEST_P(FontFallback, MissingFaceFallsBackToTheSameClassQuietly) {
    if (!QDir(QString::fromLatin1(kDejaVu)).exists()) {
        GTEST_SKIP() << kDejaVu << " is missing (Debian: fonts-dejavu-core)";
    }
    messages.clear();
    // Installed before the window is built and painted, so warnings from both are caught; the
    // previous handler comes back before the expectations run.
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    DesktopGame window;
    QImage image(KrellixVorn::kClientWidth, KrellixVorn::kClientHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        // Painting the whole form once has fonts resolved as the window would resolve them.
        window.formView()->paintForm(painter);
    }
    // QFontInfo reports the family actually matched; for example, a request for MS Serif should
    // match DejaVu Serif.
    const QString family = QFontInfo(ControlPainter::fontFor(GetParam().font)).family();
    qInstallMessageHandler(previous);

    EXPECT_EQ(family.toStdString(), GetParam().expected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faces, FontFallback,
                         testing::Values(Face{"WindowFont", {"MS Sans Serif", 8.25}, "DejaVu Sans"},
                                         Face{"TitleBold", {"Arial", 14.25, true}, "DejaVu Sans"},
                                         Face{"Credit", {"MS Serif", 8.25}, "DejaVu Serif"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    // A font configuration that knows the DejaVu faces only, set up before Qt reads any.
    QTemporaryDir dir;
    // Written before QApplication exists, since Qt reads the font configuration only once it
    // starts.
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        // The system's conf.d rules still apply, but only DejaVu is scanned; ignore_missing keeps
        // a machine without /etc/fonts/conf.d from failing, and the cache stays inside the
        // temporary directory.
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>%1</dir>\n"
                                  "  <cachedir>%2</cachedir>\n"
                                  "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                                  "</fontconfig>\n")
                       .arg(QString::fromLatin1(kDejaVu), dir.filePath(QStringLiteral("cache")))
                       .toUtf8());
        file.close();
        // Set only if the file was written; otherwise the system configuration stays in force.
        setenv("FONTCONFIG_FILE", config.toLocal8Bit().constData(), 1);
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
