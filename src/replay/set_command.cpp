// SPDX-License-Identifier: MIT
#include "replay/set_command.h"

#include <limits>
#include <type_traits>

#include "replay/script_words.h"

namespace {

// One table of properties per kind of control. Every parse happens before the write, so bad input
// leaves the state as it was. `what` names the target in an error.

template <typename Object>
struct Settable {
    // The property part of a target, or the whole dotted target in kFields; compared exactly, so
    // case matters.
    std::string_view name;
    // Reads the value and writes it into the object, or returns the error with the object
    // untouched.
    Error (*set)(Object& object, std::string_view value, const std::string& what);
};

// Reads `value` as Parse reads a Value, and writes the target only once all of it has read.
template <typename Value, auto Parse, typename Target>
Error SetParsed(Target& target, std::string_view value, const std::string& what) {
    // The value is read into a local first, so a failed read leaves the target as it was.
    Value parsed{};
    if (Error e = Parse(value, &parsed, what)) {
        return e;
    }
    // Reached only after Parse succeeded.
    target = parsed;
    return std::nullopt;
}

// A whole number in the range of its type, with a minus sign only where the type has one.
template <typename Whole>
Error ParseWholeOf(std::string_view text, Whole* value, std::string_view what) {
    // ParseWhole works in 64 bits, which hold both bounds of every type used here: std::int16_t,
    // std::int32_t and std::uint16_t.
    std::int64_t n = 0;
    // The type sets the rules: for std::uint16_t no minus sign and 0 to 65535, so "-1" and "70000"
    // fail here instead of wrapping in the cast below.
    if (Error e = ParseWhole(text, std::is_signed_v<Whole>, std::numeric_limits<Whole>::min(),
                             std::numeric_limits<Whole>::max(), &n, what)) {
        return e;
    }
    *value = static_cast<Whole>(n);
    return std::nullopt;
}

// Takes the bool itself, so it serves both the member-pointer rows (Flag) and the nested fields
// the kFields lambdas reach by hand.
template <typename Target>
Error SetFlag(Target& target, std::string_view value, const std::string& what) {
    return SetParsed<bool, ParseBool>(target, value, what);
}

// The member is a template argument, so each instantiation is a plain function that fits the
// function pointer of a constexpr table row.
template <typename Object, auto Member>
Error Flag(Object& object, std::string_view value, const std::string& what) {
    return SetFlag(object.*Member, value, what);
}

template <typename Object, auto Member>
Error ColourOf(Object& object, std::string_view value, const std::string& what) {
    return SetParsed<Colour, ParseColour>(object.*Member, value, what);
}

// Only Shape has float positions and sizes among the tables here.
template <auto Member>
Error Decimal(Shape& shape, std::string_view value, const std::string& what) {
    return SetParsed<float, ParseDecimal>(shape.*Member, value, what);
}

// Whole is named in each row, not deduced: it picks the range and sign rule, e.g. std::uint16_t
// for Timer::Interval.
template <typename Object, auto Member, typename Whole>
Error WholeOf(Object& object, std::string_view value, const std::string& what) {
    return SetParsed<Whole, ParseWholeOf<Whole>>(object.*Member, value, what);
}

// Only the two lowercase words are accepted ("Solid" fails), and the check comes before the write.
Error FillStyleOf(Shape& shape, std::string_view value, const std::string& what) {
    if (value != "solid" && value != "transparent") {
        return "bad value " + Quoted(value) + " for " + what + ": expected solid or transparent";
    }
    shape.FillStyle = value == "solid" ? FillStyles::Solid : FillStyles::Transparent;
    return std::nullopt;
}

// The part after the dot is looked up here once the name before it resolves to a shape.
constexpr Settable<Shape> kShapeProperties[] = {
    {"Left", Decimal<&Shape::Left>},
    {"Top", Decimal<&Shape::Top>},
    {"Width", Decimal<&Shape::Width>},
    {"Height", Decimal<&Shape::Height>},
    {"Visible", Flag<Shape, &Shape::Visible>},
    {"FillColor", ColourOf<Shape, &Shape::FillColor>},
    {"FillStyle", FillStyleOf},
};

// A label's Caption takes the rest of the line, before the value is read as one word.
constexpr Settable<Label> kLabelProperties[] = {
    {"Visible", Flag<Label, &Label::Visible>},
    {"ForeColor", ColourOf<Label, &Label::ForeColor>},
    {"BackColor", ColourOf<Label, &Label::BackColor>},
};

// Interval takes 0 to 65535; a timer runs only while Enabled is true and Interval is not 0.
constexpr Settable<Timer> kTimerProperties[] = {
    {"Enabled", Flag<Timer, &Timer::Enabled>},
    {"Interval", WholeOf<Timer, &Timer::Interval, std::uint16_t>},
};

constexpr Settable<MenuItem> kMenuProperties[] = {
    {"Checked", Flag<MenuItem, &MenuItem::Checked>},
    {"Enabled", Flag<MenuItem, &MenuItem::Enabled>},
};

constexpr Settable<EdgeLatches> kLatchProperties[] = {
    {"TopIn", Flag<EdgeLatches, &EdgeLatches::TopIn>},
    {"BottomIn", Flag<EdgeLatches, &EdgeLatches::BottomIn>},
    {"RightIn", Flag<EdgeLatches, &EdgeLatches::RightIn>},
    {"LeftIn", Flag<EdgeLatches, &EdgeLatches::LeftIn>},
};

// Targets named whole, dot and all.
constexpr Settable<KrellixVorn> kFields[] = {
    {"txtCheats.Visible",
     [](KrellixVorn& w, std::string_view v, const std::string& what) {
         // These rows write a property of a nested control, so the field is reached by hand rather
         // than by one member pointer.
         return SetFlag(w.txtCheats.Visible, v, what);
     }},
    {"imgGreen.Visible",
     [](KrellixVorn& w, std::string_view v, const std::string& what) {
         return SetFlag(w.imgGreen.Visible, v, what);
     }},
    {"imgSuperman.Visible",
     [](KrellixVorn& w, std::string_view v, const std::string& what) {
         return SetFlag(w.imgSuperman.Visible, v, what);
     }},
    {"blnBallDown", Flag<KrellixVorn, &KrellixVorn::blnBallDown>},
    {"blnBallRight", Flag<KrellixVorn, &KrellixVorn::blnBallRight>},
    {"lngHighScore", WholeOf<KrellixVorn, &KrellixVorn::lngHighScore, std::int32_t>},
    {"intReply", WholeOf<KrellixVorn, &KrellixVorn::intReply, std::int16_t>},
};

// Linear scan; the first row whose name equals `name` wins, and nullptr when none matches, which
// callers turn into an "unknown" error.
template <typename Object, std::size_t N>
const Settable<Object>* Find(const Settable<Object> (&table)[N], std::string_view name) {
    for (const Settable<Object>& row : table) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// The value of `set` once the target is known: one word and nothing after it.
struct SetLine {
    // Views into the `rest` given to SetTarget; they live only as long as that text.
    std::string_view target, name, prop, value;
    // Built once, so every later error quotes the target the same way.
    std::string what;  // the target as an error names it
};

// `kind` is used only in the unknown-property message, e.g. unknown property "Foo" of timer "Bar".
template <typename Object, std::size_t N>
Error SetProperty(Object& object, const Settable<Object> (&table)[N], std::string_view kind,
                  const SetLine& line) {
    // No row has an empty name, so a control named without a dot fails here as unknown property
    // "".
    const Settable<Object>* property = Find(table, line.prop);
    if (property == nullptr) {
        return "unknown property " + Quoted(line.prop) + " of " + std::string(kind) + " " +
               Quoted(line.name);
    }
    return property->set(object, line.value, line.what);
}

}  // namespace

// Lookups go in a fixed order: label captions and the cheats text, then shape, label, timer, menu
// item and latch by the name before the dot, and last the whole target in kFields; the first match
// decides.
Error SetTarget(const WindowNames& names, KrellixVorn& window, std::string_view rest) {
    SetLine line;
    // A rest that is empty or all blanks gives an empty word.
    line.target = NextWord(rest);
    if (line.target.empty()) {
        return "'set' needs a target and a value";
    }
    // Only the first dot splits: "a.b.c" gives name "a" and property "b.c", which no table holds.
    const auto dot = line.target.find('.');
    line.name = line.target.substr(0, dot);
    line.prop = dot == std::string_view::npos ? std::string_view{} : line.target.substr(dot + 1);

    // Texts take the rest of the line as it stands.
    Label* label = names.label(line.name);
    // Checked before the one-word rules, so a caption may contain blanks or be empty; with two
    // blanks after the target it begins with one blank.
    if (label != nullptr && line.prop == "Caption") {
        label->Caption = std::string(RestAfterOneBlank(rest));
        return std::nullopt;
    }
    // Matched by the whole target, so only Text takes the rest of the line; other properties of
    // txtCheats go through kFields.
    if (line.target == "txtCheats.Text") {
        window.txtCheats.Text = std::string(RestAfterOneBlank(rest));
        return std::nullopt;
    }

    // Everything after this word must be blank.
    line.value = NextWord(rest);
    line.what = Quoted(line.target);
    if (line.value.empty()) {
        return "'set' " + line.what + " needs a value";
    }
    // E.g. "set a.Visible true false" fails here before any table is searched, so nothing is
    // written.
    if (!OnlyBlanks(rest)) {
        return "'set' " + line.what + " takes one value, found more: " + Quoted(SkipBlanks(rest));
    }
    // `label` was looked up above and is reused at the next step.
    if (Shape* shape = names.shape(line.name)) {
        return SetProperty(*shape, kShapeProperties, "shape", line);
    }
    if (label != nullptr) {
        return SetProperty(*label, kLabelProperties, "label", line);
    }
    if (Timer* timer = names.timer(line.name)) {
        return SetProperty(*timer, kTimerProperties, "timer", line);
    }
    if (MenuItem* item = names.menu(line.name)) {
        return SetProperty(*item, kMenuProperties, "menu item", line);
    }
    if (EdgeLatches* edges = names.latch(line.name)) {
        return SetProperty(*edges, kLatchProperties, "latch record", line);
    }
    // Reached only when the name before the dot matched no control, so dotted rows such as
    // "imgGreen.Visible" are found by their whole text.
    if (const Settable<KrellixVorn>* field = Find(kFields, line.target)) {
        return field->set(window, line.value, line.what);
    }
    return "unknown target " + line.what + " for 'set'";
}
