#pragma once

// The message of the Exception an action raises, for tests that check what an error says.

#include <gtest/gtest.h>

#include <QString>

#include "platform/BaseTypes.h"

namespace testsupport {

// Runs the action and returns the message of the Exception it raises; records a test
// failure and returns an empty text when it raises none.
template <typename Action>
QString ErrorMessageOf(Action&& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.Message;
    }
    ADD_FAILURE() << "no error";
    return {};
}

// The message starts by naming the file and the line, and holds the reason.
inline void ExpectFileLineAndReason(const QString& message, const QString& fileName, int line,
                                    const char* reason) {
    EXPECT_TRUE(message.startsWith(QStringLiteral("%1 第 %2 行：").arg(fileName).arg(line)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(reason))) << message.toStdString();
}

}  // namespace testsupport
