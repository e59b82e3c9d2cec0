#pragma once

// A recording stand-in for the system: boxes answered from a script, power and open
// requests recorded instead of carried out and answered with a result the test sets, an in-memory
// start-at-login store and a clock that only moves when the test moves it.

#include <QDateTime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/SystemBackend.h"

namespace testsupport {

class FakeBackend final : public platform::SystemBackend {
public:
    struct Box {
        platform::BoxKind Kind;
        QString Text;
        QString Caption;
        QWidget* Owner;
        QString Details;  // a reminder's
    };
    struct Power {
        platform::PowerAction Action;
        bool Force;
        bool operator==(const Power&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Power& power) {
            static const char* const names[] = {"PowerOff", "Restart", "LogOff"};
            return out << names[static_cast<int>(power.Action)] << (power.Force ? "+force" : "");
        }
    };
    struct Open {
        QString File;
        QString Parameters;
        QString Directory;
    };

    bool ShowBox(platform::BoxKind kind, const QString& text, const QString& caption,
                 QWidget* owner) override;
    bool ShowReminder(const QString& text, const QString& details, const QString& caption,
                      QWidget* owner) override;
    platform::SystemResult RequestPower(platform::PowerAction action, bool force) override;
    platform::SystemResult OpenTarget(const QString& file, const QString& parameters,
                                      const QString& directory) override;
    std::optional<QString> ReadRunEntry(const QString& name) override;
    void WriteRunEntry(const QString& name, const QString& command) override;
    void DeleteRunEntry(const QString& name) override;
    QDateTime CurrentDateTime() override { return Now; }

    // Answers for the next boxes, in order; once they run out, DefaultAnswer.
    std::deque<bool> Answers;
    bool DefaultAnswer = true;
    // Runs while a box is "open", e.g. to move the clock on.
    std::function<void(const Box&)> WhileBoxOpen;

    std::vector<Box> Boxes;
    std::vector<Power> PowerRequests;
    std::vector<Open> Opens;
    // The answers to the next power and open requests (all of them, until changed).
    platform::SystemResult PowerResult{true, QString()};
    platform::SystemResult OpenResult{true, QString()};
    std::map<QString, QString> RunEntries;
    QDateTime Now = QDateTime(QDate(2026, 12, 12), QTime(12, 30, 0));

private:
    bool Answer(Box box);
};

// Installs a FakeBackend for the lifetime of the object and puts back what was there.
class ScopedFakeBackend final {
public:
    ScopedFakeBackend();
    ~ScopedFakeBackend();
    ScopedFakeBackend(const ScopedFakeBackend&) = delete;
    ScopedFakeBackend& operator=(const ScopedFakeBackend&) = delete;

    FakeBackend* operator->() const { return fake_; }
    FakeBackend& operator*() const { return *fake_; }

private:
    FakeBackend* fake_;
    std::unique_ptr<platform::SystemBackend> previous_;
};

}  // namespace testsupport
