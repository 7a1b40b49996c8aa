// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/property.h"

// The page shows the person's edit before the game hears of it, so the text crosses back only
// when the game wrote it otherwise: every write counts one, the page holds the text as of
// `shown_`, the one write that applies the page's own edit is the page's already, and an edit the
// game refused leaves the page holding a text that is not the game's. Nothing is due while the
// edit is on its way: what it leaves is known only after it.
class TextEcho {
public:
    explicit TextEcho(Property<std::string>& text)
        : text_(text), counting_(text.listen([this] { ++writes_; })) {}

    void pageEdit(const std::function<bool()>& apply) {
        const unsigned long from = writes_;
        editing_ = true;
        const bool applied = apply();
        editing_ = false;
        if (!applied) {
            shown_ = kNothing;
        } else if (shown_ == from && writes_ == from + 1) {
            shown_ = writes_;
        }
    }

    bool owed() const { return shown_ != writes_; }

    const std::string* due() {
        if (editing_ || !owed()) {
            return nullptr;
        }
        shown_ = writes_;
        return &text_.get();
    }

private:
    static constexpr unsigned long kNothing = ~0UL;

    Property<std::string>& text_;
    unsigned long writes_ = 0;
    unsigned long shown_ = kNothing;
    bool editing_ = false;
    Subscription counting_;
};
