#pragma once

// What the GUI tests share: driving a modal dialog that a command opens, and a main window
// on an alarm file of its own in a temporary folder, with the fake system installed.

#include <QApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "FakeBackend.h"
#include "alarm/AlarmDataFile.h"
#include "app/MainFormFM.h"

namespace guitest {

// Runs `act` on the modal widget of type T that the next call opens, once it shows; gives
// up after five seconds (closing whatever modal widget is open) so that no test hangs.
void WhenModalShows(const char* typeName, std::function<void(QWidget*)> act);

template <class T>
void WhenModalShows(std::function<void(T*)> act) {
    WhenModalShows(T::staticMetaObject.className(),
                   [act](QWidget* widget) { act(static_cast<T*>(widget)); });
}

// A child of `parent` by its object name; fails the test when it is missing.
template <class T>
T* Child(const QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        throw std::runtime_error(std::string("no control named ") + name);
    }
    return child;
}

void Click(QWidget* button);

// The alarms of a file as the program reads them.
std::vector<TAlarmData> ReadAlarms(const QString& path);
void WriteAlarms(const QString& path, const std::vector<TAlarmData>& alarms);

// The texts of every row of a main window's list.
std::vector<QStringList> ListRows(const TMainForm& form);
void SelectRow(TMainForm& form, int row);

class MainFormFixture {
public:
    MainFormFixture();
    ~MainFormFixture();

    // A window on the fixture's file, with or without a notification area, after its first
    // pass, carrying out firings within the pass. Its last checked second is kept in the
    // fixture's folder.
    std::unique_ptr<TMainForm> MakeForm(bool trayAvailable = false);
    // A window on the fixture's file with these settings (no notification area unless set).
    std::unique_ptr<TMainForm> MakeForm(TMainFormSettings settings);

    QTemporaryDir Folder;
    QString FilePath;
    testsupport::ScopedFakeBackend Fake;
};

}  // namespace guitest
