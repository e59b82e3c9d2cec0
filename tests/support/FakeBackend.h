#pragma once

// A recording stand-in for the system: boxes answered from a script, shutdown and shell
// requests recorded instead of carried out, an in-memory start-at-login store and a clock
// that only moves when the test moves it.

#include <QDateTime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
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
    };
    struct Open {
        QString File;
        QString Parameters;
        QString Directory;
    };

    bool ShowBox(platform::BoxKind kind, const QString& text, const QString& caption,
                 QWidget* owner) override;
    bool Shutdown(unsigned int flags) override;
    int ShellOpen(const QString& file, const QString& parameters,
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
    std::vector<unsigned int> ShutdownRequests;
    std::vector<Open> Opens;
    std::map<QString, QString> RunEntries;
    QDateTime Now = QDateTime(QDate(2026, 12, 12), QTime(12, 30, 0));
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
