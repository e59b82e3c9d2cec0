#include "FakeBackend.h"

namespace testsupport {

bool FakeBackend::ShowBox(platform::BoxKind kind, const QString& text, const QString& caption,
                          QWidget* owner) {
    return Answer({kind, text, caption, owner, {}});
}

bool FakeBackend::ShowReminder(const QString& text, const QString& details,
                               const QString& caption, QWidget* owner) {
    return Answer({platform::BoxKind::Ask, text, caption, owner, details});
}

bool FakeBackend::Answer(Box box) {
    Boxes.push_back(std::move(box));
    if (WhileBoxOpen) {
        WhileBoxOpen(Boxes.back());
    }
    if (Answers.empty()) {
        return DefaultAnswer;
    }
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
}

platform::SystemResult FakeBackend::RequestPower(platform::PowerAction action, bool force) {
    PowerRequests.push_back({action, force});
    return PowerResult;
}

platform::SystemResult FakeBackend::OpenTarget(const QString& file, const QString& parameters,
                                               const QString& directory) {
    Opens.push_back({file, parameters, directory});
    return OpenResult;
}

std::optional<QString> FakeBackend::ReadRunEntry(const QString& name) {
    const auto found = RunEntries.find(name);
    return found == RunEntries.end() ? std::nullopt : std::optional<QString>(found->second);
}

void FakeBackend::WriteRunEntry(const QString& name, const QString& command) {
    RunEntries[name] = command;
}

void FakeBackend::DeleteRunEntry(const QString& name) {
    RunEntries.erase(name);
}

ScopedFakeBackend::ScopedFakeBackend() {
    auto fake = std::make_unique<FakeBackend>();
    fake_ = fake.get();
    previous_ = platform::InstallBackend(std::move(fake));
}

ScopedFakeBackend::~ScopedFakeBackend() {
    platform::InstallBackend(std::move(previous_));
}

}  // namespace testsupport
