// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Something that starts the bell sound and returns without waiting for it to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // False when no sound could be started.
    virtual bool play() = 0;
};

// Whose sound it is, as a sound system's mixer shows it: the application's name and its icon's.
// An empty one is left to the sound system.
struct BellOwner {
    std::string name;
    std::string iconName;
};

// The desktop sound theme's "bell" through libcanberra, loaded from `library` by the dynamic
// loader when this is first called; nullptr where the library, the sound file or a sound system
// is missing.
inline constexpr const char* kCanberraLibrary = "libcanberra.so.0";
std::unique_ptr<SoundPlayer> OpenSoundThemeBell(const char* library = kCanberraLibrary,
                                                const BellOwner& owner = {});

// The game's beep. ring() only hands the work to a thread of the bell's own and returns at once,
// so a slow sound system never holds up a tick. Rings that arrive while a sound is being started
// fold into one: beeps never queue behind each other. Where no sound can be played, the
// display's bell rings instead. Nor does the end of the game wait for the sound system: a bell
// that goes while its thread is inside it leaves the thread to finish, or to end with the process.
class Bell : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<std::unique_ptr<SoundPlayer>()>;

    // `open` runs on the bell's thread at the first ring; `fallback` on the caller's thread.
    Bell(Opener open, std::function<void()> fallback);
    ~Bell() override;

    void ring();

    // How many times the sound player was asked to play, and how often the fallback rang.
    long played() const { return shared_->played; }
    long fellBack() const { return fellBack_; }

private:
    // What the bell's thread uses: it outlives the bell while the thread is in the sound system.
    struct Shared {
        Opener open;
        std::mutex mutex;
        std::condition_variable wake;
        bool pending = false;
        bool stopping = false;
        bool inSoundSystem = false;
        std::atomic<bool> soundless = false;
        std::atomic<long> played = 0;
    };
    static void run(const std::shared_ptr<Shared>& shared, Bell* bell);
    void fallBack();

    std::shared_ptr<Shared> shared_;
    std::function<void()> fallback_;
    std::thread thread_;
    std::atomic<long> fellBack_ = 0;
};
