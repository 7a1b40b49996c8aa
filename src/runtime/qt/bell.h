// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Something that starts the bell sound and returns without waiting for it to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // False when no sound could be started.
    virtual bool play() = 0;
};

// The desktop sound theme's "bell" through libcanberra, loaded from `library` by the dynamic
// loader when this is first called; nullptr where the library, the sound file or a sound system
// is missing.
inline constexpr const char* kCanberraLibrary = "libcanberra.so.0";
std::unique_ptr<SoundPlayer> OpenSoundThemeBell(const char* library = kCanberraLibrary);

// The game's beep. ring() only hands the work to a thread of the bell's own and returns at once,
// so a slow sound system never holds up a tick. Rings that arrive while a sound is being started
// fold into one: beeps never queue behind each other. Where no sound can be played, the
// display's bell rings instead.
class Bell : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<std::unique_ptr<SoundPlayer>()>;

    // The sound theme's bell, with QApplication::beep() as the fallback.
    Bell();
    // `open` runs on the bell's thread at the first ring; `fallback` on the caller's thread.
    Bell(Opener open, std::function<void()> fallback);
    ~Bell() override;

    void ring();

    // How many times the sound player was asked to play, and how often the fallback rang.
    long played() const { return played_; }
    long fellBack() const { return fellBack_; }

private:
    void run();
    void fallBack();

    Opener open_;
    std::function<void()> fallback_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool pending_ = false;
    bool stopping_ = false;
    std::atomic<bool> soundless_ = false;
    std::atomic<long> played_ = 0;
    std::atomic<long> fellBack_ = 0;
};
