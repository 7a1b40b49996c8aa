// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// A control property whose writes others must see: a timer's scheduler re-plans its next event
// when Enabled or Interval is written, and the window raises the text box's Change event when its
// Text changes. Reads and writes look like plain member access, so game code reads
// `tmrBall.Enabled = false`.
//
// Every listener hears every write (with Notify::OnChange, every write that changes the value),
// after the value is stored, in the order the listeners were added.
template <typename T>
class Property {
public:
    enum class Notify { EveryWrite, OnChange };

    explicit Property(T initial, Notify notify = Notify::EveryWrite)
        : value_(std::move(initial)), notify_(notify) {}

    Property(const Property&) = delete;
    Property& operator=(const Property& other) { return *this = other.value_; }

    Property& operator=(T value) {
        if (notify_ == Notify::OnChange && value == value_) {
            return *this;
        }
        value_ = std::move(value);
        tellListeners();
        return *this;
    }

    // Adds to the end of a text without copying what is there, so typing costs in proportion to
    // what is typed. Appending nothing is no change.
    template <typename Tail>
    Property& append(const Tail& tail) {
        const auto before = value_.size();
        value_ += tail;
        if (notify_ == Notify::EveryWrite || value_.size() != before) {
            tellListeners();
        }
        return *this;
    }

    // Puts `text` in place of `count` characters from `at`, moving only what follows: an edit in
    // the middle of a long text costs what it changes, not a copy of the whole. Writing what is
    // already there is no change.
    template <typename Text>
    Property& replace(std::size_t at, std::size_t count, const Text& text) {
        if (notify_ == Notify::OnChange && value_.compare(at, count, text) == 0) {
            return *this;
        }
        value_.replace(at, count, text);
        tellListeners();
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    friend bool operator==(const Property& p, const T& v) { return p.value_ == v; }
    // A number of another type (an int against a uint16_t Interval) is an exact match too, not a
    // tie with the built-in comparison through the conversion above.
    template <typename U,
              typename = std::enable_if_t<std::is_arithmetic_v<U> && !std::is_same_v<U, T>>>
    friend bool operator==(const Property& p, U v) {
        return p.value_ == v;
    }

    void listen(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

private:
    void tellListeners() const {
        for (const auto& listener : listeners_) {
            listener();
        }
    }

    T value_;
    Notify notify_;
    std::vector<std::function<void()>> listeners_;
};
