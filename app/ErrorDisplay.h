#pragma once

// The application's standard error display: an error that ends a command or a timer's work
// is shown in a box with the program's title, and the program carries on. Exceptions must
// not leave an event handler into Qt's event loop, so every handler runs through this.

#include <QString>
#include <exception>

#include "platform/BaseTypes.h"

void ShowError(const QString& message);

template <class Function>
void RunShowingErrors(Function&& function) {
    try {
        function();
    } catch (const Exception& error) {
        ShowError(error.Message);
    } catch (const std::exception& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Thrown by code outside ours and the standard library's: say so rather than end.
        ShowError(QStringLiteral("发生了未知类型的错误，操作没有完成。"));
    }
}
