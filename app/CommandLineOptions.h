#pragma once

// The command line of the program: which verb was asked for and with which options. Only
// the words are read here; dates, times and durations are checked when the alarm is made
// (CommandLineAlarm.h), and the alarm file is touched only by CommandLine.h.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/BaseTypes.h"

enum class TCommandVerb { Help, Version, List, Add, Remove, Enable, Disable };

// What --add was given. Unset optionals were not on the command line.
struct TAddOptions {
    std::optional<QString> Date;
    std::optional<QString> Time;
    std::optional<QString> In;
    std::int16_t Action = 0;
    QString Path;
    std::optional<QString> Hint;
    std::optional<QString> Sound;
    std::optional<QString> Repeat;
    bool Keep = false;
    bool Disabled = false;
};

struct TCommandLineRequest {
    TCommandVerb Verb = TCommandVerb::Help;
    // --remove, --enable, --disable: the row as --list and the main window show it, from 1.
    int Row = 0;
    TAddOptions Add;
};

// A command line that cannot be carried out as written; the message names the word at fault.
class ECommandLineError final : public Exception {
public:
    using Exception::Exception;
};

// True when the arguments ask for a command-line verb rather than the window: any argument
// that begins with "--", except "--show", which starts (or brings forward) the window.
bool IsCommandLineInvocation(const QStringList& arguments);
// The same for main()'s arguments, before any application object exists: only their
// leading "--" decides, so their 8-bit form is enough.
bool IsCommandLineInvocation(int argc, char* argv[]);

// Reads the arguments that follow the program's name. "--help" anywhere asks for the help.
// Raises ECommandLineError for an unknown option, a missing or repeated value, an unknown
// action, a row that is not a number from 1, and for no verb or more than one.
TCommandLineRequest ParseCommandLine(const QStringList& arguments);

// The action codes by their command-line names: none, poweroff, restart, logoff, url, file.
std::optional<std::int16_t> ActionFromName(const QString& name);
