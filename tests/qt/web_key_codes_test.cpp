// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "runtime/qt/key_mapping.h"
#include "runtime/virtual_keys.h"
#include "runtime/web/key_codes.h"

// The page names a key as the browser does (KeyboardEvent.key and whether it lies on the number
// pad); the desktop sees Qt's key and text. The same key must give the game the same key code
// and the same character on both.

namespace {

struct SameKey {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::u16string_view qtText;
    const char* browserKey;  // UTF-8
    bool keypad;
    bool control;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

const SameKey kKeys[] = {
    {Qt::Key_A, kNone, u"a", "a", false, false},
    {Qt::Key_A, kShift, u"A", "A", false, false},
    {Qt::Key_Z, kNone, u"z", "z", false, false},
    {Qt::Key_A, Qt::ControlModifier, u"\x01", "a", false, true},
    {Qt::Key_At, Qt::ControlModifier | kShift, {u"\0", 1}, "@", false, true},
    {Qt::Key_BracketLeft, Qt::ControlModifier, u"\x1b", "[", false, true},
    {Qt::Key_5, kNone, u"5", "5", false, false},
    {Qt::Key_0, kPad, u"0", "0", true, false},
    {Qt::Key_9, kPad, u"9", "9", true, false},
    {Qt::Key_Asterisk, kPad, u"*", "*", true, false},
    {Qt::Key_Plus, kPad, u"+", "+", true, false},
    {Qt::Key_Minus, kPad, u"-", "-", true, false},
    {Qt::Key_Period, kPad, u".", ".", true, false},
    {Qt::Key_Comma, kPad, u",", ",", true, false},
    {Qt::Key_Slash, kPad, u"/", "/", true, false},
    {Qt::Key_Clear, kPad, u"", "Clear", true, false},
    {Qt::Key_Enter, kPad, u"\r", "Enter", true, false},
    {Qt::Key_Left, kPad, u"", "ArrowLeft", true, false},
    {Qt::Key_Return, kNone, u"\r", "Enter", false, false},
    {Qt::Key_Backspace, kNone, u"\b", "Backspace", false, false},
    {Qt::Key_Tab, kNone, u"\t", "Tab", false, false},
    {Qt::Key_Escape, kNone, u"\x1b", "Escape", false, false},
    {Qt::Key_Space, kNone, u" ", " ", false, false},
    {Qt::Key_Left, kNone, u"", "ArrowLeft", false, false},
    {Qt::Key_Up, kNone, u"", "ArrowUp", false, false},
    {Qt::Key_Right, kNone, u"", "ArrowRight", false, false},
    {Qt::Key_Down, kNone, u"", "ArrowDown", false, false},
    {Qt::Key_PageUp, kNone, u"", "PageUp", false, false},
    {Qt::Key_PageDown, kNone, u"", "PageDown", false, false},
    {Qt::Key_Home, kNone, u"", "Home", false, false},
    {Qt::Key_End, kNone, u"", "End", false, false},
    {Qt::Key_Insert, kNone, u"", "Insert", false, false},
    {Qt::Key_Delete, kNone, u"\x7f", "Delete", false, false},
    {Qt::Key_F1, kNone, u"", "F1", false, false},
    {Qt::Key_F12, kNone, u"", "F12", false, false},
    {Qt::Key_F24, kNone, u"", "F24", false, false},
    {Qt::Key_Shift, kShift, u"", "Shift", false, false},
    {Qt::Key_Control, kNone, u"", "Control", false, false},
    {Qt::Key_Alt, kNone, u"", "Alt", false, false},
    {Qt::Key_Meta, kNone, u"", "Meta", false, false},
    {Qt::Key_CapsLock, kNone, u"", "CapsLock", false, false},
    {Qt::Key_NumLock, kNone, u"", "NumLock", false, false},
    {Qt::Key_ScrollLock, kNone, u"", "ScrollLock", false, false},
    {Qt::Key_Pause, kNone, u"", "Pause", false, false},
    {Qt::Key_Semicolon, kNone, u";", ";", false, false},
    {Qt::Key_Colon, kShift, u":", ":", false, false},
    {Qt::Key_Equal, kNone, u"=", "=", false, false},
    {Qt::Key_Plus, kShift, u"+", "+", false, false},
    {Qt::Key_Comma, kNone, u",", ",", false, false},
    {Qt::Key_Less, kShift, u"<", "<", false, false},
    {Qt::Key_Minus, kNone, u"-", "-", false, false},
    {Qt::Key_Underscore, kShift, u"_", "_", false, false},
    {Qt::Key_Period, kNone, u".", ".", false, false},
    {Qt::Key_Greater, kShift, u">", ">", false, false},
    {Qt::Key_Slash, kNone, u"/", "/", false, false},
    {Qt::Key_Question, kShift, u"?", "?", false, false},
    {Qt::Key_QuoteLeft, kNone, u"`", "`", false, false},
    {Qt::Key_AsciiTilde, kShift, u"~", "~", false, false},
    {Qt::Key_BracketLeft, kNone, u"[", "[", false, false},
    {Qt::Key_BraceLeft, kShift, u"{", "{", false, false},
    {Qt::Key_Backslash, kNone, u"\\", "\\", false, false},
    {Qt::Key_Bar, kShift, u"|", "|", false, false},
    {Qt::Key_BracketRight, kNone, u"]", "]", false, false},
    {Qt::Key_BraceRight, kShift, u"}", "}", false, false},
    {Qt::Key_Apostrophe, kNone, u"'", "'", false, false},
    {Qt::Key_QuoteDbl, kShift, u"\"", "\"", false, false},
    {Qt::Key_Exclam, kShift, u"!", "!", false, false},
    {Qt::Key_At, kShift, u"@", "@", false, false},
    {Qt::Key_Eacute, kNone, u"\u00e9", "\xc3\xa9", false, false},
    {0x20AC, kNone, u"\u20ac", "\xe2\x82\xac", false, false},
    {0x1F600, kNone, u"\U0001F600", "\xf0\x9f\x98\x80", false, false},
    {Qt::Key_Dead_Circumflex, kNone, u"", "Dead", false, false},
    {Qt::Key_unknown, kNone, u"", "Unidentified", false, false},
};

}  // namespace

TEST(WebKeyCodes, EveryKeyGivesTheGameWhatTheDesktopGives) {
    for (const SameKey& k : kKeys) {
        const QKeyEvent event(
            QEvent::KeyPress, k.qtKey, k.modifiers,
            QString::fromUtf16(k.qtText.data(), static_cast<qsizetype>(k.qtText.size())));
        EXPECT_EQ(VirtualKeyCode(k.browserKey, k.keypad), VirtualKeyCode(event))
            << "key code of \"" << k.browserKey << "\"" << (k.keypad ? " on the number pad" : "");
        EXPECT_EQ(CharacterCode(k.browserKey, k.control), CharacterCode(event))
            << "character of \"" << k.browserKey << "\"" << (k.control ? " with Ctrl" : "");
    }
}

TEST(WebKeyCodes, NamesThatAreNotOneCharacterMakeNoCharacter) {
    for (const char* name : {"ArrowLeft", "F5", "Shift", "Dead", "Unidentified", "ab", ""}) {
        EXPECT_EQ(CharacterCode(name, false), std::nullopt) << name;
    }
    // Text that is not well-formed UTF-8 is no character either, and no key code: cut short, a
    // byte that starts nothing, an overlong form of an ASCII character, an encoded surrogate,
    // and a value past U+10FFFF.
    for (const char* broken :
         {"\xc3", "\xff", "\xe2\x82", "\xc0\xa1", "\xe0\x80\xaf", "\xf0\x80\x80\xa1",
          "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80"}) {
        EXPECT_EQ(CharacterCode(broken, false), std::nullopt) << testing::PrintToString(broken);
        EXPECT_EQ(VirtualKeyCode(broken, false), 0) << testing::PrintToString(broken);
    }
}

// The browser reports the modifiers as three flags, Qt as one set; the game's Shift argument
// must add them up the same on both.
TEST(WebKeyCodes, TheModifiersHeldGiveTheSameShiftState) {
    struct Held {
        Qt::KeyboardModifiers qt;
        bool shift, control, alt;
        int state;
    };
    const Held kHeld[] = {
        {Qt::NoModifier, false, false, false, 0},
        {Qt::ShiftModifier, true, false, false, 1},
        {Qt::ControlModifier, false, true, false, 2},
        {Qt::AltModifier, false, false, true, 4},
        {Qt::ShiftModifier | Qt::AltModifier, true, false, true, 5},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true, true, true, 7},
        // The number pad and the logo key are no part of it.
        {Qt::KeypadModifier | Qt::MetaModifier | Qt::ControlModifier, false, true, false, 2},
    };
    for (const Held& h : kHeld) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_Left, h.qt);
        EXPECT_EQ(ShiftState(event), h.state) << h.state;
        EXPECT_EQ(VirtualKey::ShiftState(h.shift, h.control, h.alt), h.state) << h.state;
    }
}

// The page keeps from the browser exactly the keys it would act on itself while the game plays
// (scrolling, quick find, going back), and each is a key of the game: a key missing here lets
// the browser scroll the page under the playfield, one too many takes a key from the browser.
TEST(WebKeyCodes, ThePageKeepsTheKeysTheBrowserWouldActOn) {
    const std::string keys = KeysTheGameKeeps();
    std::set<std::string, std::less<>> kept;
    for (std::size_t at = 0; at <= keys.size();) {
        const std::size_t end = std::min(keys.find('\n', at), keys.size());
        const std::string key = keys.substr(at, end - at);
        EXPECT_NE(VirtualKeyCode(key, false), 0) << '"' << key << '"';
        kept.insert(key);
        at = end + 1;
    }
    const std::set<std::string, std::less<>> expected{
        "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", " ", "PageUp",
        "PageDown",  "Home",       "End",     "/",         "'", "Backspace"};
    EXPECT_EQ(kept, expected);
}

// A key the game names by its code goes to the page by the browser's name, the one that comes
// back to the same code.
TEST(WebKeyCodes, TheBrowserNameOfAKeyComesBackAsItsCode) {
    for (const int code : {VirtualKey::kLeft, VirtualKey::kRight, VirtualKey::kUp,
                           VirtualKey::kDown, VirtualKey::kSpace, VirtualKey::kEnter,
                           VirtualKey::kEscape, VirtualKey::kSemicolon, VirtualKey::kQuote}) {
        const std::string_view name = BrowserKeyName(code);
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_EQ(VirtualKeyCode(name, false), code) << '"' << name << '"';
    }
    EXPECT_EQ(BrowserKeyName(VirtualKey::kLeft), "ArrowLeft");
    EXPECT_EQ(BrowserKeyName(VirtualKey::kNone), "");
    EXPECT_EQ(BrowserKeyName(VirtualKey::kPad0), "");
}
