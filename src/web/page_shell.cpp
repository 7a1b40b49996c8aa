// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "playfield/krellix_vorn.h"
#include "runtime/headless/headless_runtime.h"
#include "runtime/look.h"

// krellix-vorn-page-shell: what the page shows of the window before its wasm has come, read from
// the game's own tables at build time (cmake/SitePage.cmake puts it into index.html): the client
// area's size and colour, the "Controls" frame and the menu bar's captions, one `name=value` a
// line.
namespace {

std::string Hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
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
    return 0;
}
