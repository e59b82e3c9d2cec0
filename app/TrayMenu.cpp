/*
 * Builds the tray menu from three callbacks, with 显示主窗口 as the default action. Each action's
 * triggered signal reaches its callback through a queued connection owned by the menu.
 */
#include "app/TrayMenu.h"

TTrayMenu::TTrayMenu(TTrayCommands commands, QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("pmTray"));
    QAction* show = addAction(QStringLiteral("显示主窗口"));
    show->setObjectName(QStringLiteral("actShowWindow"));
    QAction* add = addAction(QStringLiteral("添加定时…"));
    add->setObjectName(QStringLiteral("actAddAlarm"));
    addSeparator();
    QAction* exit = addAction(QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("actExit"));
    setDefaultAction(show);
    // Queued: the menu closes before a command opens its dialog or question.
    connect(show, &QAction::triggered, this, std::move(commands.ShowWindow), Qt::QueuedConnection);
    connect(add, &QAction::triggered, this, std::move(commands.AddAlarm), Qt::QueuedConnection);
    connect(exit, &QAction::triggered, this, std::move(commands.Exit), Qt::QueuedConnection);
}
