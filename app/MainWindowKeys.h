#pragma once

// The main window's keys: Insert or Ctrl+N adds an alarm, Enter or F2 edits the selected one,
// Delete removes it. They act anywhere in the window; the commands themselves decide what
// happens with no row selected.

#include <QObject>
#include <functional>

class QWidget;

struct TMainWindowCommands {
    std::function<void()> Add;
    std::function<void()> Edit;
    std::function<void()> Remove;
};

class TMainWindowKeys final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainWindowKeys)

public:
    TMainWindowKeys(QWidget* window, TMainWindowCommands commands);
};
