// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "runtime/qt/bell.h"
#include "support/subprocess.h"

namespace {

// A guard against hanging, not a measure of speed: conditions that hold at once still get ten
// seconds on a loaded machine.
bool EventuallyTrue(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A sound player that stays in play() until it is let go, like a sound system that is slow to
// answer.
struct StuckSound {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    bool letGo = false;

    std::unique_ptr<SoundPlayer> player() {
        struct Player : SoundPlayer {
            StuckSound& sound;
            explicit Player(StuckSound& s) : sound(s) {}
            bool play() override {
                std::unique_lock lock(sound.mutex);
                ++sound.started;
                sound.changed.notify_all();
                sound.changed.wait(lock, [this] { return sound.letGo; });
                return true;
            }
        };
        return std::make_unique<Player>(*this);
    }
    int startedCount() {
        std::lock_guard lock(mutex);
        return started;
    }
    void release() {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    }
};

// A hit and a bounce in one tick, and ticks 3 ms apart, ring faster than a sound starts: the
// rings that come meanwhile neither wait for it nor pile up behind it.
TEST(Bell, RingsDuringASlowStartFoldIntoOneAndNeverWait) {
    StuckSound sound;
    int fellBack = 0;
    {
        Bell bell([&] { return sound.player(); }, [&] { ++fellBack; });
        bell.ring();
        ASSERT_TRUE(EventuallyTrue([&] { return sound.startedCount() == 1; }));
        // Rung from a thread of its own, so that a ring that waited fails instead of hanging.
        std::atomic<int> rung = 0;
        std::thread ringer([&] {
            for (int i = 0; i < 50; ++i) {
                bell.ring();
                ++rung;
            }
        });
        EXPECT_TRUE(EventuallyTrue([&] { return rung == 50; }));
        EXPECT_EQ(sound.startedCount(), 1);
        sound.release();
        ringer.join();
        ASSERT_TRUE(EventuallyTrue([&] { return bell.played() == 2; }));
    }
    EXPECT_EQ(sound.startedCount(), 2);
    EXPECT_EQ(fellBack, 0);
}

// A sound system whose open never answers until it is let go; shared, so that the bell's thread
// may still be inside it when the test is over.
struct HungOpen {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool letGo = false;

    static Bell::Opener opener(const std::shared_ptr<HungOpen>& hung) {
        return [hung]() -> std::unique_ptr<SoundPlayer> {
            std::unique_lock lock(hung->mutex);
            hung->entered = true;
            hung->changed.notify_all();
            hung->changed.wait(lock, [&] { return hung->letGo; });
            return nullptr;
        };
    }
    bool hasEntered() {
        std::lock_guard lock(mutex);
        return entered;
    }
    void release() {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    }
};

// The window closes while the first beep is still opening a sound server that does not answer:
// the bell goes at once, and the game's end does not wait for the server.
TEST(Bell, GoesWhileTheSoundSystemIsStillOpening) {
    const auto hung = std::make_shared<HungOpen>();
    auto bell = std::make_unique<Bell>(HungOpen::opener(hung), [] {});
    bell->ring();
    ASSERT_TRUE(EventuallyTrue([&] { return hung->hasEntered(); }));
    std::atomic<bool> gone = false;
    std::thread ending([&] {
        bell.reset();
        gone = true;
    });
    EXPECT_TRUE(EventuallyTrue([&] { return gone.load(); }));
    EXPECT_FALSE(hung->letGo);  // gone before the sound system answered
    hung->release();
    ending.join();
}

// The same as the program lives it: a process whose bell is stuck opening ends when its main
// returns. Run by the test below in a process of its own.
TEST(Bell, DISABLED_ProcessWithAHungSoundSystem) {
    const auto hung = std::make_shared<HungOpen>();
    Bell bell(HungOpen::opener(hung), [] {});
    bell.ring();
    ASSERT_TRUE(EventuallyTrue([&] { return hung->hasEntered(); }));
    std::fputs("ringing\n", stdout);
}

TEST(Bell, AProcessEndsThoughItsSoundSystemNeverAnswers) {
    const ProcessResult run =
        RunProcess("/proc/self/exe", "",
                   {"--gtest_also_run_disabled_tests",
                    "--gtest_filter=Bell.DISABLED_ProcessWithAHungSoundSystem"},
                   {"QT_QPA_PLATFORM=offscreen"}, std::chrono::seconds(20));
    EXPECT_FALSE(run.timedOut) << "the process waited for the sound system";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ringing"), std::string::npos) << run.out;
}

struct Fallback {
    const char* name;
    bool opens;     // a sound system was found
    bool plays;     // and it played the sound
    long played;    // sounds asked of it for three rings
    long fellBack;  // display bells for three rings
};

void PrintTo(const Fallback& f, std::ostream* os) {
    *os << f.name;
}

class BellFallback : public testing::TestWithParam<Fallback> {};

// Each ring is heard once: from the sound system, or from the display's bell where the sound
// system is missing or cannot play.
TEST_P(BellFallback, EveryRingIsHeardOnce) {
    const Fallback& c = GetParam();
    int displayBells = 0;
    Bell bell(
        [&]() -> std::unique_ptr<SoundPlayer> {
            struct Player : SoundPlayer {
                bool works;
                explicit Player(bool w) : works(w) {}
                bool play() override { return works; }
            };
            if (!c.opens) {
                return nullptr;
            }
            return std::make_unique<Player>(c.plays);
        },
        [&] { ++displayBells; });
    for (int i = 0; i < 3; ++i) {
        bell.ring();
        // One ring at a time, so that none folds into another.
        ASSERT_TRUE(
            EventuallyTrue([&] { return (c.opens ? bell.played() : bell.fellBack()) > i; }));
    }
    EventuallyTrue([&] { return bell.played() >= c.played && bell.fellBack() >= c.fellBack; });
    EXPECT_EQ(bell.played(), c.played);
    EXPECT_EQ(bell.fellBack(), c.fellBack);
    EXPECT_EQ(displayBells, c.fellBack);
}

INSTANTIATE_TEST_SUITE_P(SoundSystems, BellFallback,
                         testing::Values(Fallback{"Plays", true, true, 3, 0},
                                         Fallback{"Missing", false, false, 0, 3},
                                         Fallback{"CannotPlay", true, false, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real sound library, loaded at the first ring, plays the bell into ALSA's null device: a
// sound nobody hears, but played all the same, with no display bell instead.
TEST(SoundLibrary, IsLoadedAtTheFirstRingAndPlays) {
    QTemporaryFile alsaConfig;
    ASSERT_TRUE(alsaConfig.open());
    alsaConfig.write("pcm.!default { type null }\n");
    alsaConfig.flush();
    setenv("CANBERRA_DRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", alsaConfig.fileName().toLocal8Bit().constData(), 1);
    int displayBells = 0;
    {
        Bell bell([] { return OpenSoundThemeBell(); }, [&] { ++displayBells; });
        bell.ring();
        ASSERT_TRUE(EventuallyTrue([&] { return bell.played() == 1; }));
        QTest::qWait(200);  // time for a fallback to arrive, were there one
        EXPECT_EQ(bell.fellBack(), 0);
    }
    EXPECT_EQ(displayBells, 0);
}

// Standard error of this process, caught into a file while the object lives.
class CapturedStderr {
public:
    CapturedStderr() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { restore(); }
    QByteArray text() {
        restore();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

struct NoSound {
    const char* name;
    const char* library;  // the sound library the bell loads
    const char* driver;
    const char* alsaConfig;  // written to a file for ALSA_CONFIG_PATH
};

void PrintTo(const NoSound& n, std::ostream* os) {
    *os << n.name;
}

class BellWithoutSound : public testing::TestWithParam<NoSound> {};

// The real bell where nothing can be heard: no sound library to load, no sound server to reach,
// or a default sound card that does not exist (ALSA has plenty to say about that on its own). Rung
// as fast as the game can, the bell falls back to the display's bell, prints nothing and writes no
// file.
TEST_P(BellWithoutSound, FallsBackSilentlyAndWritesNothing) {
    const NoSound& c = GetParam();
    QTemporaryFile alsaConfig;
    ASSERT_TRUE(alsaConfig.open());
    alsaConfig.write(c.alsaConfig);
    alsaConfig.flush();
    setenv("CANBERRA_DRIVER", c.driver, 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/krellix-vorn-test", 1);
    setenv("ALSA_CONFIG_PATH", alsaConfig.fileName().toLocal8Bit().constData(), 1);
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    setenv("XDG_CACHE_HOME", cache.path().toLocal8Bit().constData(), 1);

    CapturedStderr err;
    int displayBells = 0;
    {
        Bell bell([&] { return OpenSoundThemeBell(c.library); }, [&] { ++displayBells; });
        for (int i = 0; i < 20; ++i) {
            bell.ring();
        }
        ASSERT_TRUE(EventuallyTrue([&] { return displayBells > 0; }));
    }
    EXPECT_EQ(err.text(), QByteArray());
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList());
    unsetenv("XDG_CACHE_HOME");
}

INSTANTIATE_TEST_SUITE_P(Machines, BellWithoutSound,
                         testing::Values(NoSound{"NoSoundLibrary", "libkrellix-no-such-sound.so.0",
                                                 "pulse", ""},
                                         NoSound{"NoSoundServer", kCanberraLibrary, "pulse", ""},
                                         NoSound{"NoSoundCard", kCanberraLibrary, "alsa",
                                                 "pcm.!default { type hw card \"nosuchcard\" }\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
