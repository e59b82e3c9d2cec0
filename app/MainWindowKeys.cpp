/*
 * Binds the main window's three commands to their keys as window-wide shortcuts, so each fires
 * whichever child has focus. The object only ties the shortcuts to the window's lifetime.
 */
#include "app/MainWindowKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

// Makes one shortcut per key, each owned by the window so it is deleted with it. The command runs
// in the window's context, so the connection ends when the window goes.
void Bind(QWidget* window, std::initializer_list<QKeySequence> keys,
          const std::function<void()>& command) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        // A command opens a dialog or box of its own: a held key must not open another.
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, window, command);
    }
}

}  // namespace

TMainWindowKeys::TMainWindowKeys(QWidget* window, TMainWindowCommands commands)
    : QObject(window) {
    Bind(window, {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)},
         commands.Add);
    // Return and the keypad's Enter are different keys in Qt, so both are bound.
    Bind(window,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F2)},
         commands.Edit);
    Bind(window, {QKeySequence(Qt::Key_Delete)}, commands.Remove);
}
