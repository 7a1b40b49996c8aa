// SPDX-License-Identifier: MIT
#include "runtime/qt/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <string_view>
#include <utility>

#include "identity.h"
#include "runtime/unseen_characters.h"

namespace {

enum class Value { None, Separate, SeparateOrJoined };

struct ToolkitOption {
    const char* name;
    Value value;  // Joined: -style=Fusion; the toolkit reads only these few that way
};

// The options QGuiApplication, its X11 platform and QApplication read. One that the platform in
// use does not read (-display on Wayland) is left in argv, and refused after the toolkit starts.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", Value::Separate},
    {"platformpluginpath", Value::Separate},
    {"platformtheme", Value::Separate},
    {"plugin", Value::Separate},
    {"qmljsdebugger", Value::SeparateOrJoined},
    {"qwindowgeometry", Value::Separate},
    {"qwindowicon", Value::Separate},
    {"qwindowtitle", Value::Separate},
    {"session", Value::Separate},
    {"display", Value::Separate},
    {"geometry", Value::Separate},
    {"title", Value::Separate},
    {"icon", Value::Separate},
    {"name", Value::Separate},
    {"style", Value::SeparateOrJoined},
    {"stylesheet", Value::SeparateOrJoined},
    {"reverse", Value::None},
    {"widgetcount", Value::None},
    {"nograb", Value::None},
    {"dograb", Value::None},
    {"testability", Value::None},
};

std::string Program() {
    return identity::kProgram;
}

std::string HelpText() {
    return "Usage: " + Program() + " [OPTION]...\n" + identity::kName +
           ", a ball-and-paddle arcade game.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the name and version and exit\n"
           "  --record FILE  write the game to FILE as it is played, to watch or replay it\n"
           "  --force        let --record replace a FILE that is there already\n"
           "  --replay FILE  show the game recorded in FILE; Escape ends it\n"
           "\n"
           "The toolkit's own options work too, such as -platform xcb|wayland|offscreen,\n"
           "-display DISPLAY, -style STYLE and -reverse. More in " +
           Program() + "(6).\n";
}

std::string VersionText() {
    return std::string(identity::kName) + " " + identity::kVersion + "\n" +
           identity::kCreditProgramming + ".\nFree software under the MIT licence.\n";
}

// The program writes `out` and `err` and exits with `status`, without playing.
CommandLine Stop(int status, std::string out, std::string err) {
    CommandLine stop;
    stop.play = false;
    stop.status = status;
    stop.out = std::move(out);
    stop.err = std::move(err);
    return stop;
}

CommandLine Refuse(const std::string& why) {
    return Stop(2, "", Program() + ": " + why + "; '" + Program() + " --help' lists the options\n");
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (arguments.isEmpty()) {
        arguments.append(QString::fromLatin1(identity::kProgram));
    }

    QCommandLineParser parser;
    // The toolkit spells its options with one dash (-platform, -style), and so the whole line is
    // read that way; -h and -v still work, as names of their own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption record(QStringLiteral("record"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption replay(QStringLiteral("replay"), QString(), QStringLiteral("FILE"));
    for (const QCommandLineOption* option : {&record, &force, &replay}) {
        parser.addOption(*option);
    }
    for (const ToolkitOption& option : kToolkitOptions) {
        QCommandLineOption toolkit(QString::fromLatin1(option.name));
        if (option.value != Value::None) {
            toolkit.setValueName(QStringLiteral("value"));
        }
        parser.addOption(toolkit);
    }

    if (!parser.parse(arguments)) {
        // The option as the user typed it is quoted safely; the toolkit's other complaints
        // name only options of our own table.
        if (!parser.unknownOptionNames().isEmpty()) {
            return Refuse("unknown option " +
                          QuotedWord(parser.unknownOptionNames().first().toStdString()));
        }
        // "Missing value after '-platform'." as a clause of our one line.
        QString why = parser.errorText().simplified();
        if (why.endsWith(QLatin1Char('.'))) {
            why.chop(1);
        }
        return Refuse(why.left(1).toLower().toStdString() + why.mid(1).toStdString());
    }
    for (const ToolkitOption& option : kToolkitOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (option.value == Value::Separate) {
            for (const QString& argument : arguments) {
                if (argument.startsWith(QLatin1Char('-') + name + QLatin1Char('=')) ||
                    argument.startsWith(QStringLiteral("--") + name + QLatin1Char('='))) {
                    return Refuse("the toolkit reads '-" + name.toStdString() +
                                  " VALUE', with a space, not " +
                                  QuotedWord(argument.toStdString()));
                }
            }
        }
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refuse("unexpected argument " +
                      QuotedWord(parser.positionalArguments().first().toStdString()));
    }
    if (parser.isSet(help)) {
        return Stop(0, HelpText(), "");
    }
    if (parser.isSet(version)) {
        return Stop(0, VersionText(), "");
    }
    CommandLine play;
    for (const auto& [option, file] :
         {std::pair{&record, &play.recordFile}, std::pair{&replay, &play.replayFile}}) {
        if (parser.isSet(*option)) {
            *file = parser.value(*option).toLocal8Bit().toStdString();
            if (file->empty()) {
                return Refuse("--" + option->names().first().toStdString() + " needs a file name");
            }
        }
    }
    play.force = parser.isSet(force);
    if (!play.recordFile.empty() && !play.replayFile.empty()) {
        return Refuse("--record and --replay cannot go together");
    }
    if (play.force && play.recordFile.empty()) {
        return Refuse("--force goes with --record");
    }
    return play;
}

void TakeOutOwnOptions(int& argc, char** argv) {
    struct Own {
        std::string_view name;
        bool takesFile;
    };
    constexpr Own kOwn[] = {{"record", true}, {"force", false}, {"replay", true}};
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        const std::size_t dashes = word.starts_with("--") ? 2 : word.starts_with('-') ? 1 : 0;
        word.remove_prefix(dashes);
        const Own* own = nullptr;
        bool joined = false;
        for (const Own& o : kOwn) {
            if (dashes > 0 && word == o.name) {
                own = &o;
            } else if (dashes > 0 && o.takesFile && word.starts_with(o.name) &&
                       word.substr(o.name.size()).starts_with('=')) {
                own = &o;
                joined = true;
            }
        }
        if (own == nullptr) {
            argv[kept++] = argv[i];
        } else if (own->takesFile && !joined) {
            ++i;  // its file
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}

std::string LeftOverArguments(int argc, const char* const* argv) {
    if (argc <= 1) {
        return {};
    }
    return Refuse("the toolkit did not take " + QuotedWord(argv[1])).err;
}
