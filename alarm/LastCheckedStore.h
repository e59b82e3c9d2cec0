#pragma once

// Remembers, per alarm file, the last second the checker looked at, in the user's state
// folder, so that a start can tell which alarms came due while no program ran.

#include <QDateTime>
#include <QString>

class TLastCheckedStore final {
public:
    // The store of `alarmFile` (any spelling of it: it is keyed on the resolved file) in
    // `folder`; the user's state folder when empty.
    explicit TLastCheckedStore(const QString& alarmFile, const QString& folder = {});

    // The second last stored; invalid when none was (a first start) or the store does not
    // read, which only costs the notice of what passed meanwhile.
    QDateTime Read() const;
    // Stores `second`; a failure is logged, never raised: checking goes on regardless.
    void Write(const QDateTime& second) const;

    const QString& FilePath() const { return FFilePath; }

    // $XDG_STATE_HOME/chengchuan-timer when set, else the program's local data folder.
    static QString UserStateFolder();

private:
    QString FFilePath;
};
