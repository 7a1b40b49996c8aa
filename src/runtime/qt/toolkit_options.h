// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <string>

class QCommandLineParser;

// The toolkit's own options, for a program that reads its whole command line before the toolkit
// starts, so that its help and its refusals need no display. QApplication takes them out of argv
// itself; the program's parser only lets them through, and refuses what the toolkit would not
// read.

// Adds the options QGuiApplication, its X11 platform and QApplication read, and has `parser` read
// a word with one dash as a whole option, as the toolkit spells them (-platform, -style).
void AddToolkitOptions(QCommandLineParser& parser);

// Why the toolkit would read `arguments` otherwise than the parser did (a value joined with '='
// to an option it reads only after a space), as a clause; empty when it reads them alike.
std::string ToolkitMisreading(const QStringList& arguments);

// What the toolkit left of argv once it started (an X11 option on Wayland), as a clause; empty
// when it took everything.
std::string ToolkitLeftOver(int argc, const char* const* argv);
