// SPDX-License-Identifier: MIT
#include "script/script_driver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>

#include "runtime/float_chars.h"
#include "runtime/unseen_characters.h"
#include "script/state_json.h"

namespace {

using Error = std::optional<std::string>;

std::string Quoted(std::string_view s) {
    return QuotedWord(s);
}

// The blank is the space character only.
std::string_view SkipBlanks(std::string_view s) {
    // Only spaces count, so a tab is part of a word. A line of nothing but spaces yields an empty
    // view.
    const auto start = s.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : s.substr(start);
}

// Takes the next word off `s` (after any blanks); `s` keeps what follows the word.
std::string_view NextWord(std::string_view& s) {
    s = SkipBlanks(s);
    // With no further space, find gives npos and min clamps it to the size, so the word runs to
    // the end: "menu x" yields "menu" and leaves " x".
    const auto end = std::min(s.find(' '), s.size());
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// A text argument: the rest of the line after the single blank that ends the previous word.
std::string_view RestAfterOneBlank(std::string_view s) {
    // `s` starts with the blank NextWord stopped at, and only that one is dropped. So "type  hi"
    // types " hi" with its second space.
    return s.empty() ? s : s.substr(1);
}

bool OnlyBlanks(std::string_view s) {
    return SkipBlanks(s).empty();
}

// Decodes UTF-8 into UTF-16 code units; characters above U+FFFF are refused as well as malformed
// text, since the game's texts are 16-bit.
bool DecodeUtf16(std::string_view s, std::u16string* out, bool* aboveBmp) {
    *aboveBmp = false;
    // Each lead byte sets the sequence length and the bits it contributes. An invalid lead byte,
    // or a wrong continuation byte, fails the whole text.
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int length = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            length = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is malformed.
        if (i + length > s.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // kMinimum is indexed by length and holds the smallest code point that needs that many
        // bytes. C0 80 decodes to 0, which is below 0x80, so it is refused as overlong.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;  // overlong, out of Unicode, or a surrogate
        }
        // A code point above U+FFFF only sets the flag, and decoding goes on, so the whole text is
        // still checked. A null `out` makes the call a check alone.
        if (cp > 0xFFFF) {
            *aboveBmp = true;
        } else if (out != nullptr) {
            out->push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return true;
}

bool IsDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A whole number: digits, optionally after '-' where `allowMinus`. Fails on form or range.
Error ParseWhole(std::string_view text, bool allowMinus, std::int64_t min, std::int64_t max,
                 std::int64_t* value, std::string_view what) {
    std::string_view digits = text;
    // The minus is stripped only for the digit check; from_chars reads the whole text, sign
    // included. A lone "-" leaves no digits and fails the form.
    if (allowMinus && !digits.empty() && digits.front() == '-') {
        digits.remove_prefix(1);
    }
    if (!IsDigits(digits)) {
        return "bad value " + Quoted(text) + " for " + std::string(what) +
               ": expected a whole number";
    }
    std::int64_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Digits too many for int64 fail here as out of range, as do values past min or max.
    if (error != std::errc() || end != text.data() + text.size() || v < min || v > max) {
        return "value " + Quoted(text) + " for " + std::string(what) + " is out of range (" +
               std::to_string(min) + " to " + std::to_string(max) + ")";
    }
    *value = v;
    return std::nullopt;
}

Error ParseDecimal(std::string_view text, float* value, std::string_view what) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') {
        body.remove_prefix(1);
    }
    // The form is an optional minus and digits, optionally followed by a dot and more digits. A
    // dot needs digits on both sides, so "1." and ".5" are refused.
    const auto dot = body.find('.');
    const bool wellFormed = dot == std::string_view::npos
                                ? IsDigits(body)
                                : IsDigits(body.substr(0, dot)) && IsDigits(body.substr(dot + 1));
    if (!wellFormed) {
        return "bad value " + Quoted(text) + " for " + std::string(what) +
               ": expected a decimal number";
    }
    float v = 0;
    auto [end, error] = FloatFromChars(text.data(), text.data() + text.size(), v);
    // Well-formed text that FloatFromChars cannot convert, such as a number too large for a float,
    // is reported as out of range.
    if (error != std::errc() || end != text.data() + text.size()) {
        return "value " + Quoted(text) + " for " + std::string(what) +
               " is out of range for a single-precision number";
    }
    *value = v;
    return std::nullopt;
}

Error ParseBool(std::string_view text, bool* value, std::string_view what) {
    if (text == "true" || text == "false") {
        *value = text == "true";
        return std::nullopt;
    }
    return "bad value " + Quoted(text) + " for " + std::string(what) + ": expected true or false";
}

Error ParseColour(std::string_view text, Colour* value, std::string_view what) {
    // Only a lower-case 0x prefix is accepted. At most 8 hex digits always fit in 32 bits, so the
    // conversion's result needs no check: "0xff" gives 255.
    const std::string_view hex = text.substr(std::min<std::size_t>(2, text.size()));
    if (text.substr(0, 2) != "0x" || hex.empty() || hex.size() > 8 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return "bad value " + Quoted(text) + " for " + std::string(what) +
               ": expected a colour, 0x and 1 to 8 hex digits";
    }
    std::uint32_t v = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    *value = v;
    return std::nullopt;
}

}  // namespace

// The runtime writes each of its lines to out_, followed by a newline. The window is attached to
// the runtime and then loaded before any command runs.
ScriptDriver::ScriptDriver(std::ostream& out)
    : out_(out),
      runtime_([this](std::string_view line) { out_ << line << '\n'; }),
      window_(runtime_),
      names_(window_) {
    runtime_.attach(window_);
    window_.load();
}

namespace {
// One line naming what failed and why, as far as standard error still takes it.
int Failed(std::ostream& err, const char* what, int error) {
    // Always returns 1. strerror's text is added only when an errno value was captured.
    err << what;
    if (error != 0) {
        err << ": " << std::strerror(error);
    }
    err << '\n';
    err.flush();
    return 1;
}
}  // namespace

int ScriptDriver::run(std::istream& in, std::ostream& err) {
    std::string line;
    long number = 0;
    for (;;) {
        // errno is cleared before each read and each command, so the value Failed reports comes
        // from the step that failed.
        errno = 0;
        if (ended() || !std::getline(in, line)) {
            break;
        }
        // Every line is counted, blank and comment lines too, so error numbers match the script's
        // lines.
        ++number;
        // A trailing carriage return is dropped, so scripts with CRLF endings read the same.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        errno = 0;
        const Error error = runLine(line);
        if (error) {
            // Output is flushed before the error is written, so everything produced before the bad
            // line reaches standard output first. A failed write is then caught just below.
            out_.flush();
        }
        if (!out_) {
            return Failed(err, "cannot write standard output", errno);
        }
        if (error) {
            err << "line " << number << ": " << *error << '\n';
            err.flush();
            // A bad script exits with 2, or with 1 if the message itself could not be written.
            return err ? 2 : 1;
        }
    }
    // bad() marks a read failure, while running out of input or an ended game is a normal finish.
    if (in.bad()) {
        return Failed(err, "cannot read standard input", errno);
    }
    errno = 0;
    out_.flush();
    if (!out_) {
        return Failed(err, "cannot write standard output", errno);
    }
    return 0;
}

std::optional<std::string> ScriptDriver::runLine(std::string_view line) {
    const std::string_view content = SkipBlanks(line);
    // Blank lines, and lines whose first non-blank is '#', are skipped before any other check.
    if (content.empty() || content.front() == '#') {
        return std::nullopt;
    }
    bool aboveBmp = false;
    // The whole line must be valid UTF-8, whatever the command.
    if (!DecodeUtf16(line, nullptr, &aboveBmp)) {
        return "the line is not valid UTF-8";
    }
    std::string_view rest = content;
    const std::string_view command = NextWord(rest);

    // type and set take text running to the end of the line, so they are handled before the
    // one-word check below.
    if (command == "type") {
        std::u16string text;
        // Validity is already known. This pass resets aboveBmp and sets it only for the typed
        // text.
        DecodeUtf16(RestAfterOneBlank(rest), &text, &aboveBmp);
        if (aboveBmp) {
            return "type: characters above U+FFFF cannot be typed";
        }
        runtime_.type(text);
        return std::nullopt;
    }
    if (command == "set") {
        return runSet(rest);
    }

    const std::string_view argument = NextWord(rest);
    const bool needsArgument = command != "state";
    // Every remaining command takes at most one word. A 'state' with a single word passes here and
    // is refused just below with its own message.
    if (!OnlyBlanks(rest)) {
        return Quoted(command) + " takes " + (needsArgument ? "one word" : "nothing") +
               ", found more: " + Quoted(SkipBlanks(rest));
    }
    if (command == "state") {
        if (!argument.empty()) {
            return "'state' takes nothing, found " + Quoted(argument);
        }
        out_ << "state " << StateJson(names_, window_) << '\n';
        return std::nullopt;
    }
    if (command != "timer" && command != "advance" && command != "keydown" &&
        command != "keypress" && command != "click" && command != "menu" && command != "answer") {
        return "unknown command " + Quoted(command);
    }
    if (argument.empty()) {
        return Quoted(command) + " needs one word after it";
    }
    std::int64_t n = 0;
    if (command == "timer") {
        Timer* timer = names_.timer(argument);
        if (timer == nullptr) {
            return "unknown timer " + Quoted(argument) + " (tmrBall, tmrStart or tmrStrobe)";
        }
        runtime_.fire(*timer);
    } else if (command == "advance") {
        // The clock stops at about 146 years, so that a due time one Interval on still fits.
        constexpr std::int64_t kClockLimit =
            std::numeric_limits<std::int64_t>::max() / TimerScheduler::kMillisecond / 2;
        // kClockLimit and now are in milliseconds. Capping the advance at the limit minus now
        // keeps the clock at or below the limit after the advance.
        const std::int64_t now = runtime_.scheduler().now() / TimerScheduler::kMillisecond;
        if (Error e = ParseWhole(argument, false, 0, kClockLimit - now, &n, "advance")) {
            return e;
        }
        runtime_.advance(n);
    } else if (command == "keydown" || command == "keypress") {
        // Key codes and characters are taken as 16-bit values, 0 to 65535.
        if (Error e = ParseWhole(argument, false, 0, 65535, &n, command)) {
            return e;
        }
        command == "keydown" ? runtime_.keyDown(static_cast<int>(n))
                             : runtime_.keyPress(static_cast<int>(n));
    } else if (command == "click") {
        if (argument != "txtCheats") {
            return "only txtCheats can be clicked, not " + Quoted(argument);
        }
        runtime_.clickCheats();
    } else if (command == "menu") {
        MenuItem* item = names_.menu(argument);
        if (item == nullptr) {
            return "unknown menu item " + Quoted(argument);
        }
        runtime_.menu(*item);
    } else {  // answer
        if (Error e = ParseWhole(argument, false, 0, 65535, &n, "answer")) {
            return e;
        }
        if (n != vbYes && n != vbNo) {
            return "answer must be 6 (Yes) or 7 (No), not " + Quoted(argument);
        }
        runtime_.queueAnswer(static_cast<int>(n));
    }
    return std::nullopt;
}

std::optional<std::string> ScriptDriver::runSet(std::string_view rest) {
    const std::string_view target = NextWord(rest);
    if (target.empty()) {
        return "'set' needs a target and a value";
    }
    const auto dot = target.find('.');
    // The target splits at its first dot: "a.Left" gives name a and property Left. With no dot,
    // the property is empty and the name is the whole target.
    const std::string_view name = target.substr(0, dot);
    const std::string_view prop =
        dot == std::string_view::npos ? std::string_view{} : target.substr(dot + 1);

    // Texts take the rest of the line as it stands.
    Label* label = names_.label(name);
    // A label's Caption and txtCheats.Text take everything after the one blank, spaces included,
    // and may be empty. They skip the one-value check.
    if (label != nullptr && prop == "Caption") {
        label->Caption = std::string(RestAfterOneBlank(rest));
        return std::nullopt;
    }
    if (target == "txtCheats.Text") {
        window_.txtCheats.Text = std::string(RestAfterOneBlank(rest));
        return std::nullopt;
    }

    const std::string_view value = NextWord(rest);
    if (value.empty()) {
        return "'set' " + Quoted(target) + " needs a value";
    }
    if (!OnlyBlanks(rest)) {
        return "'set' " + Quoted(target) +
               " takes one value, found more: " + Quoted(SkipBlanks(rest));
    }
    const std::string what = Quoted(target);
    const auto unknownProperty = [&](std::string_view kind) {
        return "unknown property " + Quoted(prop) + " of " + std::string(kind) + " " + Quoted(name);
    };

    // Every parse happens before the write, so bad input leaves the state as it was.
    if (Shape* shape = names_.shape(name)) {
        float number = 0;
        bool flag = false;
        Colour colour = 0;
        // The chained conditional picks the member to assign by reference, so one parse serves all
        // four.
        if (prop == "Left" || prop == "Top" || prop == "Width" || prop == "Height") {
            if (Error e = ParseDecimal(value, &number, what))
                return e;
            (prop == "Left"    ? shape->Left
             : prop == "Top"   ? shape->Top
             : prop == "Width" ? shape->Width
                               : shape->Height) = number;
        } else if (prop == "Visible") {
            if (Error e = ParseBool(value, &flag, what))
                return e;
            shape->Visible = flag;
        } else if (prop == "FillColor") {
            if (Error e = ParseColour(value, &colour, what))
                return e;
            shape->FillColor = colour;
        } else if (prop == "FillStyle") {
            // FillStyle takes a word, not a number.
            if (value != "solid" && value != "transparent") {
                return "bad value " + Quoted(value) + " for " + what +
                       ": expected solid or transparent";
            }
            shape->FillStyle = value == "solid" ? FillStyles::Solid : FillStyles::Transparent;
        } else {
            return unknownProperty("shape");
        }
        return std::nullopt;
    }
    if (label != nullptr) {
        bool flag = false;
        Colour colour = 0;
        if (prop == "Visible") {
            if (Error e = ParseBool(value, &flag, what))
                return e;
            label->Visible = flag;
        } else if (prop == "ForeColor" || prop == "BackColor") {
            if (Error e = ParseColour(value, &colour, what))
                return e;
            (prop == "ForeColor" ? label->ForeColor : label->BackColor) = colour;
        } else {
            return unknownProperty("label");
        }
        return std::nullopt;
    }
    if (Timer* timer = names_.timer(name)) {
        if (prop == "Enabled") {
            bool flag = false;
            if (Error e = ParseBool(value, &flag, what))
                return e;
            timer->Enabled = flag;
        } else if (prop == "Interval") {
            std::int64_t n = 0;
            // Any value from 0 to 65535 fits the 16-bit Interval.
            if (Error e = ParseWhole(value, false, 0, 65535, &n, what))
                return e;
            timer->Interval = static_cast<std::uint16_t>(n);
        } else {
            return unknownProperty("timer");
        }
        return std::nullopt;
    }
    if (MenuItem* item = names_.menu(name)) {
        bool flag = false;
        if (prop != "Checked" && prop != "Enabled") {
            return unknownProperty("menu item");
        }
        if (Error e = ParseBool(value, &flag, what))
            return e;
        (prop == "Checked" ? item->Checked : item->Enabled) = flag;
        return std::nullopt;
    }
    if (EdgeLatches* edges = names_.latch(name)) {
        bool flag = false;
        if (prop != "TopIn" && prop != "BottomIn" && prop != "RightIn" && prop != "LeftIn") {
            return unknownProperty("latch record");
        }
        if (Error e = ParseBool(value, &flag, what))
            return e;
        (prop == "TopIn"      ? edges->TopIn
         : prop == "BottomIn" ? edges->BottomIn
         : prop == "RightIn"  ? edges->RightIn
                              : edges->LeftIn) = flag;
        return std::nullopt;
    }
    bool flag = false;
    // These targets are matched whole, dot included, with no lookup by name.
    if (target == "txtCheats.Visible" || target == "imgGreen.Visible" ||
        target == "imgSuperman.Visible" || target == "blnBallDown" || target == "blnBallRight") {
        if (Error e = ParseBool(value, &flag, what))
            return e;
        if (target == "txtCheats.Visible") {
            window_.txtCheats.Visible = flag;
        } else if (target == "imgGreen.Visible") {
            window_.imgGreen.Visible = flag;
        } else if (target == "imgSuperman.Visible") {
            window_.imgSuperman.Visible = flag;
        } else {
            (target == "blnBallDown" ? window_.blnBallDown : window_.blnBallRight) = flag;
        }
        return std::nullopt;
    }
    if (target == "lngHighScore" || target == "intReply") {
        std::int64_t n = 0;
        const bool wide = target == "lngHighScore";
        // lngHighScore takes the 32-bit signed range and intReply the 16-bit one, minus allowed.
        // So "set intReply 40000" fails as out of range (-32768 to 32767).
        if (Error e = ParseWhole(value, true,
                                 wide ? std::numeric_limits<std::int32_t>::min()
                                      : std::numeric_limits<std::int16_t>::min(),
                                 wide ? std::numeric_limits<std::int32_t>::max()
                                      : std::numeric_limits<std::int16_t>::max(),
                                 &n, what)) {
            return e;
        }
        if (wide) {
            window_.lngHighScore = static_cast<std::int32_t>(n);
        } else {
            window_.intReply = static_cast<std::int16_t>(n);
        }
        return std::nullopt;
    }
    // Reached by a target that matched nothing, including a name no lookup knows.
    return "unknown target " + Quoted(target) + " for 'set'";
}
