// SPDX-License-Identifier: MIT
#include "runtime/qt/bell.h"

#include <alsa/asoundlib.h>
#include <canberra.h>

#include <QApplication>
#include <cstdint>

#include "identity.h"

namespace {

constexpr std::uint32_t kBellId = 1;

// ALSA writes its own complaints to stderr when a machine has no sound card; the game has
// nothing to say about that and rings the display's bell instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class CanberraBell : public SoundPlayer {
public:
    explicit CanberraBell(ca_context* context) : context_(context) {}
    ~CanberraBell() override { ca_context_destroy(context_); }

    bool play() override {
        // A bell still sounding is cut short, not waited for.
        ca_context_cancel(context_, kBellId);
        return ca_context_play(context_, kBellId, CA_PROP_EVENT_ID, "bell",
                               CA_PROP_EVENT_DESCRIPTION, "Beep", CA_PROP_CANBERRA_CACHE_CONTROL,
                               "permanent", nullptr) == CA_SUCCESS;
    }

private:
    ca_context* context_;
};

}  // namespace

std::unique_ptr<SoundPlayer> OpenSoundThemeBell() {
    snd_lib_error_set_handler(QuietAlsa);
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS) {
        return nullptr;
    }
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, identity::kName,
                            CA_PROP_APPLICATION_ICON_NAME, identity::kProgram, nullptr);
    if (ca_context_open(context) != CA_SUCCESS) {
        ca_context_destroy(context);
        return nullptr;
    }
    return std::make_unique<CanberraBell>(context);
}

Bell::Bell() : Bell(&OpenSoundThemeBell, [] { QApplication::beep(); }) {}

Bell::Bell(Opener open, std::function<void()> fallback)
    : open_(std::move(open)), fallback_(std::move(fallback)) {}

Bell::~Bell() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Bell::ring() {
    if (soundless_) {
        fallBack();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

void Bell::fallBack() {
    ++fellBack_;
    fallback_();
}

void Bell::run() {
    const std::unique_ptr<SoundPlayer> player = open_();
    soundless_ = !player;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (stopping_) {
            return;
        }
        pending_ = false;
        lock.unlock();
        bool sounded = false;
        if (player) {
            ++played_;
            sounded = player->play();
        }
        if (!sounded) {
            QMetaObject::invokeMethod(this, &Bell::fallBack, Qt::QueuedConnection);
        }
        lock.lock();
    }
}
