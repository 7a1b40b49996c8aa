// SPDX-License-Identifier: MIT
#include "runtime/web/web_runtime.h"

#include <emscripten.h>

#include <cmath>

// The page's side of the runtime is page.js's Module.krellix (the box itself is boxes.js's).
// clang-format off
// The page shows the buttons, one a line, and answers with the one chosen: its place, or
// `escape`'s if Escape closes the box (-1: it does not).
EM_ASYNC_JS(int, krellix_show_box, (const char* title, const char* prompt, const char* buttons,
                                    int escape), {
    return await Module.krellix.showBox(UTF8ToString(title), UTF8ToString(prompt),
                                        UTF8ToString(buttons).split('\n'), escape);
});
EM_JS(void, krellix_beep, (), { Module.krellix.beep(); });
EM_JS(void, krellix_end, (), { Module.krellix.end(); });
EM_JS(void, krellix_plan_wake, (double milliseconds), { Module.krellix.planWake(milliseconds); });
// clang-format on

TimerScheduler::Nanos WebRuntime::now() const {
    return static_cast<Nanos>(std::llround(emscripten_get_now() * TimerScheduler::kMillisecond));
}

void WebRuntime::planWakeAfter(std::optional<Nanos> wait) {
    krellix_plan_wake(wait ? static_cast<double>(*wait) / TimerScheduler::kMillisecond : -1.0);
}

int WebRuntime::showBox(const std::string& prompt, MsgBoxButtons buttons,
                        const std::optional<std::string>& title) {
    const std::string shown = shownTitle(title);
    if (buttons != MsgBoxButtons::YesNo) {
        krellix_show_box(shown.c_str(), prompt.c_str(), "OK", 0);
        return vbOK;
    }
    return krellix_show_box(shown.c_str(), prompt.c_str(), "Yes\nNo", -1) == 1 ? vbNo : vbYes;
}

void WebRuntime::Beep() {
    krellix_beep();
}

void WebRuntime::programEnded() {
    krellix_end();
}
