// SPDX-License-Identifier: MIT
#include "runtime/qt/bell.h"

#include <alsa/asoundlib.h>
#include <canberra.h>

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <cstdint>

#include "identity.h"

namespace {

constexpr std::uint32_t kBellId = 1;

// ALSA writes its own complaints to stderr when a machine has no sound card; the game has
// nothing to say about that and rings the display's bell instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The freedesktop sound theme's bell, found in the data directories as libcanberra would find
// it. Playing the file by name keeps libcanberra from keeping its own cache of theme look-ups,
// a file in the player's home (~/.cache/event-sound-cache.tdb.*) that nothing else needs.
QByteArray BellFile() {
    for (const char* kind : {"oga", "ogg", "wav"}) {
        const QString path = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation,
            QStringLiteral("sounds/freedesktop/stereo/bell.%1").arg(QLatin1String(kind)));
        if (!path.isEmpty()) {
            return QFile::encodeName(path);
        }
    }
    return {};
}

class CanberraBell : public SoundPlayer {
public:
    CanberraBell(ca_context* context, QByteArray file)
        : context_(context), file_(std::move(file)) {}
    ~CanberraBell() override { ca_context_destroy(context_); }

    bool play() override {
        // A bell still sounding is cut short, not waited for.
        ca_context_cancel(context_, kBellId);
        return ca_context_play(context_, kBellId, CA_PROP_MEDIA_FILENAME, file_.constData(),
                               CA_PROP_EVENT_DESCRIPTION, "Beep", nullptr) == CA_SUCCESS;
    }

private:
    ca_context* context_;
    QByteArray file_;
};

}  // namespace

std::unique_ptr<SoundPlayer> OpenSoundThemeBell() {
    QByteArray file = BellFile();
    if (file.isEmpty()) {
        return nullptr;
    }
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
    return std::make_unique<CanberraBell>(context, std::move(file));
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
