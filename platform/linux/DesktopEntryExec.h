#pragma once

// The value of a desktop entry's Exec key, written and read by the Desktop Entry rules, for
// a command line in the program's own convention: blanks separate the arguments and double
// quotes group an argument that holds blanks ("/opt/澄川 定时器/chengchuan-timer" 1).
//
// The caller's double quotes are Exec's quotes. Inside them \ ` $ get a backslash; outside
// them so does every other character the rules reserve; % is doubled; and the value then
// takes the string escapes (\\ \n \t \r, and \s for a blank at either end, which readers
// would trim). Reading undoes each step, so any command reads back to the letter.
//
// A reserved character outside the command's quotes cannot be quoted without becoming a
// second spelling of another command, so it keeps its backslash: shells and GLib honour it,
// desktop-file-validate calls it an error. Commands that quote such parts (as a path with
// blanks is quoted) give entries that pass.

#include <QString>

namespace platform {

QString EscapeExecValue(const QString& command);
QString UnescapeExecValue(const QString& value);

// The string escapes alone, for the entry's other texts (Name).
QString EscapeEntryString(const QString& text);

}  // namespace platform
