// SPDX-License-Identifier: MIT
#pragma once

// The desktop's virtual-key codes, the numbers a key handler gets for a key, named once for the
// game and every host. A letter's code is its upper-case ASCII and a digit's its own.
namespace VirtualKey {
inline constexpr int kNone = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kClear = 12;
inline constexpr int kEnter = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kPause = 19;
inline constexpr int kCapsLock = 20;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kMeta = 91;
inline constexpr int kPad0 = 96;  // the number pad's digits, 96 to 105
inline constexpr int kPadMultiply = 106;
inline constexpr int kPadAdd = 107;
inline constexpr int kPadSubtract = 109;
inline constexpr int kPadDecimal = 110;
inline constexpr int kPadDivide = 111;
inline constexpr int kF1 = 112;  // the function keys, F1 112 to F24 135
inline constexpr int kNumLock = 144;
inline constexpr int kScrollLock = 145;
inline constexpr int kSemicolon = 186;     // ; and :
inline constexpr int kEquals = 187;        // = and +
inline constexpr int kComma = 188;         // , and <
inline constexpr int kMinus = 189;         // - and _
inline constexpr int kPeriod = 190;        // . and >
inline constexpr int kSlash = 191;         // / and ?
inline constexpr int kBackquote = 192;     // ` and ~
inline constexpr int kOpenBracket = 219;   // [ and {
inline constexpr int kBackslash = 220;     // \ and |
inline constexpr int kCloseBracket = 221;  // ] and }
inline constexpr int kQuote = 222;         // ' and "

// A key handler's Shift argument: the modifiers held with the key, these bits added up.
inline constexpr int kShiftMask = 1;
inline constexpr int kControlMask = 2;
inline constexpr int kAltMask = 4;

constexpr int ShiftState(bool shift, bool control, bool alt) {
    return (shift ? kShiftMask : 0) | (control ? kControlMask : 0) | (alt ? kAltMask : 0);
}

// The code of a key that types `c` on its own: a letter (either case), a digit or the space;
// kNone for any other character.
constexpr int OfCharacter(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return static_cast<int>(c - U'a' + U'A');
    }
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U' ') {
        return static_cast<int>(c);
    }
    return kNone;
}
}  // namespace VirtualKey
