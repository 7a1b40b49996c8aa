// SPDX-License-Identifier: MIT
#include "desktop/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <string_view>
#include <utility>

#include "identity.h"
#include "runtime/qt/toolkit_options.h"
#include "runtime/unseen_characters.h"

namespace {

// The game's own options, each with a value (--scale 2 or --scale=2) or without; the help text
// below describes them.
struct OwnOption {
    // The name as typed after its dashes and before any '='; TakeOutOwnOptions compares it with
    // exactly that part of each word.
    const char* name;
    const char* value;  // what the help calls its value; nullptr: it takes none
};

// ReadCommandLine registers these with the parser and TakeOutOwnOptions removes them from argv, so
// an option added here is both read and taken out before the toolkit sees argv.
constexpr OwnOption kOwnOptions[] = {
    {"scale", "FACTOR"}, {"fullscreen", nullptr}, {"record", "FILE"},
    {"force", nullptr},  {"replay", "FILE"},
};

// Below 1 the form's text is too small to read; above 10 no screen of today has the room.
constexpr double kSmallestScale = 1.0;
constexpr double kLargestScale = 10.0;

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

// Exit status 2, nothing on standard output, and one line on standard error of the form
// "<program>: why; '<program> --help' lists the options".
CommandLine Refuse(const std::string& why) {
    return Stop(2, "", Program() + ": " + why + "; '" + Program() + " --help' lists the options\n");
}

}  // namespace

// The checks run in a fixed order: parse errors, then the toolkit's own objections, stray
// arguments, help, version, and last the game's values. So --help with a bad --scale still prints
// the help and exits 0, and --help with --version prints only the help.
CommandLine ReadCommandLine(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    if (arguments.isEmpty()) {
        arguments.append(QString::fromLatin1(identity::kProgram));
    }

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const OwnOption& option : kOwnOptions) {
        // A null value name becomes an empty QString, and a QCommandLineOption with no value name
        // takes no value.
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString(),
                                            QString::fromLatin1(option.value)));
    }
    // Registering the toolkit's options lets them parse here instead of being reported as unknown.
    AddToolkitOptions(parser);

    if (!parser.parse(arguments)) {
        // The option as the user typed it is quoted safely; the parser's other complaints name
        // only options of the tables.
        if (!parser.unknownOptionNames().isEmpty()) {
            return Refuse("unknown option " +
                          QuotedWord(parser.unknownOptionNames().first().toStdString()));
        }
        // "Missing value after '-platform'." as a clause of our one line.
        QString why = parser.errorText().simplified();
        if (why.endsWith(QLatin1Char('.'))) {
            why.chop(1);
        }
        // The parser's sentence becomes a clause after "<program>: ": "Missing value after
        // '-platform'." turns into "missing value after '-platform'".
        return Refuse(why.left(1).toLower().toStdString() + why.mid(1).toStdString());
    }
    if (const std::string why = ToolkitMisreading(arguments); !why.empty()) {
        return Refuse(why);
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
    if (parser.isSet(QStringLiteral("scale"))) {
        const QString factor = parser.value(QStringLiteral("scale"));
        bool number = false;
        play.scale = factor.toDouble(&number);
        // Written as a negated range test so that a NaN, for which every comparison is false, is
        // refused as well.
        if (!number || !(play.scale >= kSmallestScale && play.scale <= kLargestScale)) {
            return Refuse("--scale takes a number from 1 to 10, not " +
                          QuotedWord(factor.toStdString()));
        }
    }
    play.fullScreen = parser.isSet(QStringLiteral("fullscreen"));
    // Both file options are read the same way, through a pointer to their field; the value goes
    // back to local 8-bit for the file system, and an empty one (--record=) is refused.
    for (const auto& [option, file] :
         {std::pair{"record", &play.recordFile}, std::pair{"replay", &play.replayFile}}) {
        const QString name = QString::fromLatin1(option);
        if (parser.isSet(name)) {
            *file = parser.value(name).toLocal8Bit().toStdString();
            if (file->empty()) {
                return Refuse("--" + std::string(option) + " needs a file name");
            }
        }
    }
    play.force = parser.isSet(QStringLiteral("force"));
    if (!play.recordFile.empty() && !play.replayFile.empty()) {
        return Refuse("--record and --replay cannot go together");
    }
    if (play.force && play.recordFile.empty()) {
        return Refuse("--force goes with --record");
    }
    return play;
}

// Compacts argv in place from index 1, keeping words without dashes, names not in kOwnOptions, and
// a value-less own option written with '=' for the toolkit to judge. For example, {prog, --scale,
// 2, -platform, xcb} becomes {prog, -platform, xcb} with argc 3.
void TakeOutOwnOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        const std::size_t dashes = word.starts_with("--") ? 2 : word.starts_with('-') ? 1 : 0;
        word.remove_prefix(dashes);
        const std::string_view name = word.substr(0, word.find('='));
        const bool joined = name.size() < word.size();
        const auto own = std::find_if(std::begin(kOwnOptions), std::end(kOwnOptions),
                                      [&](const OwnOption& o) { return name == o.name; });
        if (dashes == 0 || own == std::end(kOwnOptions) || (joined && own->value == nullptr)) {
            argv[kept++] = argv[i];
        } else if (own->value != nullptr && !joined) {
            ++i;  // its value, which ReadCommandLine has checked
        }
    }
    argc = kept;
    // kept never exceeds the old argc, so this slot lies within the original array and restores
    // the rule that argv[argc] is null.
    argv[argc] = nullptr;
}

// Called after QApplication has taken its options; the reason is worded through Refuse, and only
// its error text is returned.
std::string LeftOverArguments(int argc, const char* const* argv) {
    const std::string why = ToolkitLeftOver(argc, argv);
    return why.empty() ? why : Refuse(why).err;
}
