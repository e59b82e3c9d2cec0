#pragma once

namespace platform {

// While it lives, a console that the program's output goes to shows UTF-8 text, the
// encoding the command line writes; the console's own setting is restored afterwards.
// Output to a pipe or a file is not affected.
class Utf8ConsoleOutput final {
public:
    Utf8ConsoleOutput();
    ~Utf8ConsoleOutput();
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

private:
    unsigned int FRestoreCodePage = 0;  // 0: nothing to restore
};

}  // namespace platform
