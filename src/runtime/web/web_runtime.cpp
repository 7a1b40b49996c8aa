// SPDX-License-Identifier: MIT
#include "runtime/web/web_runtime.h"

#include <emscripten.h>

#include <cmath>

// The page's side of the runtime lives in page.js as Module.krellix.
// clang-format off
EM_ASYNC_JS(int, krellix_show_box, (const char* title, const char* prompt, int yesNo), {
    return await Module.krellix.showBox(UTF8ToString(title), UTF8ToString(prompt), yesNo !== 0);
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
    const bool yesNo = buttons == MsgBoxButtons::YesNo;
    const int answer =
        krellix_show_box(title.value_or(std::string()).c_str(), prompt.c_str(), yesNo ? 1 : 0);
    if (!yesNo) {
        return vbOK;
    }
    return answer == vbNo ? vbNo : vbYes;
}

void WebRuntime::Beep() {
    krellix_beep();
}

void WebRuntime::programEnded() {
    krellix_end();
}
