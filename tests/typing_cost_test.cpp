// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "playfield/menus.h"
#include "support/headless_game.h"

// Typing into the cheat box costs in proportion to what is typed: each character is added to
// the text, not the whole text copied again. Measured as the bytes the program asks of the heap,
// which a copy per character makes grow with the square of the length.

namespace {
std::atomic<std::uint64_t> g_bytes{0};
}  // namespace

void* operator new(std::size_t size) {
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The deletes below free what the news above took from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Box {
    const char* name;
    bool shown;
    bool focused;
};

class TypingCost : public testing::TestWithParam<Box> {};

std::uint64_t BytesToType(const Box& box, std::size_t characters) {
    HeadlessGame g;
    if (box.shown) {
        g.runtime.menu(g.game.menu("mnuSettingsCheats"));
    }
    if (box.focused) {
        g.runtime.clickCheats();
    }
    const std::u16string text(characters, u'x');
    const std::uint64_t before = g_bytes.load();
    g.runtime.type(text);
    const std::uint64_t bytes = g_bytes.load() - before;
    EXPECT_EQ(g.game.txtCheats.Text.get().size(), box.focused ? characters : 11u);
    return bytes;
}

// Four times the text may cost four times the bytes, with room for the string's doubling; a
// copy per character costs sixteen times.
TEST_P(TypingCost, GrowsInProportionToTheText) {
    const std::uint64_t small = BytesToType(GetParam(), 5'000);
    const std::uint64_t large = BytesToType(GetParam(), 20'000);
    EXPECT_LE(large, 8 * std::max<std::uint64_t>(small, 1)) << small << " then " << large;
}

const Box kBoxes[] = {
    {"Hidden", false, false},
    {"ShownWithoutTheFocus", true, false},
    {"ShownAndFocused", true, true},
};

INSTANTIATE_TEST_SUITE_P(Cheats, TypingCost, testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
