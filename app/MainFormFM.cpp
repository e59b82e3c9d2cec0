#include "app/MainFormFM.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QTreeView>

#include <QMouseEvent>

#include "alarm/AlarmFileChange.h"
#include "app/AboutFormFM.h"
#include "app/CheckerHost.h"
#include "app/AlarmListModel.h"
#include "alarm/AlarmMatch.h"
#include "app/EditAlarmFormFM.h"
#include "app/EmptyListHint.h"
#include "app/MainWindowKeys.h"
#include "app/MissedAlarmsForm.h"
#include "app/NextAlarmHint.h"
#include "app/PowerCountdownForm.h"
#include "app/RunAside.h"
#include "app/ProgramOptions.h"
#include "app/TrayMenu.h"
#include "app/ErrorDisplay.h"
#include "app/FormBuilder.h"
#include "app/Itssys.h"
#include "app/OptionFormFM.h"
#include "app/SkinCtrlDM.h"
#include "lum/LumAdImage.h"
#include "lum/LumCheckUpdate.h"
#include "lum/LumLog.h"
#include "lum/LumThread.h"
#include "lum/Lumbase.h"
#include "platform/SystemBackend.h"

namespace {

// Runs one step of the online extras; a failure ends that step and is logged, never shown.
template <class Step>
void LogOnlineFailure(const char* what, Step&& step) {
    try {
        step();
    } catch (const Exception& error) {
        qCInfo(lum::LogOnline).noquote() << what << "failed:" << error.Message;
    } catch (const std::exception& error) {
        qCInfo(lum::LogOnline) << what << "failed:" << error.what();
    } catch (...) {
        qCInfo(lum::LogOnline) << what << "failed";
    }
}


}  // namespace

TMainForm::TMainForm(TMainFormSettings settings)
    : FAlarmFileName(settings.AlarmFileName.isEmpty() ? AlarmFilePath()
                                                      : std::move(settings.AlarmFileName)),
      FTrayAvailable(std::move(settings.TrayAvailable)) {
    BuildControls();
    AdTimer->setInterval(settings.AdTimerInterval);

    FChecker = new TCheckerHost({FAlarmFileName, settings.StateFolder,
                                 std::move(settings.WatchRequest), settings.FiringsAside},
                                tmrGetTime, this);
    FChecker->SetCountdownOpener(
        [this](const TFiring& firing, int seconds, std::function<void(bool)> done) {
            OpenCountdown(firing, seconds, std::move(done));
        });
    ApplyOptions();
    connect(FChecker, &TCheckerHost::ListChanged, this, &TMainForm::ShowAlarms);
    connect(FChecker, &TCheckerHost::Notice, this, &TMainForm::ShowCheckerProblem);
    connect(FChecker, &TCheckerHost::PassEnded, this, &TMainForm::CheckerPassEnded);
    FMissedAlarms = new TMissedAlarmsForm(this);
    connect(FChecker, &TCheckerHost::Missed, FMissedAlarms, &TMissedAlarmsForm::Add);
    connect(trycn1, &QSystemTrayIcon::messageClicked, FMissedAlarms,
            &TMissedAlarmsForm::ShowIfPending);
    ShowAlarms();
    // With no service site configured there is nothing to probe, and nothing to wake for.
    if (ProductConstants().SiteConfigured) {
        AdTimer->start();
    }
}

TMainForm::~TMainForm() {
    if (lum::MainForm() == this) {
        lum::SetMainForm(nullptr);
    }
}

void TMainForm::BuildControls() {
    TFormBuilder form(this, QStringLiteral("MainForm"), QSize(532, 323));
    setWindowTitle(ApplicationTitle());
    setWindowIcon(TSkinCtrlModule::ProgramIcon());

    bsSkinPanel2 = form.Add<QFrame>("bsSkinPanel2", {0, 0, 532, 76});
    // The banner of the online start-up goes into this panel, right of the buttons.
    btnAbout = form.Button("btnAbout", QStringLiteral("关于"), {12, 11, 66, 25}, bsSkinPanel2);
    btnOption = form.Button("btnOption", QStringLiteral("选项"), {92, 11, 66, 25}, bsSkinPanel2);
    btnExit = form.Button("btnExit", QStringLiteral("退出"), {172, 11, 66, 25}, bsSkinPanel2);
    btnAdd = form.Button("btnAdd", QStringLiteral("添加"), {12, 42, 66, 25}, bsSkinPanel2);
    btnEdit = form.Button("btnEdit", QStringLiteral("编辑"), {92, 42, 66, 25}, bsSkinPanel2);
    btnRemove = form.Button("btnRemove", QStringLiteral("删除"), {172, 42, 66, 25}, bsSkinPanel2);

    lvAlarmList = form.Add<QTreeView>("lvAlarmList", {0, 76, 532, 323 - 76});
    FListModel = new TAlarmListModel(this);
    lvAlarmList->setModel(FListModel);
    lvAlarmList->setFont(TSkinCtrlModule::ListFont());
    lvAlarmList->setRootIsDecorated(false);
    lvAlarmList->setItemsExpandable(false);
    lvAlarmList->setUniformRowHeights(true);
    lvAlarmList->setAllColumnsShowFocus(true);
    lvAlarmList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAlarmList->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAlarmList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAlarmList->header()->setStretchLastSection(false);
    lvAlarmList->header()->setSectionsMovable(false);
    for (int column = 0; column < FListModel->columnCount(); ++column) {
        lvAlarmList->header()->resizeSection(column, AlarmListColumns[column].Width);
    }
    lvAlarmList->viewport()->installEventFilter(this);
    new TEmptyListHint(lvAlarmList, QStringLiteral("还没有定时。点“添加”新建一个。"));
    // The list takes the keys first; the buttons follow in their designed order.
    setTabOrder(lvAlarmList, btnAdd);
    setTabOrder(btnAdd, btnEdit);
    setTabOrder(btnEdit, btnRemove);
    setTabOrder(btnRemove, btnOption);
    setTabOrder(btnOption, btnAbout);
    setTabOrder(btnAbout, btnExit);
    lvAlarmList->setFocus();
    new TMainWindowKeys(this, {[this] { btnAddClick(); }, [this] { btnEditClick(); },
                               [this] { btnRemoveClick(); }});

    trycn1 = new QSystemTrayIcon(TSkinCtrlModule::ProgramIcon(), this);
    trycn1->setObjectName(QStringLiteral("trycn1"));
    trycn1->setContextMenu(new TTrayMenu({[this] { trycn1Click(); }, [this] { btnAddClick(); },
                                          [this] { btnExitClick(); }},
                                         this));
    trycn1->show();

    tmrGetTime = new QTimer(this);
    tmrGetTime->setObjectName(QStringLiteral("tmrGetTime"));

    // The banner stays hidden until its first picture is in.
    LumAdImage1 = new TLumAdImage(bsSkinPanel2);
    LumAdImage1->setObjectName(QStringLiteral("LumAdImage1"));
    LumAdImage1->setGeometry(285, 11, 220, 60);
    LumAdImage1->SetAdInterval(6000);
    LumCheckUpdate1 = new TLumCheckUpdate(this);
    LumCheckUpdate1->setObjectName(QStringLiteral("LumCheckUpdate1"));
    AdTimer = new QTimer(this);
    AdTimer->setObjectName(QStringLiteral("AdTimer"));

    connect(btnAdd, &QPushButton::clicked, this, &TMainForm::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TMainForm::btnEditClick);
    connect(btnRemove, &QPushButton::clicked, this, &TMainForm::btnRemoveClick);
    connect(btnAbout, &QPushButton::clicked, this, &TMainForm::btnAboutClick);
    connect(btnOption, &QPushButton::clicked, this, &TMainForm::btnOptionClick);
    connect(btnExit, &QPushButton::clicked, this, &TMainForm::btnExitClick);
    connect(trycn1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    trycn1Click();
                    FMissedAlarms->ShowIfPending();  // what the balloon told, until closed
                }
            });
    connect(tmrGetTime, &QTimer::timeout, this, &TMainForm::tmrGetTimeTimer);
    connect(AdTimer, &QTimer::timeout, this, &TMainForm::AdTimerTimer);

    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TMainForm::ApplyOptions() {
    const QString fileName = OptionsFilePath(FAlarmFileName);
    try {
        FChecker->SetPowerCountdown(TProgramOptions(fileName).PowerCountdownSecs);
    } catch (const Exception& error) {
        // The file is left as it is for the user to mend; meanwhile there is no countdown.
        FChecker->SetPowerCountdown(0);
        ShowCheckerProblem(
            QStringLiteral("%1\n选项没有读入，关机、重启、注销前不倒计时。").arg(error.Message));
    }
}

void TMainForm::OpenCountdown(const TFiring& firing, int seconds,
                              std::function<void(bool)> done) {
    TPowerCountdownForm* countdown =
        TPowerCountdownForm::Open(firing.Alarm, seconds, std::move(done));
    // Without an owner, so that it shows while this window is in the tray; gone with it,
    // unanswered, when the program ends: the action is then not carried out.
    connect(this, &QObject::destroyed, countdown, [countdown] { delete countdown; });
}

void TMainForm::RefreshList() {
    // One read serves both: the checker reloads, and the rows are made from what it read.
    // So the list always shows what the checker works on.
    FChecker->Reload();
}

void TMainForm::ShowAlarms() {
    const lum::TItems<TAlarmData>& items = FChecker->Alarms();
    std::vector<TAlarmData> alarms;
    alarms.reserve(size_t(items.GetCount()));
    for (int i = 0; i < items.GetCount(); ++i) {
        alarms.push_back(*items.GetItem(i));
    }
    FListModel->SetAlarms(std::move(alarms));
    FListModel->SetNow(platform::Backend().CurrentDateTime());
    trycn1MouseMove();  // the next alarm may have changed
}

int TMainForm::SelectedRow() const {
    const QModelIndexList rows = lvAlarmList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TMainForm::ChangeShownAlarm(int row, const TAlarmData& shown,
                                 const std::function<void(lum::TItems<TAlarmData>&, int)>& change) {
    bool found = true;
    TChangedAlarmFile saved;
    RunAside([&] {
        saved = ChangeAlarmFile(FAlarmFileName, [&](lum::TItems<TAlarmData>& items) {
            const int position = FindShownAlarm(items, shown, row);
            found = position >= 0;
            if (found) {
                change(items, position);
            }
        });
    });
    ShowKeptCopies(saved);
    FChecker->TakeList(std::move(saved.File));
    if (!found) {
        lum::HintBox(QStringLiteral("第 %1 行的定时已不在定时列表中（可能刚刚被执行或删除），"
                                    "没有做任何更改。\n文件：%2")
                         .arg(row + 1)
                         .arg(FAlarmFileName),
                     ApplicationTitle(), this);
    }
}

void TMainForm::ShowKeptCopies(const TChangedAlarmFile& saved) {
    if (!saved.KeptCopies.isEmpty()) {
        ShowCheckerProblem(ConflictNotice(FAlarmFileName, saved.KeptCopies));
    }
}

void TMainForm::btnAddClick() {
    RunShowingErrors([this] {
        auto record = std::make_unique<TAlarmData>();
        TEditAlarmForm dialog(this);
        if (!dialog.AddAlarm(record.get())) {
            return;
        }
        TChangedAlarmFile saved;
        RunAside([&] {
            saved = ChangeAlarmFile(FAlarmFileName, [&record](lum::TItems<TAlarmData>& items) {
                items.Add(new TAlarmData(*record));
            });
        });
        ShowKeptCopies(saved);
        FChecker->TakeList(std::move(saved.File));
        lvAlarmList->scrollToBottom();  // the new alarm's row, left unselected
    });
}

void TMainForm::ForSelectedAlarm(
    const std::function<void(int row, const TAlarmData& shown)>& command) {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    RunShowingErrors([&] {
        // A copy of the row's alarm as shown: the list may be refreshed while the command's
        // dialog or question is open.
        const TAlarmData shown = FListModel->AlarmAt(row);
        command(row, shown);
    });
}

void TMainForm::btnEditClick() {
    ForSelectedAlarm([this](int row, const TAlarmData& shown) {
        TAlarmData edited = shown;
        TEditAlarmForm dialog(this);
        bool accepted = false;
        try {
            accepted = dialog.EditAlarm(&edited);
        } catch (const EConvertError& error) {
            throw Exception(QStringLiteral("第 %1 个定时的日期无法识别，不能编辑：%2\n文件：%3")
                                .arg(row + 1)
                                .arg(error.Message, FAlarmFileName));
        }
        if (accepted) {
            ChangeShownAlarm(row, shown, [&edited](lum::TItems<TAlarmData>& items, int position) {
                *items.GetItem(position) = edited;
            });
        }
    });
}

void TMainForm::btnRemoveClick() {
    ForSelectedAlarm([this](int row, const TAlarmData& shown) {
        const QString question = QStringLiteral("删除定时 %1么？").arg(row + 1);
        if (!lum::AskBox(question, QStringLiteral("询问"), this)) {
            return;
        }
        ChangeShownAlarm(row, shown, [](lum::TItems<TAlarmData>& items, int position) {
            items.Delete(position, true);
        });
    });
}

void TMainForm::btnAboutClick() {
    RunShowingErrors([this] { lum::FormShowModal(new TAboutForm(this)); });
}

void TMainForm::btnOptionClick() {
    RunShowingErrors([this] {
        lum::FormShowModal(new TOptionForm(this, {}, OptionsFilePath(FAlarmFileName)));
        ApplyOptions();
    });
}

void TMainForm::btnExitClick() {
    // Ending the program drops the actions still counting down: not without saying so.
    if (TPowerCountdownForm::OpenCount() > 0) {
        if (!lum::AskBox(QStringLiteral("有正在倒计时的关机、重启或注销，退出后将不再执行。确定退出程序么？"),
                         QStringLiteral("询问"), this)) {
            return;
        }
    } else if (FListModel->rowCount() > 0 &&
               !lum::AskBox(QStringLiteral("有定时任务，确定退出程序么？"), QStringLiteral("询问"),
                            this)) {
        return;
    }
    close();
    Q_EMIT TerminateRequested();
}

void TMainForm::tmrGetTimeTimer() {
    FChecker->Wake();
}

void TMainForm::CheckerPassEnded(bool first) {
    if (first) {
        // The first pass ran before the window became the owner of boxes, so a reminder due
        // at start is shown without an owner (the window may be hidden in the tray).
        lum::SetMainForm(this);
    }
    // After the pass, so that nothing delays an alarm's action.
    trycn1MouseMove();
    FListModel->SetNow(platform::Backend().CurrentDateTime());
}

void TMainForm::FormCloseQuery(bool& canClose) {
    canClose = false;
    SendToTray();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible() &&
        TrayAvailable()) {
        // Minimising sends the window to the tray; hidden once the state change is done.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                hide();
            }
        });
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvAlarmList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Below the last row nothing is selected, as in a Windows list view: no command.
        const auto* click = static_cast<QMouseEvent*>(event);
        if (lvAlarmList->indexAt(click->position().toPoint()).isValid()) {
            btnEditClick();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TMainForm::TrayAvailable() const {
    return FTrayAvailable ? FTrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TMainForm::SendToTray() {
    if (TrayAvailable()) {
        hide();
    } else {
        showMinimized();  // with no tray to come back from, the taskbar must keep the window
    }
}

void TMainForm::StartHidden() {
    FApplicationTag = 1;
    if (TrayAvailable()) {
        setWindowState(windowState() | Qt::WindowMinimized);
        hide();
    } else {
        showMinimized();
    }
}

void TMainForm::trycn1Click() {
    FApplicationTag = 0;
    // Normal state before the window maps, so it does not flash up minimised first.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMainForm::trycn1MouseMove() {
    const QDateTime now = platform::Backend().CurrentDateTime();
    const QString hint = now.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + u'\n' +
                         NextAlarmLine(FChecker->NextDueAfter(now), now);
    if (trycn1->toolTip() != hint) {
        trycn1->setToolTip(hint);
    }
}

void TMainForm::ShowCheckerProblem(const QString& message) {
    // Shown without waiting for an answer, so the checker goes on with later seconds.
    if (TrayAvailable() && trycn1->isVisible() && QSystemTrayIcon::supportsMessages()) {
        trycn1->showMessage(ApplicationTitle(), message, QSystemTrayIcon::Warning);
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, ApplicationTitle(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void TMainForm::AdTimerTimer() {
    const TProductConstants& constants = ProductConstants();
    if (!FProbing) {
        // Set here rather than by the probe, so a tick that comes before the thread runs
        // cannot start a second probe.
        FProbing = true;
        CreateLumThread([link = FProbeLink, self = this, site = constants.SiteUrl] {
            const bool reachable = ProbeSite(site);
            link->Post([self, reachable] { self->ProbeDone(reachable); });
        }, false);
    }
    if (!FSiteReachable) {
        return;
    }
    AdTimer->stop();
    // Neither is retried in this run; nothing of the online extras is shown as an error,
    // only logged.
    LogOnlineFailure("banner", [this, &constants] {
        LumAdImage1->SetAdUrl(constants.AdConfigUrl);
        LumAdImage1->Execute();
    });
    LogOnlineFailure("update check", [this, &constants] {
        LumCheckUpdate1->ID = constants.CheckUpdateId;
        LumCheckUpdate1->Version = constants.CheckUpdateVersion;
        LumCheckUpdate1->Url = constants.CheckUpdateUrl;
        LumCheckUpdate1->Goto = constants.CheckUpdateGoto;
        LumCheckUpdate1->Execute();  // asks on this thread when the reply is in
    });
}

bool TMainForm::ProbeSite(const QString& siteUrl) {
    // A probe that fails in any way is a site not reached; a later tick probes again.
    bool reachable = false;
    LogOnlineFailure("connectivity probe",
                     [&reachable, &siteUrl] { reachable = lum::CheckNetPass(siteUrl); });
    return reachable;
}

void TMainForm::ProbeDone(bool reachable) {
    FProbing = false;
    FSiteReachable = FSiteReachable || reachable;
}
