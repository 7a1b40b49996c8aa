// SPDX-License-Identifier: MIT
#include "runtime/qt/bell.h"

#include <alsa/asoundlib.h>
#include <canberra.h>
#include <dlfcn.h>

#include <QFile>
#include <QStandardPaths>
#include <cstdint>
#include <utility>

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

// The few functions of libcanberra the bell calls, looked up when the first beep needs them:
// a game that never beeps never loads the sound stack. The library stays loaded for the rest of
// the run, as its sound server connections expect.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
    decltype(&ca_context_play) play = nullptr;

    bool load(const char* library) {
        void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return false;
        }
        return find(handle, create, "ca_context_create") &&
               find(handle, changeProps, "ca_context_change_props") &&
               find(handle, open, "ca_context_open") &&
               find(handle, destroy, "ca_context_destroy") &&
               find(handle, cancel, "ca_context_cancel") && find(handle, play, "ca_context_play");
    }

private:
    template <typename Function>
    static bool find(void* handle, Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        return function != nullptr;
    }
};

// ALSA's messages are silenced before libcanberra's ALSA backend can open a device; where ALSA
// itself is missing there is nothing to silence.
void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (auto* setHandler = reinterpret_cast<decltype(&snd_lib_error_set_handler)>(
            dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(QuietAlsa);
    }
}

class CanberraBell : public SoundPlayer {
public:
    CanberraBell(const Canberra& ca, ca_context* context, QByteArray file)
        : ca_(ca), context_(context), file_(std::move(file)) {}
    ~CanberraBell() override { ca_.destroy(context_); }

    bool play() override {
        // A bell still sounding is cut short, not waited for.
        ca_.cancel(context_, kBellId);
        return ca_.play(context_, kBellId, CA_PROP_MEDIA_FILENAME, file_.constData(),
                        CA_PROP_EVENT_DESCRIPTION, "Beep", nullptr) == CA_SUCCESS;
    }

private:
    Canberra ca_;
    ca_context* context_;
    QByteArray file_;
};

}  // namespace

std::unique_ptr<SoundPlayer> OpenSoundThemeBell(const char* library, const BellOwner& owner) {
    QByteArray file = BellFile();
    if (file.isEmpty()) {
        return nullptr;
    }
    QuietenAlsa();
    Canberra ca;
    if (!ca.load(library)) {
        return nullptr;
    }
    ca_context* context = nullptr;
    if (ca.create(&context) != CA_SUCCESS) {
        return nullptr;
    }
    for (const auto& [property, value] :
         {std::pair{CA_PROP_APPLICATION_NAME, &owner.name},
          std::pair{CA_PROP_APPLICATION_ICON_NAME, &owner.iconName}}) {
        if (!value->empty()) {
            ca.changeProps(context, property, value->c_str(), nullptr);
        }
    }
    if (ca.open(context) != CA_SUCCESS) {
        ca.destroy(context);
        return nullptr;
    }
    return std::make_unique<CanberraBell>(ca, context, std::move(file));
}

Bell::Bell(Opener open, std::function<void()> fallback)
    : shared_(std::make_shared<Shared>()), fallback_(std::move(fallback)) {
    shared_->open = std::move(open);
}

Bell::~Bell() {
    bool waitingInSoundSystem = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        waitingInSoundSystem = shared_->inSoundSystem;
    }
    shared_->wake.notify_one();
    if (!thread_.joinable()) {
        return;
    }
    if (waitingInSoundSystem) {
        thread_.detach();  // a sound server that never answers must not keep the program alive
    } else {
        thread_.join();
    }
}

void Bell::ring() {
    if (shared_->soundless) {
        fallBack();
        return;
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending = true;
        if (!thread_.joinable()) {
            shared_->inSoundSystem = true;  // opening it, first of all
            thread_ = std::thread([shared = shared_, this] { run(shared, this); });
        }
    }
    shared_->wake.notify_one();
}

void Bell::fallBack() {
    ++fellBack_;
    fallback_();
}

// `bell` is only used while the lock is held and the bell has not begun to go.
void Bell::run(const std::shared_ptr<Shared>& shared, Bell* bell) {
    const std::unique_ptr<SoundPlayer> player = shared->open();
    shared->soundless = !player;
    std::unique_lock lock(shared->mutex);
    shared->inSoundSystem = false;
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->pending || shared->stopping; });
        if (shared->stopping) {
            return;
        }
        shared->pending = false;
        bool sounded = false;
        if (player) {
            shared->inSoundSystem = true;
            lock.unlock();
            ++shared->played;
            sounded = player->play();
            lock.lock();
            shared->inSoundSystem = false;
        }
        if (!sounded && !shared->stopping) {
            QMetaObject::invokeMethod(bell, &Bell::fallBack, Qt::QueuedConnection);
        }
    }
}
