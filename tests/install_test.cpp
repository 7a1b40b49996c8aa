// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "identity.h"
#include "support/subprocess.h"

namespace fs = std::filesystem;

namespace {

// The game is built at the top of the build tree, which is what `cmake --install` reads.
const fs::path kBuildTree = fs::path(KRELLIX_GAME).parent_path();

std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / program;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG's width and height, from its header chunk.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return {-1, -1};
    }
    auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {word(16), word(20)};
}

// The key=value lines of a desktop entry's main group.
std::map<std::string, std::string> DesktopEntry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(ReadFile(file));
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos && line.front() != '#') {
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

// One `cmake --install` of the build tree into a fresh staging folder.
class Staged {
public:
    explicit Staged(const std::string& prefix) {
        char pattern[] = "/tmp/krellix-install-XXXXXX";
        destdir_ = mkdtemp(pattern);
        setenv("DESTDIR", destdir_.c_str(), 1);
        result_ = RunProcess(Which("cmake"), "", {"--install", kBuildTree, "--prefix", prefix});
        unsetenv("DESTDIR");
        root_ = destdir_ / fs::path(prefix).relative_path();
    }
    ~Staged() { fs::remove_all(destdir_); }

    const ProcessResult& result() const { return result_; }
    const fs::path& destdir() const { return destdir_; }
    fs::path operator/(const std::string& relative) const { return root_ / relative; }

private:
    fs::path destdir_;
    fs::path root_;
    ProcessResult result_;
};

const std::vector<int> kIconSizes = {16, 32, 48, 64, 128, 256};

std::vector<std::string> ExpectedFiles() {
    std::vector<std::string> files = {
        "bin/krellix-vorn",
        "bin/krellix-vorn-script",
        "share/applications/krellix-vorn.desktop",
        "share/metainfo/org.krellixvorn.KrellixVorn.metainfo.xml",
        "share/icons/hicolor/scalable/apps/krellix-vorn.svg",
        "share/man/man6/krellix-vorn.6.gz",
        "share/man/man6/krellix-vorn-script.6.gz",
        "share/doc/krellix-vorn/copyright",
    };
    for (const int size : kIconSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        files.push_back("share/icons/hicolor/" + dir + "/apps/krellix-vorn.png");
    }
    return files;
}

class InstallPrefix : public testing::TestWithParam<const char*> {};

// Everything lands under DESTDIR and the prefix, and nothing anywhere else.
TEST_P(InstallPrefix, PutsEveryFileUnderDestdirAndPrefix) {
    const Staged staged(GetParam());
    ASSERT_EQ(staged.result().status, 0) << staged.result().err;

    std::vector<std::string> expected;
    for (const std::string& file : ExpectedFiles()) {
        expected.push_back((staged / file).string());
    }
    std::vector<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(staged.destdir())) {
        if (!entry.is_directory()) {
            installed.push_back(entry.path().string());
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, expected);

    EXPECT_EQ(access((staged / "bin/krellix-vorn").c_str(), X_OK), 0);
    EXPECT_EQ(ReadFile(staged / "share/man/man6/krellix-vorn.6.gz").substr(0, 2), "\x1f\x8b");
    for (const int size : kIconSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(staged / ("share/icons/hicolor/" + dir + "/apps/krellix-vorn.png")),
                  std::make_pair(size, size))
            << dir;
    }
}

INSTANTIATE_TEST_SUITE_P(Prefixes, InstallPrefix,
                         testing::Values("/usr", "/usr/local", "/opt/krellix-vorn"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             std::replace(name.begin(), name.end(), '-', '_');
                             return "Prefix" + name;
                         });

// What AppStream's validator finds in a metainfo file that is an error or a warning, one line
// each, leaving out the gaps named here on purpose.
// url-homepage-missing: the game has no home page yet, and AppStream 1.0 asks for one (README,
// Install). AppStream 0.16 takes the <developer> block for an unknown tag, which it only notes.
const std::vector<std::string> kKnownGaps = {"url-homepage-missing"};

std::vector<std::string> AppStreamFindings(const std::string& appstreamcli,
                                           const fs::path& metainfo) {
    const ProcessResult r = RunProcess(appstreamcli, "", {"validate", "--no-net", metainfo});
    std::vector<std::string> findings;
    bool gapsOnly = true;
    for (const std::string& line : Lines(r.out + r.err)) {
        if (line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) {
            continue;
        }
        // "W: org.krellixvorn.KrellixVorn:~: url-homepage-missing"
        const std::string tag = line.substr(line.rfind(": ") + 2);
        if (std::find(kKnownGaps.begin(), kKnownGaps.end(), tag.substr(0, tag.find(' '))) ==
            kKnownGaps.end()) {
            findings.push_back(line);
            gapsOnly = false;
        }
    }
    // 3 is "validation failed"; any other failure is the validator's own trouble.
    if (r.status != 0 && !(r.status == 3 && gapsOnly)) {
        findings.push_back("appstreamcli exit " + std::to_string(r.status) + ": " + r.out + r.err);
    }
    return findings;
}

// The desktop's own tools accept the installed desktop entry and metainfo with no error and no
// warning.
TEST(InstalledFile, DesktopEntryPassesItsValidator) {
    const std::string program = Which("desktop-file-validate");
    if (program.empty()) {
        GTEST_SKIP()
            << "desktop-file-validate is not installed (Debian package desktop-file-utils; "
               "`make test` installs it)";
    }
    const Staged staged("/usr");
    ASSERT_EQ(staged.result().status, 0) << staged.result().err;
    const ProcessResult result =
        RunProcess(program, "", {staged / "share/applications/krellix-vorn.desktop"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
}

TEST(InstalledFile, MetainfoPassesItsValidator) {
    const std::string program = Which("appstreamcli");
    if (program.empty()) {
        GTEST_SKIP() << "appstreamcli is not installed (Debian package appstream; `make test` "
                        "installs it)";
    }
    const Staged staged("/usr");
    ASSERT_EQ(staged.result().status, 0) << staged.result().err;
    const fs::path metainfo = staged / "share/metainfo/org.krellixvorn.KrellixVorn.metainfo.xml";
    EXPECT_EQ(AppStreamFindings(program, metainfo), std::vector<std::string>{});

    // The gaps let through nothing else: a metainfo without its summary is an error.
    std::string text = ReadFile(metainfo);
    const auto summary = text.find("  <summary>");
    ASSERT_NE(summary, std::string::npos);
    text.erase(summary, text.find('\n', summary) + 1 - summary);
    const fs::path broken = staged.destdir() / "broken.metainfo.xml";
    std::ofstream(broken) << text;
    const std::vector<std::string> findings = AppStreamFindings(program, broken);
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings[0].find("summary-missing"), std::string::npos) << findings[0];
}

// The desktop entry and the metainfo name what was installed beside them: the program, the icon
// in every size, the window class (the application's name, which is the program's) and the
// desktop entry itself.
TEST(Install, EntriesNameWhatIsInstalled) {
    const Staged staged("/usr");
    ASSERT_EQ(staged.result().status, 0) << staged.result().err;
    auto entry = DesktopEntry(staged / "share/applications/krellix-vorn.desktop");

    const std::string exec = entry["Exec"].substr(0, entry["Exec"].find(' '));
    EXPECT_TRUE(fs::exists(staged / ("bin/" + exec))) << "Exec=" << entry["Exec"];
    EXPECT_EQ(entry["StartupWMClass"], exec);
    EXPECT_EQ(entry["Name"], "Krellix Vorn");
    EXPECT_EQ(entry["Categories"], "Game;ArcadeGame;");
    EXPECT_TRUE(
        fs::exists(staged / ("share/icons/hicolor/scalable/apps/" + entry["Icon"] + ".svg")))
        << "Icon=" << entry["Icon"];
    for (const int size : kIconSizes) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(
            fs::exists(staged / ("share/icons/hicolor/" + dir + "/apps/" + entry["Icon"] + ".png")))
            << dir;
    }

    const std::string metainfo =
        ReadFile(staged / "share/metainfo/org.krellixvorn.KrellixVorn.metainfo.xml");
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">krellix-vorn.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<binary>" + exec + "</binary>"), std::string::npos);
}

// The name and version are set in one place: every installed file that shows them, and the
// game itself, say the same. The manual page lists the game's options.
TEST(Install, EveryFileNamesTheSameGameAndVersion) {
    const Staged staged("/usr");
    ASSERT_EQ(staged.result().status, 0) << staged.result().err;
    const std::string name = identity::kName;
    const std::string version = identity::kVersion;

    EXPECT_EQ(DesktopEntry(staged / "share/applications/krellix-vorn.desktop")["Name"], name);
    const std::string metainfo =
        ReadFile(staged / "share/metainfo/org.krellixvorn.KrellixVorn.metainfo.xml");
    EXPECT_NE(metainfo.find("<name>" + name + "</name>"), std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"" + version + "\""), std::string::npos);

    const ProcessResult man =
        RunProcess(Which("gzip"), "", {"-dc", staged / "share/man/man6/krellix-vorn.6.gz"});
    ASSERT_EQ(man.status, 0) << man.err;
    EXPECT_NE(man.out.find("\n.TH KRELLIX-VORN 6 \""), std::string::npos);
    EXPECT_NE(man.out.find("\" \"" + name + " " + version + "\" \"Games\"\n"), std::string::npos);
    for (const char* option : {".BR \\-h \", \" \\-\\-help\n", ".BR \\-v \", \" \\-\\-version\n",
                               ".BI \\-platform \" name\"\n"}) {
        EXPECT_NE(man.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(man.out.find('@'), std::string::npos) << "a template value was left unfilled";

    const ProcessResult game = RunProcess(staged / "bin/krellix-vorn", "", {"--version"});
    EXPECT_EQ(Lines(game.out).at(0), name + " " + version);
}

// An optimised build is hardened as Debian builds its own packages; Debian's own checker reads
// the installed program.
TEST(Install, TheInstalledGameIsHardened) {
    if (!KRELLIX_HARDENED) {
        GTEST_SKIP() << "a debug or sanitizer build is not hardened";
    }
    const std::string checker = Which("hardening-check");
    if (checker.empty()) {
        GTEST_SKIP() << "hardening-check is not installed (Debian package devscripts; `make test` "
                        "installs it)";
    }
    const Staged staged("/usr");
    ASSERT_EQ(staged.result().status, 0) << staged.result().err;
    const ProcessResult r = RunProcess(checker, "", {staged / "bin/krellix-vorn"});
    for (const char* property : {" Position Independent Executable: yes\n",
                                 " Stack protected: yes\n", " Fortify Source functions: yes",
                                 " Read-only relocations: yes\n", " Immediate binding: yes\n"}) {
        EXPECT_NE(r.out.find(property), std::string::npos) << property << "\n" << r.out << r.err;
    }
}

}  // namespace
