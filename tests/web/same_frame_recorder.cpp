// SPDX-License-Identifier: MIT
// Plays one series of changes to the window's controls on both painters: the desktop's, which
// draws the client area whole after each change, and the page's, whose draw calls for each
// frame (only what changed, after the first) are written down for same_frame_test.mjs to replay
// on the page's own canvas in Chromium.
// Usage: same_frame_recorder FOLDER  (writes FOLDER/frames.json and FOLDER/<step>.png)
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <cstdio>
#include <exception>
#include <functional>

#include "desktop/desktop_game.h"
#include "runtime/look.h"
#include "runtime/qt/control_painter.h"
#include "runtime/qt/form_view.h"
#include "runtime/web/canvas_painter.h"

namespace {

// Writes each call down as [name, arguments...].
class RecordingCanvas final : public PageCanvas {
public:
    QJsonArray take() { return std::exchange(calls_, {}); }

    void begin(std::uint32_t background, int left, int top, int width, int height) override {
        add({"begin", double(background), left, top, width, height});
    }
    void end() override { add({"end"}); }
    void shape(int kind, float left, float top, float width, float height, int fill,
               std::uint32_t outline, float inset, float radius) override {
        add({"shape", kind, left, top, width, height, fill, double(outline), inset, radius});
    }
    void label(float left, float top, float width, float height, const char* text, const char* font,
               int align, std::uint32_t fore, int back, int border, float inset, float textLeft,
               float textTop, float textWidth) override {
        add({"label", left, top, width, height, QString::fromUtf8(text), QString::fromUtf8(font),
             align, double(fore), back, border, inset, textLeft, textTop, textWidth});
        if (*text != '\0') {
            texts_.append(QJsonArray{left, top, width, height});
        }
    }
    void picture(const char* name, float left, float top, float width, float height) override {
        add({"picture", QString::fromUtf8(name), left, top, width, height});
        pictures_.append(QJsonArray{left, top, width, height});
    }
    // The desktop's measure of a caption, which the page's must match.
    TextSize measure(const char* text, const char* font) override {
        const QFontMetrics metrics(ControlPainter::captionFont(kWindowFont));
        const TextSize size{static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8(text))),
                            metrics.ascent(), metrics.descent()};
        measured_.append(QJsonArray{QString::fromUtf8(text), QString::fromUtf8(font), size.width,
                                    size.ascent, size.descent});
        return size;
    }
    void frame(const Look::PixelBox& dark, const Look::PixelBox& light, const Look::PixelBox& blank,
               float textLeft, float baseline, const char* caption, const char* font,
               std::uint32_t darkColour, std::uint32_t lightColour, std::uint32_t background,
               std::uint32_t text) override {
        add({"frame", Box(dark), Box(light), Box(blank), textLeft, baseline,
             QString::fromUtf8(caption), QString::fromUtf8(font), double(darkColour),
             double(lightColour), double(background), double(text)});
    }

    QJsonArray pictures_;  // every box a picture was drawn in
    QJsonArray texts_;     // every label's box with a caption
    QJsonArray measured_;  // every text measured: [text, font, width, ascent, descent]

private:
    static QJsonArray Box(const Look::PixelBox& box) {
        return {box.left, box.top, box.width, box.height};
    }
    void add(std::initializer_list<QJsonValue> call) { calls_.append(QJsonArray(call)); }
    QJsonArray calls_;
};

struct Step {
    const char* name;
    std::function<void(KrellixVorn&)> apply;
};

// One kind of change a step, each on top of the ones before.
const Step kSteps[] = {
    {"first", [](KrellixVorn&) {}},
    {"shapes-moved",
     [](KrellixVorn& g) {
         g.shpBall.Left = 300;
         g.shpBall.Top = 150;
         g.shpBlocker.Left = 8;
     }},
    {"colours-changed",
     [](KrellixVorn& g) {
         g.shpBall.FillColor = RgbColour::Blue;
         g.shpBoundaries.FillColor = RgbColour::Black;
         g.lblStart.ForeColor = RgbColour::White;
         g.lblStart.BackColor = RgbColour::Black;
     }},
    {"captions-changed",
     [](KrellixVorn& g) {
         g.lblScore2.Caption = "12300";
         g.lblLevel2.Caption = "2";
         g.lblLives2.Caption = "4";
     }},
    {"labels-shown-and-hidden",
     [](KrellixVorn& g) {
         g.lblStart.Visible = false;
         g.lblBonus.Visible = true;
         g.lblBonus2.Visible = true;
         g.shpBlock(4).Visible = false;
     }},
    // A frame repaints the bounds of all that changed: a label's own look changes alone.
    {"label-aligned", [](KrellixVorn& g) { g.lblScore2.Align = Alignment::Right; }},
    {"label-border-gone", [](KrellixVorn& g) { g.lblLives2.Bordered = false; }},
    {"label-clear", [](KrellixVorn& g) { g.lblLevel2.Opaque = false; }},
    {"label-font",
     [](KrellixVorn& g) {
         g.lblBonus.LabelFont = Font{"Arial", 12};
     }},
    {"picture-shown",
     [](KrellixVorn& g) {
         g.shpBoundaries.FillStyle = FillStyles::Transparent;
         g.imgSuperman.Visible = true;
     }},
    {"picture-changed",
     [](KrellixVorn& g) {
         g.imgSuperman.Visible = false;
         g.imgGreen.Visible = true;
     }},
};

// The client area drawn whole, with the frame and the text box on it: what every frame must
// show, however little of it the page's painter drew anew.
QImage Whole(DesktopGame& window) {
    return window.formView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) try {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: same_frame_recorder FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    DesktopGame window;
    KrellixVorn& game = window.game();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([&] { return window.formView()->framesPainted() > 0; }, 10000)) {
        std::fprintf(stderr, "same_frame_recorder: the window shows no frame\n");
        return 1;
    }

    RecordingCanvas canvas;
    ChangeTracker changes(game);
    QJsonArray steps;
    bool first = true;
    for (const Step& step : kSteps) {
        step.apply(game);
        const long before = window.formView()->framesPainted();
        window.syncFromModel();
        if (!first &&
            !QTest::qWaitFor([&] { return window.formView()->framesPainted() > before; }, 10000)) {
            std::fprintf(stderr, "same_frame_recorder: no frame after %s\n", step.name);
            return 1;
        }
        changes.look();
        canvas.pictures_ = {};
        const Area all{0, 0, game.clientWidth(), game.clientHeight()};
        PaintForm(game, first ? all : changes.dirty(), canvas);
        changes.clear();
        // The pictures and texts the whole frame shows, for the comparison to know where they
        // lie.
        RecordingCanvas whole;
        PaintForm(game, all, whole);
        steps.append(QJsonObject{{"name", step.name},
                                 {"calls", canvas.take()},
                                 {"pictures", whole.pictures_},
                                 {"texts", whole.texts_}});
        const QString path = QStringLiteral("%1/%2.png").arg(folder, step.name);
        if (!Whole(window).save(path)) {
            std::fprintf(stderr, "same_frame_recorder: cannot write %s\n", qPrintable(path));
            return 1;
        }
        first = false;
    }

    QJsonArray fonts{QString::fromStdString(Look::CssFont(kWindowFont, false))};
    for (const HostWindow::Drawable& control : game.paintOrder()) {
        if (const auto* const* label = std::get_if<const Label*>(&control)) {
            const QString font = QString::fromStdString(Look::CssFont((*label)->LabelFont, false));
            if (!fonts.contains(font)) {
                fonts.append(font);
            }
        }
    }
    const TextBox& box = game.textBox();
    const QJsonObject layout{
        {"width", game.clientWidth()},
        {"height", game.clientHeight()},
        {"textBox", QJsonObject{{"left", box.Left},
                                {"top", box.Top},
                                {"width", box.Width},
                                {"height", box.Height},
                                {"font", QString::fromStdString(Look::CssFont(kWindowFont))}}},
        {"fonts", fonts},
        {"keptKeys", QJsonArray{}}};
    QFile out(folder + QStringLiteral("/frames.json"));
    const QJsonObject recorded{
        {"layout", layout}, {"steps", steps}, {"measured", canvas.measured_}};
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(recorded).toJson()) < 0) {
        std::fprintf(stderr, "same_frame_recorder: cannot write frames.json\n");
        return 1;
    }
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "same_frame_recorder: %s\n", e.what());
    return 1;
}
