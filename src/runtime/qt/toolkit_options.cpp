// SPDX-License-Identifier: MIT
#include "runtime/qt/toolkit_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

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

}  // namespace

void AddToolkitOptions(QCommandLineParser& parser) {
    // The toolkit spells its options with one dash, and so the whole line is read that way; a
    // program's one-letter options (-h, -v) still work, as names of their own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const ToolkitOption& option : kToolkitOptions) {
        QCommandLineOption toolkit(QString::fromLatin1(option.name));
        if (option.value != Value::None) {
            toolkit.setValueName(QStringLiteral("value"));
        }
        parser.addOption(toolkit);
    }
}

std::string ToolkitMisreading(const QStringList& arguments) {
    for (const ToolkitOption& option : kToolkitOptions) {
        if (option.value != Value::Separate) {
            continue;
        }
        const QString name = QString::fromLatin1(option.name);
        for (const QString& argument : arguments) {
            if (argument.startsWith(QLatin1Char('-') + name + QLatin1Char('=')) ||
                argument.startsWith(QStringLiteral("--") + name + QLatin1Char('='))) {
                return "the toolkit reads '-" + name.toStdString() + " VALUE', with a space, not " +
                       QuotedWord(argument.toStdString());
            }
        }
    }
    return {};
}

std::string ToolkitLeftOver(int argc, const char* const* argv) {
    if (argc <= 1) {
        return {};
    }
    return "the toolkit did not take " + QuotedWord(argv[1]);
}
