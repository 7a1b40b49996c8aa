// SPDX-License-Identifier: MIT
// Key to screen: how long a key press takes to change the screen, in the game's window and in a
// bare Qt window, measured side by side in the same run. Starts both windows (key-target), then,
// alternating between them, gives one the input focus, waits a random 20 to 80 ms (so presses
// fall anywhere between the game's ticks), sends an arrow key-down through XTest and reads the
// screen until the pixel the blocker (or the rectangle) moves onto turns red; the key goes up
// again after. Prints the median, p90 and p99 of each, and the ratios of each; with
// KEY_TO_SCREEN_ALL set, every time as well.
// Usage: key-to-screen KEY_TARGET [PRESSES]   (200 presses each by default; on an X display,
// which bench/key_to_screen.sh makes)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, not C++
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "reproduce.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    explicit Target(const char* n) : name(n) {}
    const char* name;
    pid_t pid = -1;
    FILE* pipe = nullptr;
    Window window = 0;
    int left = 0;  // screen x of the painted area's left edge
    int row = 0;   // screen y of the row through the blocker
    std::vector<double> ms;
    int missed = 0;
};

bool Start(Target& t, const char* program, int x) {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    const std::string place = std::to_string(x);
    t.pid = fork();
    if (t.pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        execl(program, program, t.name, place.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    t.pipe = fdopen(ends[0], "r");
    unsigned long window = 0;
    if (t.pid < 0 || t.pipe == nullptr ||
        std::fscanf(t.pipe, "ready %lu %d %d", &window, &t.left, &t.row) != 3) {
        std::fprintf(stderr, "key-to-screen: %s %s did not start\n", program, t.name);
        return false;
    }
    t.window = window;
    return true;
}

void Stop(Target& t) {
    if (t.pid > 0) {
        kill(t.pid, SIGTERM);
        waitpid(t.pid, nullptr, 0);
    }
    if (t.pipe != nullptr) {
        std::fclose(t.pipe);
    }
}

bool IsRed(unsigned long pixel) {
    return (pixel & 0xFFFFFF) == 0xFF0000;
}

// The red run on the row: the blocker's left and right edges, in the painted area's pixels.
bool FindBlocker(Display* d, const Target& t, int* from, int* to) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), t.left, t.row, 640, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    *from = -1;
    for (int x = 0; x < 640; ++x) {
        if (IsRed(XGetPixel(image, x, 0))) {
            *from = *from < 0 ? x : *from;
            *to = x;
        }
    }
    XDestroyImage(image);
    return *from >= 0;
}

unsigned long PixelAt(Display* d, int x, int y) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
    if (image) {
        XDestroyImage(image);
    }
    return pixel;
}

void Press(Display* d, Target& t, std::mt19937& random) {
    XSetInputFocus(d, t.window, RevertToParent, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 61));
    int from = 0, to = 0;
    if (!FindBlocker(d, t, &from, &to)) {
        ++t.missed;
        return;
    }
    // Towards the middle, so that the walls never stop it; watch where its new edge lands.
    const bool left = (from + to) / 2 > 240;
    const int watch = left ? from - 12 : to + 12;
    const KeyCode key = XKeysymToKeycode(d, left ? XK_Left : XK_Right);
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XSync(d, False);
    bool changed = false;
    while (!changed && Clock::now() - sent < std::chrono::milliseconds(500)) {
        changed = IsRed(PixelAt(d, t.left + watch, t.row));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    XSync(d, False);
    if (changed) {
        t.ms.push_back(ms);
    } else {
        ++t.missed;
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    PrintReproduceLine(argc, argv);
    const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
    if (argc < 2 || argc > 3 || presses < 1 || presses > 100000) {
        std::fprintf(stderr, "usage: key-to-screen KEY_TARGET [PRESSES 1..100000]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (d == nullptr || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key-to-screen: needs an X display with the XTEST extension\n");
        return 2;
    }
    Target game("game");
    Target bare("bare");
    const bool started = Start(bare, argv[1], 0) && Start(game, argv[1], 700);
    if (!started) {
        Stop(game);
        Stop(bare);
        return 1;
    }
    std::mt19937 random(11);
    for (int i = 0; i < presses; ++i) {
        Press(d, game, random);
        Press(d, bare, random);
    }
    std::printf("%-6s %8s %8s %8s %8s %7s\n", "window", "presses", "p50 ms", "p90 ms", "p99 ms",
                "missed");
    for (const Target* t : {&game, &bare}) {
        std::printf("%-6s %8zu %8.2f %8.2f %8.2f %7d\n", t->name, t->ms.size(),
                    Percentile(t->ms, 0.5), Percentile(t->ms, 0.9), Percentile(t->ms, 0.99),
                    t->missed);
    }
    if (std::getenv("KEY_TO_SCREEN_ALL")) {
        for (const Target* t : {&game, &bare}) {
            std::vector<double> v = t->ms;
            std::sort(v.begin(), v.end());
            std::printf("%s:", t->name);
            for (double x : v)
                std::printf(" %.1f", x);
            std::printf("\n");
        }
    }
    std::printf("ratio game/bare:");
    for (const auto& [p, goal] : {std::pair{0.5, "1.0"}, {0.9, "1.0"}, {0.99, "1.5"}}) {
        const double ratio = Percentile(game.ms, p) / std::max(Percentile(bare.ms, p), 1e-3);
        std::printf("  p%g %.2f (goal <= %s)", p * 100, ratio, goal);
    }
    std::printf("\n");
    XCloseDisplay(d);
    std::fflush(stdout);
    Stop(game);
    Stop(bare);
    return 0;
}
