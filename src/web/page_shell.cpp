// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "identity.h"
#include "playfield/krellix_vorn.h"
#include "runtime/accessible.h"
#include "runtime/headless/headless_runtime.h"
#include "runtime/look.h"
#include "runtime/web/key_codes.h"
#include "web/page_texts.h"

// krellix-vorn-page-shell: what the page shows before its wasm has come and every text it says
// of the game around the window, read from the game's own tables at build time
// (cmake/SitePage.cmake puts it into index.html): the client area's size and colour, the
// "Controls" frame, the menu bar's captions, what a screen reader calls the playfield, the page's
// texts and its on-screen keys, one `name=value` a line.
namespace {

std::string Hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// The names of the drawn graphics, as the page's reader joins them for the canvas.
std::string GraphicNames(const HostWindow& game) {
    std::string names;
    for (const AccessibleControl& control : ReadingOrder(game)) {
        if (control.role == AccessibleControl::Role::Graphic) {
            names += (names.empty() ? "" : ", ") + control.name;
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << argv[0] << ": takes no arguments\n";
        return 2;
    }
    HeadlessRuntime runtime;
    KrellixVorn game(runtime);
    std::cout << "width=" << game.clientWidth() << '\n'
              << "height=" << game.clientHeight() << '\n'
              << "background=" << Hex(Look::Rgb(SystemColour::ButtonFace)) << '\n';
    const Frame& frame = game.frame();
    std::cout << "frame=" << frame.Left << ' ' << frame.Top << ' ' << frame.Width << ' '
              << frame.Height << '\n'
              << "frameCaption=" << frame.Caption << '\n'
              << "frameFont=" << Look::CssFont(kWindowFont) << '\n'
              << "etch=" << Hex(Look::kEtchDark) << ' ' << Hex(Look::kEtchLight) << '\n';
    for (const MenuItem* top : game.menuBar()) {
        std::cout << "menu=" << top->Caption << '\n';
    }
    std::cout << "playfield=" << GraphicNames(game) << '\n'
              << "keyHint=" << PageTexts::kKeyHint << '\n'
              << "menuBar=" << PageTexts::kMenuBar << '\n'
              << "over=" << PageTexts::kOver << '\n'
              << "startAgain=" << PageTexts::kStartAgain << '\n'
              << "saveGame=" << PageTexts::kSaveGame << '\n'
              << "saveGameHint=" << PageTexts::kSaveGameHint << '\n'
              << "savedGameFile=" << identity::kProgram << PageTexts::kSavedGameFile << '\n';
    // "touchKey=ArrowLeft 1 Left": the browser's name of the key, 1 when it repeats, its name.
    for (const PageTexts::TouchKey& key : PageTexts::kTouchKeys) {
        const std::string_view browserName = BrowserKeyName(key.code);
        if (browserName.empty()) {
            std::cerr << argv[0] << ": the browser has no name for on-screen key " << key.code
                      << '\n';
            return 1;
        }
        std::cout << "touchKey=" << browserName << ' ' << (key.repeats ? 1 : 0) << ' ' << key.name
                  << '\n';
    }
    return 0;
}
