/*
 * Implements the fake system's sound players and the recording side of FakeBackend. Each
 * FakeSoundPlayer registers itself in the backend's FPlayers when constructed and leaves it when
 * destroyed. Every Play appends a Sound record, which the player indexes until Stop marks it
 * silent. FailSounding and EndSounding walk the registered players to fail or end those still
 * sounding, while boxes, power and open requests and run entries are recorded in public fields and
 * answered from scripted values. ScopedFakeBackend swaps a new fake in as the installed backend
 * and restores the previous one when it goes.
 */
#include "FakeBackend.h"

#include <algorithm>
#include <optional>

namespace testsupport {

class FakeBackend::FakeSoundPlayer final : public platform::SoundPlayer {
public:
    explicit FakeSoundPlayer(FakeBackend& backend) : FBackend(&backend) {
        FBackend->FPlayers.push_back(this);
    }
    ~FakeSoundPlayer() override {
        Stop();
        if (FBackend) {
            std::erase(FBackend->FPlayers, this);
        }
    }

    // Stopping first marks this player's earlier Sound silent, and a detached player records
    // nothing; with SoundFailure set, the Sound is recorded and then failed at once.
    void Play(const QString& file, bool loop) override {
        Stop();
        if (!FBackend) {
            return;
        }
        FBackend->Sounds.push_back({file, loop, true});
        FIndex = FBackend->Sounds.size() - 1;
        if (!FBackend->SoundFailure.isEmpty()) {
            Fail(FBackend->SoundFailure);
        }
    }
    void Stop() override {
        if (FIndex && FBackend) {
            FBackend->Sounds[*FIndex].Sounding = false;
        }
        FIndex.reset();
    }
    bool Sounding() const { return FIndex.has_value(); }
    // FIndex is set only while FBackend is non-null, because Detach clears both, so the
    // dereference here has a backend.
    bool Looping() const { return FIndex && FBackend->Sounds[*FIndex].Loop; }
    void Fail(const QString& reason) {
        Stop();
        TellFailed(reason);
    }
    // Ends a sound as if it had played out: the sound is marked silent first, then OnEnded runs if
    // it is set.
    void End() {
        Stop();
        if (OnEnded) {
            OnEnded();
        }
    }
    // The backend goes before the player: a test's player may outlive its fake system.
    void Detach() {
        FBackend = nullptr;
        FIndex.reset();
    }

private:
    FakeBackend* FBackend;
    std::optional<std::size_t> FIndex;  // in Sounds, while sounding
};

// Players may outlive the backend; detaching them leaves their destructors nothing to erase from.
FakeBackend::~FakeBackend() {
    for (FakeSoundPlayer* player : FPlayers) {
        player->Detach();
    }
}

std::unique_ptr<platform::SoundPlayer> FakeBackend::NewSoundPlayer() {
    return std::make_unique<FakeSoundPlayer>(*this);
}

void FakeBackend::FailSounding(const QString& reason) {
    // Works on a copy, because failing a player runs callbacks that may create or destroy players
    // and so change FPlayers.
    const std::vector<FakeSoundPlayer*> players = FPlayers;
    for (FakeSoundPlayer* player : players) {
        if (player->Sounding()) {
            player->Fail(reason);
        }
    }
}

void FakeBackend::EndSounding() {
    const std::vector<FakeSoundPlayer*> players = FPlayers;
    for (FakeSoundPlayer* player : players) {
        // Looping sounds never end by themselves, so only one-shot sounds are ended.
        if (player->Sounding() && !player->Looping()) {
            player->End();
        }
    }
}

bool FakeBackend::ShowBox(platform::BoxKind kind, const QString& text, const QString& caption,
                          QWidget* owner) {
    return Answer({kind, text, caption, owner, {}});
}

bool FakeBackend::ShowReminder(const QString& text, const QString& details,
                               const QString& caption, QWidget* owner) {
    return Answer({platform::BoxKind::Ask, text, caption, owner, details});
}

// The box is recorded before WhileBoxOpen runs, so the callback sees it as Boxes.back(). Scripted
// answers are used front first: Answers {false} gives false to the first box and DefaultAnswer to
// every later one.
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

// The raw pointer is taken before ownership moves into the installed backend; InstallBackend hands
// back the backend it replaces.
ScopedFakeBackend::ScopedFakeBackend() {
    auto fake = std::make_unique<FakeBackend>();
    fake_ = fake.get();
    previous_ = platform::InstallBackend(std::move(fake));
}

ScopedFakeBackend::~ScopedFakeBackend() {
    // Reinstalling the previous backend hands back the fake, which is dropped at the end of the
    // statement, detaching any players still alive.
    platform::InstallBackend(std::move(previous_));
}

}  // namespace testsupport
