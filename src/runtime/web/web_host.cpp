// SPDX-License-Identifier: MIT
// What the page calls (each named krellix_*), and what the host tells the page after every event:
// the menus' marks, the text box, and whether a frame is due.
#include "runtime/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/accessible.h"
#include "runtime/look.h"
#include "runtime/virtual_keys.h"
#include "runtime/web/canvas_painter.h"
#include "runtime/web/key_codes.h"
#include "runtime/web/text_echo.h"
#include "runtime/web/web_runtime.h"

// clang-format off
// boxText is null while the page's text box already shows the game's text.
EM_JS(void, krellix_sync, (const char* menuMarks, int boxVisible, const char* boxText,
                           int frameDue), {
    Module.krellix.sync(UTF8ToString(menuMarks), boxVisible !== 0,
                        boxText ? UTF8ToString(boxText) : null, frameDue !== 0);
});
EM_JS(void, krellix_menu_item, (int id, int parent, const char* caption), {
    Module.krellix.menuItem(id, parent, UTF8ToString(caption));
});
EM_JS(void, krellix_layout, (int width, int height, float boxLeft, float boxTop, float boxWidth,
                             float boxHeight, const char* boxFont, const char* boxName,
                             const char* fonts, const char* keptKeys, int shiftMask,
                             int controlMask, int altMask, const char* field,
                             const char* labels), {
    const numbers = (line) => line.split(' ').map(Number);
    Module.krellix.layout({
        width, height,
        textBox: { left: boxLeft, top: boxTop, width: boxWidth, height: boxHeight,
                   font: UTF8ToString(boxFont), name: UTF8ToString(boxName) },
        fonts: UTF8ToString(fonts).split('\n'),
        keptKeys: UTF8ToString(keptKeys).split('\n'),
        shiftMasks: { kShiftMask: shiftMask, kControlMask: controlMask, kAltMask: altMask },
        field: numbers(UTF8ToString(field)),
        labels: UTF8ToString(labels).split('\n').map((line) => {
            const [left, top, width, height, pixels, bordered] = numbers(line.split('|')[0]);
            return { left, top, width, height, pixels, bordered: bordered === 1,
                     font: line.slice(line.indexOf('|') + 1) };
        }),
    });
});
EM_JS(void, krellix_labels, (const char* labels), {
    Module.krellix.labels(UTF8ToString(labels));
});

EM_JS(void, krellix_canvas_begin, (std::uint32_t background, int left, int top, int width,
                                   int height), {
    Module.krellix.canvas.begin(background, left, top, width, height);
});
EM_JS(void, krellix_canvas_end, (), { Module.krellix.canvas.end(); });
EM_JS(void, krellix_canvas_shape, (int kind, float left, float top, float width, float height,
                                   int fill, std::uint32_t outline, float inset, float radius), {
    Module.krellix.canvas.shape(kind, left, top, width, height, fill, outline, inset, radius);
});
EM_JS(void, krellix_canvas_label, (float left, float top, float width, float height,
                                   const char* text, const char* font, int align,
                                   std::uint32_t fore, int back, int border, float inset,
                                   float textLeft, float textTop, float textWidth), {
    Module.krellix.canvas.label(left, top, width, height, UTF8ToString(text), UTF8ToString(font),
                                align, fore, back, border, inset, textLeft, textTop, textWidth);
});
EM_JS(void, krellix_canvas_picture, (const char* name, float left, float top, float width,
                                     float height), {
    Module.krellix.canvas.picture(UTF8ToString(name), left, top, width, height);
});
EM_JS(void, krellix_canvas_measure, (const char* text, const char* font, float* size), {
    const [width, ascent, descent] = Module.krellix.canvas.measure(UTF8ToString(text),
                                                                   UTF8ToString(font));
    HEAPF32.set([width, ascent, descent], size >> 2);
});
EM_JS(void, krellix_canvas_frame, (const float* boxes, float textLeft, float baseline,
                                   const char* caption, const char* font, std::uint32_t dark,
                                   std::uint32_t light, std::uint32_t background,
                                   std::uint32_t text), {
    const box = (i) => Array.from(HEAPF32.subarray((boxes >> 2) + 4 * i, (boxes >> 2) + 4 * i + 4));
    Module.krellix.canvas.frame(box(0), box(1), box(2), textLeft, baseline, UTF8ToString(caption),
                                UTF8ToString(font), dark, light, background, text);
});
EM_JS(void, krellix_read, (const char* texts, const char* announced), {
    Module.krellix.read(UTF8ToString(texts), UTF8ToString(announced));
});
// The record's lines go to the page as they are written, and a saved game's last lines when the
// player saves it, as bytes: the page keeps them outside the game's fixed heap, exactly as
// written.
EM_JS(void, krellix_record_line, (const char* line, int size), {
    Module.krellix.recordLine(HEAPU8.subarray(line, line + size));
});
EM_JS(void, krellix_offer_record, (const char* ending, int size), {
    Module.krellix.offerRecord(HEAPU8.slice(ending, ending + size));
});
// clang-format on

namespace {

// The page's canvas (canvas.js, Module.krellix.canvas).
class JsCanvas final : public PageCanvas {
public:
    void begin(std::uint32_t background, int left, int top, int width, int height) override {
        krellix_canvas_begin(background, left, top, width, height);
    }
    void end() override { krellix_canvas_end(); }
    void shape(int kind, float left, float top, float width, float height, int fill,
               std::uint32_t outline, float inset, float radius) override {
        krellix_canvas_shape(kind, left, top, width, height, fill, outline, inset, radius);
    }
    void label(float left, float top, float width, float height, const char* text, const char* font,
               int align, std::uint32_t fore, int back, int border, float inset, float textLeft,
               float textTop, float textWidth) override {
        krellix_canvas_label(left, top, width, height, text, font, align, fore, back, border, inset,
                             textLeft, textTop, textWidth);
    }
    void picture(const char* name, float left, float top, float width, float height) override {
        krellix_canvas_picture(name, left, top, width, height);
    }
    TextSize measure(const char* text, const char* font) override {
        std::array<float, 3> size{};
        krellix_canvas_measure(text, font, size.data());
        return {size[0], static_cast<int>(size[1]), static_cast<int>(size[2])};
    }
    void frame(const Look::PixelBox& dark, const Look::PixelBox& light, const Look::PixelBox& blank,
               float textLeft, float baseline, const char* caption, const char* font,
               std::uint32_t darkColour, std::uint32_t lightColour, std::uint32_t background,
               std::uint32_t text) override {
        const std::array<float, 12> boxes{dark.left,  dark.top,  dark.width,  dark.height,
                                          light.left, light.top, light.width, light.height,
                                          blank.left, blank.top, blank.width, blank.height};
        krellix_canvas_frame(boxes.data(), textLeft, baseline, caption, font, darkColour,
                             lightColour, background, text);
    }
};

struct Page {
    WebRuntime runtime;
    std::unique_ptr<HostWindow> game;
    std::vector<MenuItem*> menuItems;  // every item, parents before their items
    std::optional<ChangeTracker> changes;
    std::string menuMarks;
    JsCanvas canvas;
    Announcer announcer;
    std::string texts;
    std::optional<TextEcho> boxEcho;
    std::string labels;  // what the page was last told of the labels (PanelLabels)
    std::string edit;    // the page writes an edit's text here, on the heap
    std::optional<Recorder> recorder;
};

MakeHostWindow& Maker() {
    static MakeHostWindow maker;
    return maker;
}

Recorder::StateLine& StateOfGame() {
    static Recorder::StateLine stateLine;
    return stateLine;
}

Page* page = nullptr;

// Numbers every item, parents before their items, and tells the page of each.
void ListMenu(MenuItem& item, int parent, std::vector<MenuItem*>& out) {
    const int id = static_cast<int>(out.size());
    out.push_back(&item);
    krellix_menu_item(id, parent, item.Caption.c_str());
    for (MenuItem* child : item.Items) {
        ListMenu(*child, id, out);
    }
}

// One letter per item: c checked, e enabled, b both, - neither.
std::string MenuMarks(const std::vector<MenuItem*>& items) {
    std::string marks;
    for (const MenuItem* item : items) {
        marks += item->Checked ? (item->Enabled ? 'b' : 'c') : (item->Enabled ? 'e' : '-');
    }
    return marks;
}

// Where the game's shapes lie at start, "left top width height": the playfield, which a page too
// narrow for the whole window can show apart from the panel beside it.
std::string FieldOf(const HostWindow& game) {
    float left = static_cast<float>(game.clientWidth());
    float top = static_cast<float>(game.clientHeight());
    float right = 0;
    float bottom = 0;
    for (const HostWindow::Drawable& control : game.paintOrder()) {
        if (const auto* const* shape = std::get_if<const Shape*>(&control)) {
            left = std::min(left, (*shape)->Left);
            top = std::min(top, (*shape)->Top);
            right = std::max(right, (*shape)->Left + (*shape)->Width);
            bottom = std::max(bottom, (*shape)->Top + (*shape)->Height);
        }
    }
    if (right <= left || bottom <= top) {
        return "0 0 " + std::to_string(game.clientWidth()) + " " +
               std::to_string(game.clientHeight());
    }
    const auto number = [](float value) { return std::to_string(std::lround(value)); };
    return number(left) + " " + number(top) + " " + number(right - left) + " " +
           number(bottom - top);
}

// Every label in paint order, one a line: "left top width height pixels bordered|css font". The
// page arranges them anew where the window does not fit (krellix_labels tells it what they say).
std::string LabelPlaces(const HostWindow& game) {
    std::string lines;
    for (const HostWindow::Drawable& control : game.paintOrder()) {
        if (const auto* const* found = std::get_if<const Label*>(&control)) {
            const Label& label = **found;
            const auto number = [](float value) { return std::to_string(std::lround(value)); };
            lines += (lines.empty() ? "" : "\n") + number(label.Left) + " " + number(label.Top) +
                     " " + number(label.Width) + " " + number(label.Height) + " " +
                     std::to_string(Look::FaceOf(label.LabelFont).pixels) + " " +
                     (label.Bordered ? "1" : "0") + "|" + Look::CssFont(label.LabelFont);
        }
    }
    return lines;
}

// What the labels say, in the order of LabelPlaces: one a line, 1 shown or 0 hidden, then the
// caption on one line.
std::string PanelLabels(const HostWindow& game) {
    std::string lines;
    for (const HostWindow::Drawable& control : game.paintOrder()) {
        if (const auto* const* label = std::get_if<const Label*>(&control)) {
            std::string caption = (*label)->Caption;
            std::replace_if(
                caption.begin(), caption.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            lines += ((*label)->Visible ? "1" : "0") + caption + "\n";
        }
    }
    return lines;
}

// Tells the page the window's size, where the text box lies, in which face and what a screen
// reader calls it, the faces to load before the first frame, the keys to keep from the browser
// and the bits of a key's Shift argument.
void LayOutPage(const HostWindow& game) {
    std::vector<std::string> fonts{Look::CssFont(kWindowFont, false)};
    for (const HostWindow::Drawable& control : game.paintOrder()) {
        if (const auto* const* label = std::get_if<const Label*>(&control)) {
            std::string font = Look::CssFont((*label)->LabelFont, false);
            if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) {
                fonts.push_back(std::move(font));
            }
        }
    }
    std::string fontLines;
    for (const std::string& font : fonts) {
        fontLines += (fontLines.empty() ? "" : "\n") + font;
    }
    const TextBox& box = game.textBox();
    krellix_layout(game.clientWidth(), game.clientHeight(), box.Left, box.Top, box.Width,
                   box.Height, Look::CssFont(kWindowFont).c_str(),
                   box.AccessibleName != nullptr ? box.AccessibleName : "", fontLines.c_str(),
                   KeysTheGameKeeps().c_str(), VirtualKey::kShiftMask, VirtualKey::kControlMask,
                   VirtualKey::kAltMask, FieldOf(game).c_str(), LabelPlaces(game).c_str());
}

// What a screen reader reads of the drawn controls, one a line: t (text) or g (graphic), 1 shown
// or 0 hidden, then the name; and what to announce, one a line.
void ReadAloud() {
    std::string texts;
    for (const AccessibleControl& control : ReadingOrder(*page->game)) {
        texts += control.role == AccessibleControl::Role::Text ? 't' : 'g';
        texts += control.visible ? '1' : '0';
        texts += control.name + '\n';
    }
    std::string announced;
    const auto now = static_cast<Announcer::Millis>(emscripten_get_now());
    for (const AccessibleControl& control : page->announcer.look(*page->game, now)) {
        announced += control.name + '\n';
    }
    if (texts != page->texts || !announced.empty()) {
        page->texts = texts;
        krellix_read(texts.c_str(), announced.c_str());
    }
}

void SyncPage() {
    page->changes->look();
    const bool frameDue = !page->changes->dirty().empty();
    page->menuMarks = MenuMarks(page->menuItems);
    const TextBox& box = page->game->textBox();
    const std::string* text = page->boxEcho->due();
    krellix_sync(page->menuMarks.c_str(), box.Visible ? 1 : 0,
                 text != nullptr ? text->c_str() : nullptr, frameDue ? 1 : 0);
    if (std::string labels = PanelLabels(*page->game); labels != page->labels) {
        page->labels = std::move(labels);
        krellix_labels(page->labels.c_str());
    }
    ReadAloud();
}

}  // namespace

void HostInPage(MakeHostWindow makeGame, Recorder::StateLine stateLine) {
    Maker() = std::move(makeGame);
    StateOfGame() = std::move(stateLine);
}

extern "C" {

// Starts the game; 0 when no program handed over a game.
EMSCRIPTEN_KEEPALIVE int krellix_start() {
    if (page != nullptr) {
        return 1;
    }
    if (!Maker()) {
        return 0;
    }
    page = new Page;
    page->game = Maker()(page->runtime);
    HostWindow& game = *page->game;
    page->changes.emplace(game);
    LayOutPage(game);
    for (MenuItem* top : game.menuBar()) {
        ListMenu(*top, -1, page->menuItems);
    }
    page->boxEcho.emplace(game.textBox().Text);
    page->runtime.setAfterEvent(SyncPage);
    page->recorder.emplace(
        [](std::string_view line) {
            krellix_record_line(line.data(), static_cast<int>(line.size()));
            return true;
        },
        StateOfGame());
    page->runtime.setObserver(&*page->recorder);
    page->runtime.attach(game);
    game.load();
    SyncPage();
    return 1;
}

// Draws what changed since the last frame, or all of it (a new pixel ratio, a picture loaded).
EMSCRIPTEN_KEEPALIVE void krellix_paint(int everything) {
    const HostWindow& game = *page->game;
    const Area area =
        everything ? Area{0, 0, game.clientWidth(), game.clientHeight()} : page->changes->dirty();
    page->changes->clear();
    if (!area.empty()) {
        PaintForm(game, area, page->canvas);
    }
}

// A key went down: its KeyboardEvent.key, whether it lies on the number pad, and the modifiers
// held as the bits of the game's Shift argument (the page adds them up by the masks it was told).
EMSCRIPTEN_KEEPALIVE void krellix_key(const char* key, int onKeypad, int shift) {
    const int state =
        shift & (VirtualKey::kShiftMask | VirtualKey::kControlMask | VirtualKey::kAltMask);
    page->runtime.keyDown(VirtualKeyCode(key, onKeypad != 0), state);
    if (const std::optional<int> character =
            CharacterCode(key, (state & VirtualKey::kControlMask) != 0)) {
        page->runtime.keyPress(*character);
    }
}

EMSCRIPTEN_KEEPALIVE void krellix_menu(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= page->menuItems.size()) {
        return;
    }
    page->runtime.click(*page->menuItems[static_cast<std::size_t>(id)]);
}

EMSCRIPTEN_KEEPALIVE void krellix_text_box_focus(int focused) {
    TextBox& box = page->game->textBox();
    box.Focused = focused != 0 && box.Visible;
}

EMSCRIPTEN_KEEPALIVE void krellix_text_box_click() {
    page->runtime.clickTextBox();
}

// Where the page writes the text of its next edit: room for `bytes` bytes.
EMSCRIPTEN_KEEPALIVE char* krellix_edit_buffer(int bytes) {
    page->edit.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
    return page->edit.data();
}

// The person's edit of the text box, in UTF-8 bytes: `removed` bytes from `at` give way to the
// first `inserted` bytes of the edit buffer. The page already shows the result, so unless the
// game refuses the edit or writes the text again while it handles the change, nothing goes back.
EMSCRIPTEN_KEEPALIVE void krellix_text_box_replace(int at, int removed, int inserted) {
    page->boxEcho->pageEdit([&] {
        return at >= 0 && removed >= 0 && inserted >= 0 &&
               static_cast<std::size_t>(inserted) <= page->edit.size() &&
               page->runtime.textReplaced(
                   static_cast<std::size_t>(at), static_cast<std::size_t>(removed),
                   std::string_view(page->edit.data(), static_cast<std::size_t>(inserted)));
    });
    if (page->boxEcho->owed()) {
        SyncPage();
    }
}

// The page or its window lost the focus to something other than the page's own menus and boxes.
EMSCRIPTEN_KEEPALIVE void krellix_focus_lost() {
    page->runtime.focusLost();
}

// The player saves the game so far: the page gets the lines that end the record at this moment
// (none once the game has ended, whose record is whole) and offers what it kept with them.
EMSCRIPTEN_KEEPALIVE void krellix_save() {
    std::string ending;
    for (const std::string& line : page->recorder->closingLines()) {
        ending += line + '\n';
    }
    krellix_offer_record(ending.data(), static_cast<int>(ending.size()));
}

EMSCRIPTEN_KEEPALIVE void krellix_wake() {
    page->runtime.wake();
}

EMSCRIPTEN_KEEPALIVE void krellix_hidden(int hidden) {
    page->runtime.setHidden(hidden != 0);
}

}  // extern "C"
