#pragma once

// A recording stand-in for the system: boxes answered from a script, power and open
// requests recorded instead of carried out and answered with a result the test sets, an in-memory
// start-at-login store, a clock that only moves when the test moves it, and sound players
// that record what they were asked to play and fail when the test says so.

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
    FakeBackend() = default;
    ~FakeBackend() override;
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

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
    // One Play of a sound player; Sounding until the player is stopped, destroyed, ends the
    // sound or fails.
    struct Sound {
        QString File;
        bool Loop = false;
        bool Sounding = true;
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
    std::unique_ptr<platform::SoundPlayer> NewSoundPlayer() override;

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

    std::vector<Sound> Sounds;
    // Plays fail at once with this reason while it is set.
    QString SoundFailure;
    // The sounds still playing fail now with `reason`, as when the system finds out late.
    void FailSounding(const QString& reason);
    // The sounds played once and still playing come to their end.
    void EndSounding();

private:
    class FakeSoundPlayer;
    bool Answer(Box box);
    std::vector<FakeSoundPlayer*> FPlayers;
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
