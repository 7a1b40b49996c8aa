// SPDX-License-Identifier: MIT
#include "playfield/state_json.h"

#include "runtime/json_text.h"

namespace {
const char* Bool(bool b) {
    return b ? "true" : "false";
}

std::string Key(std::string_view name) {
    return JsonString(name) + ":";
}
}  // namespace

std::string StateJson(const WindowNames& names, const KrellixVorn& w) {
    std::string out;
    // Capacity is only a starting size: a larger window simply grows the string past 4096
    // characters.
    out.reserve(4096);

    out += "{\"shapes\":{";
    for (const Shape* s : names.shapes) {
        // Each control appears once in its list, so comparing with front() leaves out the comma
        // only before the first entry; an empty list runs no iteration and gives {}.
        if (s != names.shapes.front())
            out += ',';
        // Any fill style other than Solid is written as "transparent".
        out += Key(s->Name) + "{\"left\":" + JsonNumber(s->Left) +
               ",\"top\":" + JsonNumber(s->Top) + ",\"width\":" + JsonNumber(s->Width) +
               ",\"height\":" + JsonNumber(s->Height) + ",\"visible\":" + Bool(s->Visible) +
               ",\"fillColor\":" + JsonColour(s->FillColor) + ",\"fillStyle\":" +
               (s->FillStyle == FillStyles::Solid ? "\"solid\"" : "\"transparent\"") + "}";
    }
    out += "},\"labels\":{";
    for (const Label* l : names.labels) {
        if (l != names.labels.front())
            out += ',';
        out += Key(l->Name) + "{\"caption\":" + JsonString(l->Caption) +
               ",\"visible\":" + Bool(l->Visible) + ",\"foreColor\":" + JsonColour(l->ForeColor) +
               ",\"backColor\":" + JsonColour(l->BackColor) + "}";
    }
    out += "},\"timers\":{";
    for (const Timer* t : names.timers) {
        if (t != names.timers.front())
            out += ',';
        // The interval is written through Interval.get() as plain integer text.
        out += Key(t->Name) + "{\"enabled\":" + Bool(t->Enabled) +
               ",\"interval\":" + std::to_string(t->Interval.get()) + "}";
    }
    out += "},\"menus\":{";
    for (const MenuItem* m : names.menus) {
        if (m != names.menus.front())
            out += ',';
        out += Key(m->Name) + "{\"checked\":" + Bool(m->Checked) +
               ",\"enabled\":" + Bool(m->Enabled) + "}";
    }
    // The text box and the two pictures are read from the window itself, not through the name
    // lists, so they are fixed parts of every state line.
    out += "},\"txtCheats\":{\"text\":" + JsonString(w.txtCheats.Text.get()) +
           ",\"visible\":" + Bool(w.txtCheats.Visible) + "}";
    out += ",\"pictures\":{\"imgGreen\":" + std::string(Bool(w.imgGreen.Visible)) +
           ",\"imgSuperman\":" + Bool(w.imgSuperman.Visible) + "}";
    out += ",\"fields\":{\"blnBallDown\":" + std::string(Bool(w.blnBallDown)) +
           ",\"blnBallRight\":" + Bool(w.blnBallRight) +
           ",\"lngHighScore\":" + std::to_string(w.lngHighScore) +
           ",\"intReply\":" + std::to_string(w.intReply) + ",\"latches\":{";
    // Latch entries are name and pointer pairs, so a flag marks the first entry instead of a
    // comparison with front().
    bool first = true;
    for (const auto& [name, e] : names.latches) {
        if (!first)
            out += ',';
        first = false;
        out += Key(name) + "{\"TopIn\":" + Bool(e->TopIn) + ",\"BottomIn\":" + Bool(e->BottomIn) +
               ",\"RightIn\":" + Bool(e->RightIn) + ",\"LeftIn\":" + Bool(e->LeftIn) + "}";
    }
    // Closes the latches, the fields and the outer object.
    out += "}}}";
    return out;
}
