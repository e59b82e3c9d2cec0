#pragma once

// The tray icon's menu: 显示主窗口, 添加定时…, 退出.

#include <QMenu>
#include <functional>

struct TTrayCommands {
    std::function<void()> ShowWindow;
    std::function<void()> AddAlarm;
    // Asks the exit button's question first.
    std::function<void()> Exit;
};

class TTrayMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTrayMenu)

public:
    TTrayMenu(TTrayCommands commands, QWidget* parent);
};
