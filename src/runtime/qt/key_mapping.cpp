// SPDX-License-Identifier: MIT
#include "runtime/qt/key_mapping.h"

#include <QKeyEvent>

#include "runtime/virtual_keys.h"

namespace {
// The number pad has codes of its own for its digits and operators; its arrows, Enter and the
// rest share the main keys' codes.
int KeypadCode(int key) {
    // Digits map onto the pad's own contiguous run: Qt::Key_7 lies 7 above Qt::Key_0, so it gives
    // kPad0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return VirtualKey::kPad0 + (key - Qt::Key_0);
    }
    switch (key) {
        case Qt::Key_Asterisk:
            return VirtualKey::kPadMultiply;
        case Qt::Key_Plus:
            return VirtualKey::kPadAdd;
        case Qt::Key_Minus:
            return VirtualKey::kPadSubtract;
        case Qt::Key_Period:
        // A pad separator that reports itself as Comma still counts as the pad's decimal key.
        case Qt::Key_Comma:
            return VirtualKey::kPadDecimal;
        case Qt::Key_Slash:
            return VirtualKey::kPadDivide;
        // Clear has a code only on this pad path; the main switch below has no case for it.
        case Qt::Key_Clear:
            return VirtualKey::kClear;
        // kNone sends the caller on to the main keys' mapping.
        default:
            return VirtualKey::kNone;
    }
}
}  // namespace

// The number pad is tried first so that its digits and operators get codes of their own. The `if`
// takes only a nonzero result, so a pad key that KeypadCode leaves as kNone (its arrows, Enter and
// the rest) falls through to the main keys' mapping below.
int VirtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int code = KeypadCode(key)) {
            return code;
        }
    }
    // For example, Qt::Key_A is 0x41 and is returned unchanged as 65.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key;  // Qt's codes for these are their upper-case ASCII, as are the desktop's
    }
    // The function keys run in order, so F5 gives kF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return VirtualKey::kF1 + (key - Qt::Key_F1);
    }
    // Shifted symbols take the code of the key that makes them, since the code names the key and
    // not the character. Colon gives kSemicolon and Plus gives kEquals here, while a Plus from the
    // pad has already become kPadAdd above.
    switch (key) {
        case Qt::Key_Backspace:
            return VirtualKey::kBackspace;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab, so it still counts as Tab.
        case Qt::Key_Backtab:
            return VirtualKey::kTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VirtualKey::kEnter;
        case Qt::Key_Shift:
            return VirtualKey::kShift;
        case Qt::Key_Control:
            return VirtualKey::kControl;
        case Qt::Key_Alt:
            return VirtualKey::kAlt;
        case Qt::Key_Pause:
            return VirtualKey::kPause;
        case Qt::Key_CapsLock:
            return VirtualKey::kCapsLock;
        case Qt::Key_Escape:
            return VirtualKey::kEscape;
        case Qt::Key_Space:
            return VirtualKey::kSpace;
        case Qt::Key_PageUp:
            return VirtualKey::kPageUp;
        case Qt::Key_PageDown:
            return VirtualKey::kPageDown;
        case Qt::Key_End:
            return VirtualKey::kEnd;
        case Qt::Key_Home:
            return VirtualKey::kHome;
        case Qt::Key_Left:
            return VirtualKey::kLeft;
        case Qt::Key_Up:
            return VirtualKey::kUp;
        case Qt::Key_Right:
            return VirtualKey::kRight;
        case Qt::Key_Down:
            return VirtualKey::kDown;
        case Qt::Key_Insert:
            return VirtualKey::kInsert;
        case Qt::Key_Delete:
            return VirtualKey::kDelete;
        case Qt::Key_Meta:
            return VirtualKey::kMeta;
        case Qt::Key_NumLock:
            return VirtualKey::kNumLock;
        case Qt::Key_ScrollLock:
            return VirtualKey::kScrollLock;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return VirtualKey::kSemicolon;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return VirtualKey::kEquals;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return VirtualKey::kComma;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return VirtualKey::kMinus;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return VirtualKey::kPeriod;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return VirtualKey::kSlash;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return VirtualKey::kBackquote;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return VirtualKey::kOpenBracket;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return VirtualKey::kBackslash;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return VirtualKey::kCloseBracket;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return VirtualKey::kQuote;
        // Any key not listed gives kNone, the 0 that the header promises for a key without a code.
        default:
            return VirtualKey::kNone;
    }
}

// Only Shift, Control and Alt are passed on; Meta and the keypad flag are dropped.
int ShiftState(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    return VirtualKey::ShiftState(held.testFlag(Qt::ShiftModifier),
                                  held.testFlag(Qt::ControlModifier),
                                  held.testFlag(Qt::AltModifier));
}

// Only the first UTF-16 unit of the event's text is taken, so a text of several units reports its
// first.
std::optional<int> CharacterCode(const QKeyEvent& event) {
    const QString text = event.text();
    // Keys that make no text, such as the arrows or a lone Shift, give no character.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const char16_t c = text.at(0).unicode();
    // Delete makes no character on the desktop the game was made for.
    if (c == 0x7F) {
        return std::nullopt;
    }
    return static_cast<int>(c);
}

std::optional<WindowKey> WindowKeyOf(const QKeyEvent& event) {
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        WindowKey action;
    };
    // Plus is Shift and = on many layouts, and = alone is what desktops take for it; Shift and
    // the number pad do not count.
    static constexpr Row kRows[] = {
        {Qt::Key_F11, Qt::NoModifier, WindowKey::FullScreen},
        {Qt::Key_Plus, Qt::ControlModifier, WindowKey::Larger},
        {Qt::Key_Equal, Qt::ControlModifier, WindowKey::Larger},
        {Qt::Key_Minus, Qt::ControlModifier, WindowKey::Smaller},
        {Qt::Key_0, Qt::ControlModifier, WindowKey::ActualSize},
    };
    // Shift and Keypad are masked out so that Ctrl+Shift+= (Plus) and the pad's Ctrl+Minus still
    // match. Any other extra modifier breaks the exact comparison: Ctrl+Alt+0 leaves Control|Alt,
    // which is not ControlModifier, so it sizes nothing.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // The first matching row wins, and no two rows share both a key and its modifiers.
    for (const Row& row : kRows) {
        if (event.key() == row.key && modifiers == row.modifiers) {
            return row.action;
        }
    }
    return std::nullopt;
}
