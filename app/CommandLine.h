#pragma once

// The command-line verbs (--list, --add, --remove, --enable, --disable, --version, --help):
// they read and change the alarm file without a window, so they work over ssh, from cron
// and in scripts. No GUI object is created for them.

#include <QDateTime>
#include <QString>
#include <QTextStream>
#include <functional>

#include "app/CommandLineOptions.h"

// Exit statuses of the verbs.
enum TCommandLineStatus : int {
    clsOk = 0,
    clsFailed = 1,    // the file does not read or write, or the row does not exist
    clsBadUsage = 2,  // the command line itself is wrong
};

struct TCommandLineContext {
    QString AlarmFileName;
    QDateTime Now;
    QTextStream& Out;
    QTextStream& Err;
    // Whether a program runs for the alarm file (and will carry out what is added); unknown
    // when unset.
    std::function<bool()> ProgramRunning = {};
};

// Carries out one parsed request. Every change of the file goes through ChangeAlarmFile, so
// a wrong row or a file that does not read leaves the file exactly as it was.
int RunCommandLine(const TCommandLineRequest& request, const TCommandLineContext& context);

// The usage text that --help prints.
QString CommandLineHelp();

// The whole command-line program: a core application (no display needed), the arguments,
// the verb on AlarmFilePath(), Chinese messages in UTF-8 on standard output and error.
int RunCommandLineProgram(int& argc, char** argv);
