// SPDX-License-Identifier: MIT
#include "runtime/web/key_codes.h"

#include <array>
#include <utility>

#include "runtime/utf8.h"
#include "runtime/virtual_keys.h"

namespace {

struct Named {
    std::string_view key;
    int code;
};

constexpr std::array kNamedKeys{
    Named{"Backspace", VirtualKey::kBackspace},
    Named{"Tab", VirtualKey::kTab},
    Named{"Enter", VirtualKey::kEnter},
    Named{"Shift", VirtualKey::kShift},
    Named{"Control", VirtualKey::kControl},
    Named{"Alt", VirtualKey::kAlt},
    Named{"Pause", VirtualKey::kPause},
    Named{"CapsLock", VirtualKey::kCapsLock},
    Named{"Escape", VirtualKey::kEscape},
    Named{" ", VirtualKey::kSpace},
    Named{"PageUp", VirtualKey::kPageUp},
    Named{"PageDown", VirtualKey::kPageDown},
    Named{"End", VirtualKey::kEnd},
    Named{"Home", VirtualKey::kHome},
    Named{"ArrowLeft", VirtualKey::kLeft},
    Named{"ArrowUp", VirtualKey::kUp},
    Named{"ArrowRight", VirtualKey::kRight},
    Named{"ArrowDown", VirtualKey::kDown},
    Named{"Insert", VirtualKey::kInsert},
    Named{"Delete", VirtualKey::kDelete},
    Named{"Meta", VirtualKey::kMeta},
    Named{"NumLock", VirtualKey::kNumLock},
    Named{"ScrollLock", VirtualKey::kScrollLock},
    Named{";", VirtualKey::kSemicolon},
    Named{":", VirtualKey::kSemicolon},
    Named{"=", VirtualKey::kEquals},
    Named{"+", VirtualKey::kEquals},
    Named{",", VirtualKey::kComma},
    Named{"<", VirtualKey::kComma},
    Named{"-", VirtualKey::kMinus},
    Named{"_", VirtualKey::kMinus},
    Named{".", VirtualKey::kPeriod},
    Named{">", VirtualKey::kPeriod},
    Named{"/", VirtualKey::kSlash},
    Named{"?", VirtualKey::kSlash},
    Named{"`", VirtualKey::kBackquote},
    Named{"~", VirtualKey::kBackquote},
    Named{"[", VirtualKey::kOpenBracket},
    Named{"{", VirtualKey::kOpenBracket},
    Named{"\\", VirtualKey::kBackslash},
    Named{"|", VirtualKey::kBackslash},
    Named{"]", VirtualKey::kCloseBracket},
    Named{"}", VirtualKey::kCloseBracket},
    Named{"'", VirtualKey::kQuote},
    Named{"\"", VirtualKey::kQuote},
};

// The number pad has codes of its own for its digits and operators; its arrows, Enter and the
// rest share the main keys' codes.
int KeypadCode(std::string_view key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return VirtualKey::kPad0 + (key[0] - '0');
    }
    constexpr std::array kKeypad{
        Named{"*", VirtualKey::kPadMultiply}, Named{"+", VirtualKey::kPadAdd},
        Named{"-", VirtualKey::kPadSubtract}, Named{".", VirtualKey::kPadDecimal},
        Named{",", VirtualKey::kPadDecimal},  Named{"/", VirtualKey::kPadDivide},
        Named{"Clear", VirtualKey::kClear}};
    for (const Named& named : kKeypad) {
        if (named.key == key) {
            return named.code;
        }
    }
    return 0;
}

// The first UTF-16 code unit of the UTF-8 text, or nothing for text that is not one
// well-formed character: a named key ("Enter", "F5") is longer than its first character.
std::optional<int> FirstCodeUnit(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t end = 0;
    const std::optional<char32_t> c = NextUtf8(text, end);
    if (!c || end != text.size()) {
        return std::nullopt;
    }
    if (*c > 0xFFFF) {
        return static_cast<int>(0xD800 + ((*c - 0x10000) >> 10));  // its high surrogate
    }
    return static_cast<int>(*c);
}

}  // namespace

int VirtualKeyCode(std::string_view key, bool onKeypad) {
    if (onKeypad) {
        if (const int code = KeypadCode(key)) {
            return code;
        }
    }
    if (key.size() == 1) {
        if (const int code = VirtualKey::OfCharacter(static_cast<unsigned char>(key[0]))) {
            return code;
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
            return VirtualKey::kF1 + (n - 1);
        }
    }
    for (const Named& named : kNamedKeys) {
        if (named.key == key) {
            return named.code;
        }
    }
    return VirtualKey::kNone;
}

std::optional<int> CharacterCode(std::string_view key, bool control) {
    constexpr std::array kControlCharacters{Named{"Enter", '\r'}, Named{"Backspace", '\b'},
                                            Named{"Tab", '\t'}, Named{"Escape", '\x1b'}};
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

std::string_view KeysTheGameKeeps() {
    return "ArrowLeft\nArrowRight\nArrowUp\nArrowDown\n \nPageUp\nPageDown\nHome\nEnd\n/\n'\n"
           "Backspace";
}
