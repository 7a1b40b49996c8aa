// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class Subscription;

// Callbacks told of something, each until its Subscription ends. A subscription and what it
// listens to may end in either order: a subscription that outlives its listeners does nothing
// when it ends, so no owner has to be declared before another.
//
// A listener may end any subscription while it is told, its own included; one added while the
// listeners are told is first told of the next time.
class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    [[nodiscard]] Subscription add(std::function<void()> listener);

    // Tells every listener, in the order they were added.
    void tell() const {
        if (!slots_) {
            return;
        }
        Slots& s = *slots_;
        ++s.telling;
        // By index: a listener told here may stop listening, which clears its slot in place.
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (std::size_t i = 0, n = s.live.size(); i < n; ++i) {
            if (s.live[i].call) {
                s.live[i].call();
            }
        }
        if (--s.telling == 0) {
            s.settle();
        }
    }

private:
    friend class Subscription;

    struct Slot {
        std::uint64_t id;
        std::function<void()> call;
    };
    struct Slots {
        std::vector<Slot> live;
        std::vector<Slot> added;                   // while telling
        std::vector<std::function<void()>> ended;  // while telling: one may still be running
        std::uint64_t nextId = 1;
        int telling = 0;

        void remove(std::uint64_t id) {
            for (auto* list : {&live, &added}) {
                for (auto it = list->begin(); it != list->end(); ++it) {
                    if (it->id != id) {
                        continue;
                    }
                    if (telling == 0) {
                        list->erase(it);
                    } else {
                        ended.push_back(std::move(it->call));
                        it->call = nullptr;
                    }
                    return;
                }
            }
        }

        void settle() {
            if (!ended.empty()) {
                ended.clear();
                std::erase_if(live, [](const Slot& slot) { return !slot.call; });
            }
            for (Slot& slot : added) {
                if (slot.call) {
                    live.push_back(std::move(slot));
                }
            }
            added.clear();
        }
    };

    std::shared_ptr<Slots> slots_;
};

// Listening to Listeners until this is destroyed, reset or assigned over.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Stops listening; nothing happens when it has stopped already or what it listened to is
    // gone.
    void reset() {
        if (const auto list = slots_.lock()) {
            list->remove(id_);
        }
        slots_.reset();
        id_ = 0;
    }

private:
    friend class Listeners;
    Subscription(std::weak_ptr<Listeners::Slots> list, std::uint64_t id)
        : slots_(std::move(list)), id_(id) {}

    std::weak_ptr<Listeners::Slots> slots_;
    std::uint64_t id_ = 0;
};

inline Subscription Listeners::add(std::function<void()> listener) {
    if (!slots_) {
        slots_ = std::make_shared<Slots>();
    }
    const std::uint64_t id = slots_->nextId++;
    (slots_->telling == 0 ? slots_->live : slots_->added).push_back({id, std::move(listener)});
    return {slots_, id};
}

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
        listeners_.tell();
        return *this;
    }

    // Adds to the end of a text without copying what is there, so typing costs in proportion to
    // what is typed. Appending nothing is no change.
    template <typename Tail>
    Property& append(const Tail& tail) {
        const auto before = value_.size();
        value_ += tail;
        if (notify_ == Notify::EveryWrite || value_.size() != before) {
            listeners_.tell();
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
        listeners_.tell();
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

    // Hears every write until the returned subscription ends.
    [[nodiscard]] Subscription listen(std::function<void()> listener) {
        return listeners_.add(std::move(listener));
    }

private:
    T value_;
    Notify notify_;
    Listeners listeners_;
};
