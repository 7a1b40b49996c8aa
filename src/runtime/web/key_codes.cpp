// SPDX-License-Identifier: MIT
#include "runtime/web/key_codes.h"

#include <array>
#include <utility>

namespace {

struct Named {
    std::string_view key;
    int code;
};

constexpr std::array kNamedKeys{
    Named{"Backspace", 8}, Named{"Tab", 9},          Named{"Enter", 13},
    Named{"Shift", 16},    Named{"Control", 17},     Named{"Alt", 18},
    Named{"Pause", 19},    Named{"CapsLock", 20},    Named{"Escape", 27},
    Named{" ", 32},        Named{"PageUp", 33},      Named{"PageDown", 34},
    Named{"End", 35},      Named{"Home", 36},        Named{"ArrowLeft", 37},
    Named{"ArrowUp", 38},  Named{"ArrowRight", 39},  Named{"ArrowDown", 40},
    Named{"Insert", 45},   Named{"Delete", 46},      Named{"Meta", 91},
    Named{"NumLock", 144}, Named{"ScrollLock", 145}, Named{";", 186},
    Named{":", 186},       Named{"=", 187},          Named{"+", 187},
    Named{",", 188},       Named{"<", 188},          Named{"-", 189},
    Named{"_", 189},       Named{".", 190},          Named{">", 190},
    Named{"/", 191},       Named{"?", 191},          Named{"`", 192},
    Named{"~", 192},       Named{"[", 219},          Named{"{", 219},
    Named{"\\", 220},      Named{"|", 220},          Named{"]", 221},
    Named{"}", 221},       Named{"'", 222},          Named{"\"", 222},
};

// The number pad has codes of its own: its digits 96 to 105, its operators 106 to 111. Its
// arrows, Enter and the rest share the main keys' codes.
int KeypadCode(std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return 96 + (key[0] - '0');
    }
    constexpr std::array kKeypad{Named{"*", 106},   Named{"+", 107}, Named{"-", 109},
                                 Named{".", 110},   Named{",", 110}, Named{"/", 111},
                                 Named{"Clear", 12}};
    for (const Named& named : kKeypad) {
        if (named.key == key) {
            return named.code;
        }
    }
    return 0;
}

// The first UTF-16 code unit of the UTF-8 text, or nothing for text that is not one character.
std::optional<int> FirstCodeUnit(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // A named key ("Enter", "F5") is longer than its first character: not a character key.
    if (text.size() != length) {
        // A character above U+FFFF comes as one code point; more than one is a name.
        return std::nullopt;
    }
    if (c > 0xFFFF) {
        return static_cast<int>(0xD800 + ((c - 0x10000) >> 10));  // its high surrogate
    }
    return static_cast<int>(c);
}

}  // namespace

int VirtualKeyCode(std::string_view key, bool onKeypad) {
    if (onKeypad) {
        if (const int code = KeypadCode(key)) {
            return code;
        }
    }
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 'A';
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return c;
        }
    }
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (const char c : key.substr(1)) {
            if (c < '0' || c > '9') {
                n = 0;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 24) {
            return 112 + (n - 1);
        }
    }
    for (const Named& named : kNamedKeys) {
        if (named.key == key) {
            return named.code;
        }
    }
    return 0;
}

std::optional<int> CharacterCode(std::string_view key, bool control) {
    constexpr std::array kControlCharacters{Named{"Enter", 13}, Named{"Backspace", 8},
                                            Named{"Tab", 9}, Named{"Escape", 27}};
    for (const Named& named : kControlCharacters) {
        if (named.key == key) {
            return named.code;
        }
    }
    const std::optional<int> c = FirstCodeUnit(key);
    if (!c) {
        return std::nullopt;
    }
    if (control) {
        if (*c >= 'a' && *c <= 'z') {
            return *c - 'a' + 1;
        }
        if (*c >= '@' && *c <= '_') {
            return *c - '@';
        }
    }
    return c;
}
