// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <thread>
#include <utility>

// The game itself on a display of its own (Xvfb), as a desktop runs it: what happens when
// something else destroys its window, and what it leaves behind on the machine.

namespace {

// An Xvfb server for one test; stopped with it. It does not reset when its last client leaves,
// since a client that connects during a reset is turned away.
class VirtualDisplay {
public:
    VirtualDisplay() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        if (server_.waitForReadyRead(10000)) {
            name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
        }
    }
    ~VirtualDisplay() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    const QString& name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// The top-level window called `title` on the display, or 0.
xcb_window_t FindWindow(xcb_connection_t* c, const QByteArray& title) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    xcb_window_t found = 0;
    if (tree == nullptr) {
        return found;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i) {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
            nullptr);
        if (name != nullptr) {
            const QByteArray value(static_cast<const char*>(xcb_get_property_value(name)),
                                   xcb_get_property_value_length(name));
            found = value == title ? children[i] : 0;
            free(name);
        }
    }
    free(tree);
    return found;
}

struct Surroundings {
    const char* name;
    bool sessionBus;  // a session bus named in the environment
};

void PrintTo(const Surroundings& s, std::ostream* os) {
    *os << s.name;
}

class Desktop : public testing::TestWithParam<Surroundings> {};

// A window destroyed from outside (a window manager's force-close, `xdotool windowclose`) ends
// the game as File > Exit does; and the game starts no helper that outlives it (a D-Bus daemon
// autolaunched for it would run `dbus-launch`, here a stand-in that leaves a mark) and writes
// nothing into the player's home.
TEST_P(Desktop, ADestroyedWindowEndsTheGameWhichLeavesNothingBehind) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QTemporaryDir home, bin, runtime;
    const QString mark = bin.filePath(QStringLiteral("dbus-launch-ran"));
    QFile launcher(bin.filePath(QStringLiteral("dbus-launch")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 1\n").arg(mark).toUtf8());
    launcher.close();
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":") + env.value("PATH"));
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_CACHE_HOME",
                             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "DBUS_SESSION_BUS_ADDRESS"}) {
        env.remove(QString::fromLatin1(name));
    }
    if (GetParam().sessionBus) {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("no-bus")));
    }
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(KRELLIX_GAME), {});
    ASSERT_TRUE(game.waitForStarted(10000));

    xcb_connection_t* c = xcb_connect(display.name().toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    xcb_window_t window = 0;
    for (int i = 0; i < 200 && window == 0; ++i) {
        window = FindWindow(c, "Krellix Vorn");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(window, 0u) << "the game's window never appeared";
    QTest::qWait(500);  // the game settles at its prompt, the first frame painted
    xcb_destroy_window(c, window);
    xcb_flush(c);

    const bool finished = game.waitForFinished(10000);
    if (!finished) {
        game.kill();
        game.waitForFinished(5000);
    }
    xcb_disconnect(c);
    EXPECT_TRUE(finished) << "the game outlived its window";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(mark)) << "the game had a D-Bus daemon started for it";
    QStringList written;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        written << it.next();
    }
    EXPECT_EQ(written, QStringList());
}

// A lone box destroyed from outside returns its default button: OK, or Yes for a question.
TEST(Desktop, ABoxDestroyedFromOutsideAnswersWithItsDefaultButton) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    xcb_connection_t* c = xcb_connect(display.name().toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    for (const auto& [buttons, answer] : {std::pair{"ok", "1"}, std::pair{"yesno", "6"}}) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(KRELLIX_BOX_PROBE), {QString::fromLatin1(buttons)});
        ASSERT_TRUE(probe.waitForStarted(10000));
        xcb_window_t box = 0;
        for (int i = 0; i < 200 && box == 0; ++i) {
            box = FindWindow(c, "Probe");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(box, 0u) << buttons << ": the box never appeared";
        QTest::qWait(300);
        xcb_destroy_window(c, box);
        xcb_flush(c);
        const bool finished = probe.waitForFinished(10000);
        if (!finished) {
            probe.kill();
            probe.waitForFinished(5000);
        }
        EXPECT_TRUE(finished) << buttons << ": still waiting on a box that is gone";
        EXPECT_EQ(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(),
                  QString::fromLatin1(answer))
            << buttons;
    }
    xcb_disconnect(c);
}

// xdotool on `display`: its output, trimmed.
QString Xdotool(const QString& display, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A message box whose window something else destroys is answered with its default button, and
// the game goes on: here About, after which File > Exit still ends the game.
TEST(Desktop, ABoxDestroyedFromOutsideIsAnsweredAndTheGameGoesOn) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "xdotool is not installed (make test installs it)";
    }
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QTemporaryDir home, runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(KRELLIX_GAME), {});
    ASSERT_TRUE(game.waitForStarted(10000));
    const auto windows = [&] {
        return Xdotool(display.name(), {QStringLiteral("search"), QStringLiteral("--name"),
                                        QStringLiteral("^Krellix Vorn$")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QStringList found;
    for (int i = 0; i < 200 && found.isEmpty(); ++i) {
        found = windows();
        QTest::qWait(50);
    }
    ASSERT_EQ(found.size(), 1) << "the game's window never appeared";
    const QString window = found.front();
    QTest::qWait(500);
    int left = 0, top = 0;
    for (const QString& line : Xdotool(display.name(), {QStringLiteral("getwindowgeometry"),
                                                        QStringLiteral("--shell"), window})
                                   .split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("X="))) {
            left = line.mid(2).toInt();
        } else if (line.startsWith(QStringLiteral("Y="))) {
            top = line.mid(2).toInt();
        }
    }
    const auto click = [&](int x, int y) {
        Xdotool(display.name(),
                {QStringLiteral("mousemove"), QString::number(left + x), QString::number(top + y),
                 QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(400);
    };
    const auto key = [&](const char* name) {
        Xdotool(display.name(), {QStringLiteral("key"), QString::fromLatin1(name)});
        QTest::qWait(300);
    };
    // Help > About: Help is the last menu, About its last item.
    click(300, 200);
    key("alt+h");
    key("Up");
    key("Return");
    QString box;
    for (int i = 0; i < 100 && box.isEmpty(); ++i) {
        for (const QString& id : windows()) {
            box = id != window ? id : box;
        }
        QTest::qWait(50);
    }
    ASSERT_FALSE(box.isEmpty()) << "About did not open";
    Xdotool(display.name(), {QStringLiteral("windowclose"), box});
    QTest::qWait(500);

    // File > Exit, from the menu bar's first item, as a player with a mouse does.
    click(15, 9);
    key("Up");
    key("Return");
    // The waits above let the process's end be seen already.
    const bool finished = game.state() == QProcess::NotRunning || game.waitForFinished(10000);
    if (!finished) {
        game.kill();
        game.waitForFinished(5000);
    }
    EXPECT_TRUE(finished) << "the game still waits on a box that is gone";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Game, Desktop,
                         testing::Values(Surroundings{"WithoutASessionBus", false},
                                         Surroundings{"WithASessionBusThatIsGone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sound stack is loaded by the first beep, not by the dynamic loader at start: the game
// starts, and rings the display's bell, where the sound library is missing.
TEST(GameProgram, NeedsNoSoundLibraryToStart) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(KRELLIX_GAME)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QByteArray libraries = ldd.readAllStandardOutput();
    ASSERT_TRUE(libraries.contains("libQt6Widgets")) << libraries.constData();
    for (const char* sound : {"libcanberra", "libasound", "libvorbis", "libltdl"}) {
        EXPECT_FALSE(libraries.contains(sound)) << sound;
    }
}

}  // namespace
