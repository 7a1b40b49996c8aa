// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/controls.h"
#include "runtime/services.h"

// The game's window as every host sees it, and all a host may know of the game: the size and
// caption, what to draw and in which order, the frame with its picture, the text box, the menu
// tree, the timers, and one entry point for each kind of event.
//
// A host draws from the controls, answers the game's Services, and delivers each event through
// one of the entry points below, one at a time: never while another handler runs, never while a
// message box is open, never after Services::End. Writing the text box's Text (as typing does)
// raises its Change event by itself.
class HostWindow {
public:
    using Drawable = std::variant<const Shape*, const Label*, const Picture*>;

    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    virtual ~HostWindow() = default;

    // --- What to show ----------------------------------------------------------------------
    std::string_view caption() const { return parts_.caption; }
    int clientWidth() const { return parts_.clientWidth; }
    int clientHeight() const { return parts_.clientHeight; }
    // The drawn controls from bottom to top. The frame and the text box are not among them: a
    // host shows them above everything drawn (the desktop as widgets, the page paints the frame
    // last on its canvas).
    const std::vector<Drawable>& paintOrder() const { return *parts_.paintOrder; }
    const Frame& frame() const { return *parts_.frame; }
    // Shown inside the frame; its Left and Top are within the frame.
    const Picture& framePicture() const { return *parts_.framePicture; }
    TextBox& textBox() { return *parts_.textBox; }
    const TextBox& textBox() const { return *parts_.textBox; }
    // The top-level menus in order; each item lists its own.
    const std::vector<MenuItem*>& menuBar() const { return *parts_.menuBar; }
    // The timers, as many as the game has, in the order they run when due at the same moment.
    std::span<Timer* const> timersInTieOrder() const { return parts_.timers; }

    // --- Events ----------------------------------------------------------------------------
    // Once, after the host has attached to the timers and before any other event.
    void load() { onLoad(); }
    // A key went down: its virtual key code, and the modifiers held (VirtualKey::ShiftState).
    void keyDown(std::int16_t keyCode, std::int16_t shift) {
        starting();
        onKeyDown(keyCode, shift);
    }
    // A key gave a character (UTF-16 code unit); the host then hands the character on to the
    // focused control itself.
    void keyPress(std::int16_t character) {
        starting();
        onKeyPress(character);
    }
    // One event of one of timersInTieOrder(), when it is running().
    void timer(Timer& timer) {
        starting();
        onTimer(timer);
    }
    // A click on a menu item that is clickable().
    void click(MenuItem& item) {
        starting();
        onClick(item);
    }
    // A click into the text box while it is shown (the host gives it the focus first).
    void clickTextBox() {
        starting();
        onTextBoxClick();
    }
    // The window lost the focus to another window or page, not to its own menus or boxes.
    void focusLost() {
        starting();
        onFocusLost();
    }

    // Told as each handler starts, whatever road its event came by, until the subscription
    // ends. A host's event gate listens, so that a road around the gate shows up as a start
    // while a box is open.
    [[nodiscard]] Subscription listenToHandlerStarts(std::function<void()> listener) {
        return handlerStarts_.add(std::move(listener));
    }

protected:
    struct Parts {
        std::string_view caption;
        int clientWidth = 0;
        int clientHeight = 0;
        const std::vector<Drawable>* paintOrder = nullptr;
        const Frame* frame = nullptr;
        const Picture* framePicture = nullptr;
        TextBox* textBox = nullptr;
        const std::vector<MenuItem*>* menuBar = nullptr;
        std::vector<Timer*> timers;
    };

    HostWindow() = default;
    // The game shows its parts once, from its constructor, when they exist. From then on a
    // write to the text box's Text that changes it raises onTextBoxChange.
    void show(const Parts& parts) {
        parts_ = parts;
        textChanges_ = parts_.textBox->Text.listen([this] {
            starting();
            onTextBoxChange();
        });
    }

    virtual void onLoad() = 0;
    virtual void onKeyDown(std::int16_t keyCode, std::int16_t shift) = 0;
    virtual void onKeyPress(std::int16_t character) = 0;
    virtual void onTimer(Timer& timer) = 0;
    virtual void onClick(MenuItem& item) = 0;
    virtual void onTextBoxClick() = 0;
    virtual void onTextBoxChange() = 0;
    virtual void onFocusLost() = 0;

private:
    void starting() { handlerStarts_.tell(); }

    Parts parts_;
    Listeners handlerStarts_;
    Subscription textChanges_;
};

// How a host gets its game: the program on top passes the game's own maker, so that no host
// knows which game it runs.
using MakeHostWindow = std::function<std::unique_ptr<HostWindow>(Services& services)>;
