#pragma once

// The main window: the alarm list as stored in the alarm file, the five commands, the tray
// icon; it shows and commands the checker (TCheckerHost), which its timer wakes when an
// alarm falls due.

#include <QWidget>
#include <functional>
#include <memory>

#include "alarm/AlarmDataFile.h"
#include "lum/LumThread.h"

class QFileSystemWatcher;
class QFrame;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class QTreeView;
class TAlarmListModel;
class TCheckerHost;
class TLumAdImage;
class TLumCheckUpdate;
class TMissedAlarmsForm;
struct TChangedAlarmFile;
struct TFiring;

struct TMainFormSettings {
    // The alarm file; the program's own (AlarmFilePath()) when empty.
    QString AlarmFileName;
    // Whether the desktop offers a notification area; the system is asked when unset.
    std::function<bool()> TrayAvailable;
    // Asks the system to watch the alarm file; tests pass one that refuses.
    std::function<bool(QFileSystemWatcher&, const QString&)> WatchRequest;
    // Where the last checked second is kept; the user's state folder when empty.
    QString StateFolder;
    // Actions and saves of firings on workers; tests that look at the fake system right
    // after a pass have them done within it.
    bool FiringsAside = true;
    // How often the service site is probed until it answers.
    int AdTimerInterval = 5000;
};

class TMainForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    // Builds the window and shows the file's alarms; the first pass, once the event loop
    // runs, carries out those due at this moment and tells those that came due while no
    // program ran. A file that does not load raises its error from here.
    explicit TMainForm(TMainFormSettings settings = {});
    ~TMainForm() override;

    // Makes the checker reload the file and rebuilds the list from what it read.
    void RefreshList();
    // The hidden start: only the tray icon shows. Without a notification area the window is
    // minimised instead, so that it can always be reached.
    void StartHidden();
    // Brings the window back from the tray (tray click, or a second start of the program).
    void trycn1Click();
    // Sets the tray icon's hint to the current date and time, "yyyy-mm-dd hh:mm", and under
    // it the next alarm due and the time left (NextAlarmHint.h).
    void trycn1MouseMove();

    // 1 from a hidden start until the window is first brought back, 0 otherwise.
    int ApplicationTag() const { return FApplicationTag; }
    const QString& AlarmFileName() const { return FAlarmFileName; }

Q_SIGNALS:
    // Exit was confirmed: the application is to end.
    void TerminateRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnAddClick();
    void btnEditClick();
    void btnRemoveClick();
    void btnAboutClick();
    void btnOptionClick();
    void btnExitClick();
    void tmrGetTimeTimer();
    void FormCloseQuery(bool& canClose);

    void BuildControls();
    int SelectedRow() const;
    // Runs an Edit or Remove command on the selected row, if any, with its alarm as shown.
    void ForSelectedAlarm(const std::function<void(int row, const TAlarmData& shown)>& command);
    // Loads the file, finds the alarm that `row` showed as `shown`, lets `change` act on its
    // position, saves and refreshes. When the alarm is gone, changes nothing and says so.
    void ChangeShownAlarm(int row, const TAlarmData& shown,
                          const std::function<void(lum::TItems<TAlarmData>&, int)>& change);
    // Tells the user of other writers' files that a save had to keep aside.
    void ShowKeptCopies(const TChangedAlarmFile& saved);
    bool TrayAvailable() const;
    void SendToTray();
    // Shown without waiting for an answer, so the checker goes on with later seconds.
    void ShowCheckerProblem(const QString& message);
    // Rebuilds the rows from the checker's list.
    void ShowAlarms();
    void CheckerPassEnded(bool first);
    // Gives the checker the countdown of the options file beside the alarm file.
    void ApplyOptions();
    // The countdown window before an unattended power action (PowerCountdownForm.h).
    void OpenCountdown(const TFiring& firing, int seconds, std::function<void(bool)> done);

    // Every AdTimer tick: starts a probe unless one runs; once a probe reached the site,
    // stops probing and starts the banner and the update check, once.
    void AdTimerTimer();
    // Runs on the probe thread: whether the site answers; never throws.
    static bool ProbeSite(const QString& siteUrl);
    // The probe's result, posted back to this window's thread.
    void ProbeDone(bool reachable);

    QFrame* bsSkinPanel2 = nullptr;
    QPushButton* btnAbout = nullptr;
    QPushButton* btnOption = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnRemove = nullptr;
    QTreeView* lvAlarmList = nullptr;
    TAlarmListModel* FListModel = nullptr;
    QSystemTrayIcon* trycn1 = nullptr;
    QTimer* tmrGetTime = nullptr;
    TLumAdImage* LumAdImage1 = nullptr;
    TLumCheckUpdate* LumCheckUpdate1 = nullptr;
    QTimer* AdTimer = nullptr;
    TCheckerHost* FChecker = nullptr;
    // Lists the missed alarms until the user closes it.
    TMissedAlarmsForm* FMissedAlarms = nullptr;
    // Set when a probe starts, cleared when its result is in: one probe at a time.
    bool FProbing = false;
    bool FSiteReachable = false;
    // The probe thread's way back to this window; it posts nothing once the window is gone.
    std::shared_ptr<lum::TReceiverLink> FProbeLink = lum::TReceiverLink::Create(this);

    QString FAlarmFileName;
    std::function<bool()> FTrayAvailable;
    int FApplicationTag = 0;
};
