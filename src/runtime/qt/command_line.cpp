// SPDX-License-Identifier: MIT
#include "runtime/qt/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <string_view>
#include <utility>

#include "identity.h"
#include "runtime/unseen_characters.h"

namespace {

// How an option takes its value: None takes none, Separate takes only the next word, and
// SeparateOrJoined takes the next word or the text after '='.
enum class Value { None, Separate, SeparateOrJoined };

// One row in both tables below: the option's name without its dashes, and how it takes a value.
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

// Below 1 the form's text is too small to read; above 10 no screen of today has the room.
constexpr double kSmallestScale = 1.0;
// The refusal for --scale and the help text both spell this range out as "1 to 10", so changing
// either constant means changing that text as well.
constexpr double kLargestScale = 10.0;

// The game's own options, with a value (--scale 2 or --scale=2) or without; TakeOutOwnOptions
// takes them out of argv before the toolkit reads it.
constexpr ToolkitOption kOwnOptions[] = {
    {"scale", Value::SeparateOrJoined},  {"fullscreen", Value::None},
    {"record", Value::SeparateOrJoined}, {"force", Value::None},
    {"replay", Value::SeparateOrJoined},
};

std::string Program() {
    return identity::kProgram;
}

std::string HelpText() {
    return "Usage: " + Program() + " [OPTION]...\n" + identity::kName +
           ", a ball-and-paddle arcade game.\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -v, --version    show the name and version and exit\n"
           "  --scale FACTOR   open the window FACTOR times the game's own size (1 to 10;\n"
           "                   1.5, 2...); Ctrl+Plus, Ctrl+Minus and Ctrl+0 step it later\n"
           "  --fullscreen     start in full screen; F11 toggles it\n"
           "  --record FILE    write the game to FILE as it is played, to watch or replay it\n"
           "  --force          let --record replace a FILE that is there already\n"
           "  --replay FILE    show the game recorded in FILE; Escape ends it\n"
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

// Every usage error goes through here: exit status 2, nothing on standard output, and one line on
// standard error that names the program and points to --help.
CommandLine Refuse(const std::string& why) {
    return Stop(2, "", Program() + ": " + why + "; '" + Program() + " --help' lists the options\n");
}

}  // namespace

// Checks run in a fixed order: parse errors, toolkit values joined with '=', stray words, help,
// version, then the game's own values. So "--help foo" is refused rather than helped, and -h wins
// over -v.
CommandLine ReadCommandLine(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // The parser always takes the first word as the program's name and skips it, so an empty argv
    // gets a name to skip.
    if (arguments.isEmpty()) {
        arguments.append(QString::fromLatin1(identity::kProgram));
    }

    QCommandLineParser parser;
    // The toolkit spells its options with one dash (-platform, -style), and so the whole line is
    // read that way; -h and -v still work, as names of their own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // The value name makes the parser expect a value for the option. The description stays empty
    // because HelpText is written by hand.
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("FACTOR"));
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption record(QStringLiteral("record"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption replay(QStringLiteral("replay"), QString(), QStringLiteral("FILE"));
    for (const QCommandLineOption* option : {&scale, &fullScreen, &record, &force, &replay}) {
        parser.addOption(*option);
    }
    // Each toolkit option is declared so that the parser does not refuse it as unknown. Each one
    // that takes a value gets a value name, so its value is consumed and not left as a stray word.
    for (const ToolkitOption& option : kToolkitOptions) {
        QCommandLineOption toolkit(QString::fromLatin1(option.name));
        if (option.value != Value::None) {
            toolkit.setValueName(QStringLiteral("value"));
        }
        parser.addOption(toolkit);
    }

    // Parsing fails on an unknown option, on a missing value, or on a value given to an option
    // that takes none.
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
        // Only the first character is lowered. For example, "Missing value after '-platform'."
        // becomes "missing value after '-platform'" inside the refusal line.
        return Refuse(why.left(1).toLower().toStdString() + why.mid(1).toStdString());
    }
    // The parser accepts "-platform=xcb", but the toolkit reads a Separate option only in its
    // spaced form. Such a word is therefore refused here, before the toolkit starts, and the
    // refusal quotes it.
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
    // Any word that is neither an option nor an option's value lands here.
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
    if (parser.isSet(scale)) {
        const QString factor = parser.value(scale);
        bool number = false;
        play.scale = factor.toDouble(&number);
        // The range is tested inside one negation, so a NaN is refused too, because every
        // comparison with NaN is false. For example, "0.5" is refused, "abc" fails the number
        // check, and "2" is kept.
        if (!number || !(play.scale >= kSmallestScale && play.scale <= kLargestScale)) {
            return Refuse("--scale takes a number from 1 to 10, not " +
                          QuotedWord(factor.toStdString()));
        }
    }
    play.fullScreen = parser.isSet(fullScreen);
    // Both file options are handled by one loop over pairs of option and target field. The name is
    // turned back into the local 8-bit encoding that argv was decoded from.
    for (const auto& [option, file] :
         {std::pair{&record, &play.recordFile}, std::pair{&replay, &play.replayFile}}) {
        if (parser.isSet(*option)) {
            *file = parser.value(*option).toLocal8Bit().toStdString();
            if (file->empty()) {
                // An empty value, as in "--record=" or --record "", is refused under the option's
                // first name, for example "--record needs a file name".
                return Refuse("--" + option->names().first().toStdString() + " needs a file name");
            }
        }
    }
    play.force = parser.isSet(force);
    // This test comes before the --force test, so "--force --replay x" is refused with the --force
    // message, because --record is empty there.
    if (!play.recordFile.empty() && !play.replayFile.empty()) {
        return Refuse("--record and --replay cannot go together");
    }
    if (play.force && play.recordFile.empty()) {
        return Refuse("--force goes with --record");
    }
    return play;
}

// Removes the game's own options, and their values when spaced, from argv in place, and keeps
// argv[0] and the order of the rest. It relies on ReadCommandLine having accepted the same argv,
// so a spaced value is always the next word.
void TakeOutOwnOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        // For example, "--scale=2" gives 2 dashes, the word "scale=2", the name "scale" and joined
        // true, so it is dropped alone. "--scale 2" is not joined, so the next word goes with it.
        // A word with no dashes is always kept.
        const std::size_t dashes = word.starts_with("--") ? 2 : word.starts_with('-') ? 1 : 0;
        word.remove_prefix(dashes);
        // When there is no '=', find returns npos and substr keeps the whole word, so joined comes
        // out false.
        const std::string_view name = word.substr(0, word.find('='));
        const bool joined = name.size() < word.size();
        const auto own = std::find_if(std::begin(kOwnOptions), std::end(kOwnOptions),
                                      [&](const ToolkitOption& o) { return name == o.name; });
        if (dashes == 0 || own == std::end(kOwnOptions) || (joined && own->value == Value::None)) {
            argv[kept++] = argv[i];
        } else if (own->value != Value::None && !joined) {
            ++i;  // its value, which ReadCommandLine has checked
        }
    }
    argc = kept;
    // The language guarantees argv[argc] is a null pointer, so a slot exists there for the new end
    // marker.
    argv[argc] = nullptr;
}

// Called after the toolkit has taken the options it reads. Anything left after argv[0] is refused,
// naming only the first leftover word. The result is only the error text, and it is empty when
// nothing is left.
std::string LeftOverArguments(int argc, const char* const* argv) {
    if (argc <= 1) {
        return {};
    }
    return Refuse("the toolkit did not take " + QuotedWord(argv[1])).err;
}
