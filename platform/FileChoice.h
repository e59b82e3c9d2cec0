#pragma once

// What the alarm editor's file dialog offers first: on Windows programs, where "*.exe" names
// them; elsewhere programs carry no such ending, so every file comes first.

#include <QString>

namespace platform {

// The dialog's filters as "description|pattern|description|pattern"; "*.*" is every file.
QString OpenFileFilter();

}  // namespace platform
