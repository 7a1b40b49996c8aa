// SPDX-License-Identifier: MIT
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "script_input.h"

// libFuzzer's entry: every input is one script. A broken promise is a crash, so the fuzzer
// keeps the input that caused it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::string> fault = RunScriptInput(input)) {
        std::fprintf(stderr, "krellix-vorn-fuzz: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
