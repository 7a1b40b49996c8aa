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

// Whether the page keeps a key from the browser while the game has the keyboard, where the
// browser would act on it itself (scrolling the page, quick find, going back).
enum class Page { Passes, Keeps };

struct NamedKey {
    std::string_view key;
    int code;
    Page page = Page::Passes;
};

// The browser's names of the keys that have no character of their own, or whose character is
// not their code. A key's first row is its name going the other way (BrowserKeyName).
constexpr std::array kNamedKeys{
    NamedKey{"Backspace", VirtualKey::kBackspace, Page::Keeps},
    NamedKey{"Tab", VirtualKey::kTab},
    NamedKey{"Enter", VirtualKey::kEnter},
    NamedKey{"Shift", VirtualKey::kShift},
    NamedKey{"Control", VirtualKey::kControl},
    NamedKey{"Alt", VirtualKey::kAlt},
    NamedKey{"Pause", VirtualKey::kPause},
    NamedKey{"CapsLock", VirtualKey::kCapsLock},
    NamedKey{"Escape", VirtualKey::kEscape},
    NamedKey{" ", VirtualKey::kSpace, Page::Keeps},
    NamedKey{"PageUp", VirtualKey::kPageUp, Page::Keeps},
    NamedKey{"PageDown", VirtualKey::kPageDown, Page::Keeps},
    NamedKey{"End", VirtualKey::kEnd, Page::Keeps},
    NamedKey{"Home", VirtualKey::kHome, Page::Keeps},
    NamedKey{"ArrowLeft", VirtualKey::kLeft, Page::Keeps},
    NamedKey{"ArrowUp", VirtualKey::kUp, Page::Keeps},
    NamedKey{"ArrowRight", VirtualKey::kRight, Page::Keeps},
    NamedKey{"ArrowDown", VirtualKey::kDown, Page::Keeps},
    NamedKey{"Insert", VirtualKey::kInsert},
    NamedKey{"Delete", VirtualKey::kDelete},
    NamedKey{"Meta", VirtualKey::kMeta},
    NamedKey{"NumLock", VirtualKey::kNumLock},
    NamedKey{"ScrollLock", VirtualKey::kScrollLock},
    NamedKey{";", VirtualKey::kSemicolon},
    NamedKey{":", VirtualKey::kSemicolon},
    NamedKey{"=", VirtualKey::kEquals},
    NamedKey{"+", VirtualKey::kEquals},
    NamedKey{",", VirtualKey::kComma},
    NamedKey{"<", VirtualKey::kComma},
    NamedKey{"-", VirtualKey::kMinus},
    NamedKey{"_", VirtualKey::kMinus},
    NamedKey{".", VirtualKey::kPeriod},
    NamedKey{">", VirtualKey::kPeriod},
    NamedKey{"/", VirtualKey::kSlash, Page::Keeps},
    NamedKey{"?", VirtualKey::kSlash},
    NamedKey{"`", VirtualKey::kBackquote},
    NamedKey{"~", VirtualKey::kBackquote},
    NamedKey{"[", VirtualKey::kOpenBracket},
    NamedKey{"{", VirtualKey::kOpenBracket},
    NamedKey{"\\", VirtualKey::kBackslash},
    NamedKey{"|", VirtualKey::kBackslash},
    NamedKey{"]", VirtualKey::kCloseBracket},
    NamedKey{"}", VirtualKey::kCloseBracket},
    NamedKey{"'", VirtualKey::kQuote, Page::Keeps},
    NamedKey{"\"", VirtualKey::kQuote},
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
    for (const NamedKey& named : kNamedKeys) {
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

std::string KeysTheGameKeeps() {
    std::string keys;
    for (const NamedKey& named : kNamedKeys) {
        if (named.page == Page::Keeps) {
            keys += (keys.empty() ? "" : "\n") + std::string(named.key);
        }
    }
    return keys;
}

std::string_view BrowserKeyName(int code) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == code) {
            return named.key;
        }
    }
    return {};
}
