// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "script_input.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every input the fuzzer kept, and every hand-written seed, still runs without a broken promise.
TEST(FuzzCorpus, EveryInputRunsClean) {
    long inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KRELLIX_FUZZ_CORPUS)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++inputs;
        const std::optional<std::string> fault = RunScriptInput(ReadFile(entry.path()));
        EXPECT_FALSE(fault.has_value()) << entry.path().filename() << ": " << *fault;
    }
    EXPECT_GE(inputs, 20) << "the seed corpus is missing";
}

}  // namespace
