// SPDX-License-Identifier: MIT
#pragma once

// Handlers never overlap: while a message box is open (or after the program has ended) no key,
// menu, text box or timer event reaches the window. Every backend routes each event through one
// gate, which also counts what it turned away.
class EventGate {
public:
    bool isOpen() const { return boxDepth_ == 0 && !ended_ && handlerDepth_ == 0; }
    bool boxOpen() const { return boxDepth_ > 0; }
    bool ended() const { return ended_; }

    // Runs `handler` if no other handler is running, no box is open and the program goes on.
    template <typename Handler>
    bool deliver(Handler&& handler) {
        if (!isOpen()) {
            ++refused_;
            if (boxDepth_ > 0) {
                ++refusedDuringBox_;
            }
            return false;
        }
        handlerStarting();
        ++handlerDepth_;
        handler();
        --handlerDepth_;
        ++delivered_;
        return true;
    }

    // Every handler of the window reports here as it starts, whatever road it came by, so a
    // road that bypasses the gate shows up as a start while a box is open.
    void handlerStarting() {
        if (boxDepth_ > 0) {
            ++startedWhileBoxOpen_;
        }
    }

    void boxOpened() {
        ++boxDepth_;
        ++boxesShown_;
    }
    void boxClosed() { --boxDepth_; }
    void end() { ended_ = true; }

    long delivered() const { return delivered_; }
    long refused() const { return refused_; }
    long refusedDuringBox() const { return refusedDuringBox_; }
    long boxesShown() const { return boxesShown_; }
    // Must stay 0.
    long startedWhileBoxOpen() const { return startedWhileBoxOpen_; }

private:
    int boxDepth_ = 0;
    int handlerDepth_ = 0;
    bool ended_ = false;
    long delivered_ = 0;
    long refused_ = 0;
    long refusedDuringBox_ = 0;
    long boxesShown_ = 0;
    long startedWhileBoxOpen_ = 0;
};
