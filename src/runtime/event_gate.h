// SPDX-License-Identifier: MIT
#pragma once

// Handlers never overlap: while a message box is open (or after the program has ended) no key,
// menu, text box or timer event reaches the window. Every host routes each event through one
// gate, and the gate hears the window's handler starts.
class EventGate {
public:
    // What a test may count; the game itself never reads these.
    struct Counts {
        long delivered = 0;
        long refused = 0;
        long refusedDuringBox = 0;
        long boxesShown = 0;
        // A handler that started while a box was open, whatever road it came by. Must stay 0.
        long startedWhileBoxOpen = 0;
    };

    bool isOpen() const { return boxDepth_ == 0 && !ended_ && handlerDepth_ == 0; }
    bool boxOpen() const { return boxDepth_ > 0; }
    bool ended() const { return ended_; }

    // Runs `handler` if no other handler is running, no box is open and the program goes on.
    template <typename Handler>
    bool deliver(Handler&& handler) {
        if (!isOpen()) {
            refuse();
            return false;
        }
        ++handlerDepth_;
        handler();
        --handlerDepth_;
        if (counts_ != nullptr) {
            ++counts_->delivered;
        }
        return true;
    }

    // An event that found the gate shut goes no further; the gate counts it.
    void refuse() {
        if (counts_ != nullptr) {
            ++counts_->refused;
            counts_->refusedDuringBox += boxDepth_ > 0 ? 1 : 0;
        }
    }

    void handlerStarting() {
        if (counts_ != nullptr && boxDepth_ > 0) {
            ++counts_->startedWhileBoxOpen;
        }
    }

    void boxOpened() {
        ++boxDepth_;
        if (counts_ != nullptr) {
            ++counts_->boxesShown;
        }
    }
    void boxClosed() { --boxDepth_; }
    void end() { ended_ = true; }

    // The test hook: from now on the gate counts into `counts` (nullptr stops it).
    void countInto(Counts* counts) { counts_ = counts; }

private:
    int boxDepth_ = 0;
    int handlerDepth_ = 0;
    bool ended_ = false;
    Counts* counts_ = nullptr;
};
