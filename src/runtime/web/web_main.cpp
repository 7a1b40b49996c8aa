// SPDX-License-Identifier: MIT
// The game in the browser: what the page calls (each named krellix_*), and what the wasm tells
// the page after every event (menu marks, the cheat box, whether a frame is due).
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "playfield/krellix_vorn.h"
#include "runtime/headless/json_text.h"
#include "runtime/web/canvas_painter.h"
#include "runtime/web/key_codes.h"
#include "runtime/web/web_runtime.h"

// clang-format off
EM_JS(void, krellix_sync, (const char* menuMarks, int cheatsVisible, const char* cheatsText,
                           int frameDue), {
    Module.krellix.sync(UTF8ToString(menuMarks), cheatsVisible !== 0, UTF8ToString(cheatsText),
                        frameDue !== 0);
});
// clang-format on

namespace {

// Holds the one game, with the window built on the runtime. menuItems fixes each item's id as its
// index. drawnLook is the last Appearance text reported to the page, and SyncPage compares against
// it.
struct Game {
    WebRuntime runtime;
    KrellixVorn window{runtime};
    std::vector<MenuItem*> menuItems;  // every item, parents before their items
    std::string drawnLook;
    std::string menuMarks;
};

// Made once by krellix_start. Every other krellix_* function dereferences it unchecked, so the
// page must call krellix_start first.
Game* game = nullptr;

// Lists the item, then each of its items depth first, so a parent's index is below its items'. A
// first top menu holding two items gets ids 0, 1 and 2.
void ListMenu(MenuItem& item, std::vector<MenuItem*>& out) {
    out.push_back(&item);
    for (MenuItem* child : item.Items) {
        ListMenu(*child, out);
    }
}

// The item's id is its index in `all`, found by scanning. The nested JSON gives the page each id,
// which it later passes back to krellix_menu.
std::string MenuJson(const MenuItem& item, const std::vector<MenuItem*>& all) {
    std::size_t id = 0;
    while (all[id] != &item) {
        ++id;
    }
    std::string json = "{\"id\":" + std::to_string(id) + ",\"caption\":" + JsonString(item.Caption);
    json += ",\"items\":[";
    for (std::size_t i = 0; i < item.Items.size(); ++i) {
        json += (i ? "," : "") + MenuJson(*item.Items[i], all);
    }
    return json + "]}";
}

// One letter per item: c checked, e enabled, b both, - neither.
std::string MenuMarks(const std::vector<MenuItem*>& items) {
    std::string marks;
    // Letters follow menuItems' order, so the page reads the letter at index i as the marks of
    // item id i.
    for (const MenuItem* item : items) {
        marks += item->Checked ? (item->Enabled ? 'b' : 'c') : (item->Enabled ? 'e' : '-');
    }
    return marks;
}

void SyncPage() {
    std::string look = Appearance(game->window);
    // A frame is due only when the appearance text has changed since the last report. The new text
    // is kept so the next call compares against it.
    const bool frameDue = look != game->drawnLook;
    if (frameDue) {
        game->drawnLook = std::move(look);
    }
    game->menuMarks = MenuMarks(game->menuItems);
    const TextBox& box = game->window.txtCheats;
    krellix_sync(game->menuMarks.c_str(), box.Visible ? 1 : 0, box.Text.get().c_str(),
                 frameDue ? 1 : 0);
}

}  // namespace

extern "C" {

// A second call builds nothing and returns the same tree. menuTree is static, so the returned
// pointer stays valid after return.
EMSCRIPTEN_KEEPALIVE const char* krellix_start() {
    static std::string menuTree;
    if (game != nullptr) {
        return menuTree.c_str();
    }
    game = new Game;
    // Items are listed before the JSON is built, since MenuJson looks each id up in that list.
    for (MenuItem* top : game->window.menuBar()) {
        ListMenu(*top, game->menuItems);
    }
    menuTree = "[";
    for (std::size_t i = 0; i < game->window.menuBar().size(); ++i) {
        menuTree += (i ? "," : "") + MenuJson(*game->window.menuBar()[i], game->menuItems);
    }
    menuTree += "]";
    // SyncPage then runs after each delivered event. The call after Form_Load reports the first
    // marks and frame.
    game->runtime.setAfterEvent(SyncPage);
    game->runtime.attach(game->window);
    game->window.Form_Load();
    SyncPage();
    return menuTree.c_str();
}

EMSCRIPTEN_KEEPALIVE void krellix_paint() {
    PaintForm(game->window);
}

EMSCRIPTEN_KEEPALIVE void krellix_key(const char* key, int onKeypad, int shift, int control,
                                      int alt) {
    const int keyCode = VirtualKeyCode(key, onKeypad != 0);
    // The modifier bits are shift 1, control 2 and alt 4, so Shift+Alt gives 5.
    const int state = (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0);
    KrellixVorn& window = game->window;
    game->runtime.deliver([&] {
        window.Form_KeyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(state));
    });
    // KeyPress follows KeyDown only for keys that CharacterCode turns into a character.
    if (const std::optional<int> character = CharacterCode(key, control != 0)) {
        game->runtime.deliver([&] { window.Form_KeyPress(static_cast<std::int16_t>(*character)); });
    }
}

EMSCRIPTEN_KEEPALIVE void krellix_menu(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= game->menuItems.size()) {
        return;
    }
    MenuItem* item = game->menuItems[static_cast<std::size_t>(id)];
    if (item->clickable()) {
        game->runtime.deliver([item] { item->Click(); });
    }
}

EMSCRIPTEN_KEEPALIVE void krellix_cheats_focus(int focused) {
    // Focus is kept only while the cheat box is shown.
    game->window.txtCheats.Focused = focused != 0 && game->window.txtCheats.Visible;
}

EMSCRIPTEN_KEEPALIVE void krellix_cheats_click() {
    TextBox& box = game->window.txtCheats;
    if (box.Visible) {
        game->runtime.deliver([&box] {
            box.Focused = true;
            box.OnClick();
        });
    }
}

EMSCRIPTEN_KEEPALIVE void krellix_cheats_edited(const char* text) {
    TextBox& box = game->window.txtCheats;
    game->runtime.deliver([&box, typed = std::string(text)] { box.Text = typed; });
}

EMSCRIPTEN_KEEPALIVE void krellix_wake() {
    game->runtime.wake();
}

EMSCRIPTEN_KEEPALIVE void krellix_hidden(int hidden) {
    game->runtime.setHidden(hidden != 0);
}

}  // extern "C"
