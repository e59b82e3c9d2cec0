/*
 * The dialog that adds or edits one alarm record. The constructor lays out the controls, gives
 * each list item its action code or repeat kind as item data, and starts a half-second clock
 * label. AddAlarm and EditAlarm prepare the controls, then RunModal runs the dialog, and only on
 * OK does SaveAlarm write the controls back into the caller's record. Loading remembers the stored
 * Type and Interval and what the repeat controls first showed, so saving an unchanged row keeps a
 * rule the controls cannot express. Free helpers turn "|"-separated filters into file-dialog
 * filters, choose where browsing starts and read a stored time.
 */
#include "app/EditAlarmFormFM.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include "app/FormBuilder.h"
#include "lum/Lumbase.h"
#include "platform/DateTimeText.h"
#include "platform/FileChoice.h"
#include "platform/SystemBackend.h"

namespace {

QDateTime Now() {
    // Taken from the platform backend, so the clock label, today's date and the add form's
    // starting time all follow that backend.
    return platform::Backend().CurrentDateTime();
}

// The items of the action list, each with the action it stands for.
struct ActionItem {
    TAlarmAction Action;
    QStringView Text;
};

// The item data is the action code as an int; LoadAlarm finds an item by it and SaveAlarm reads it
// back.
constexpr ActionItem ActionItems[] = {
    {actNone, u"无动作"},     {actPowerOff, u"关闭计算机"},        {actRestart, u"重启计算机"},
    {actLogOff, u"注销用户"}, {actOpenAddress, u"打开网站或网址"}, {actOpenFile, u"打开程序或文件"},
};

// The items of the repeat list, each with the kind of repeat it stands for.
struct RepeatItem {
    TRepeatKind Kind;
    QStringView Text;
};

// Items are found by their Kind through findData, so this order only sets what the list shows.
constexpr RepeatItem RepeatItems[] = {
    {TRepeatKind::Once, u"不重复"},  {TRepeatKind::Every, u"每隔"},   {TRepeatKind::Daily, u"每天"},
    {TRepeatKind::Weekly, u"每周"},  {TRepeatKind::Monthly, u"每月"}, {TRepeatKind::Yearly, u"每年"},
};

// Index 0 is Monday and 6 is Sunday, matching bit 1 << index of a rule's Weekdays and dayOfWeek()
// - 1.
constexpr const char* WeekdayBoxNames[7] = {"crbWeekday1", "crbWeekday2", "crbWeekday3",
                                            "crbWeekday4", "crbWeekday5", "crbWeekday6",
                                            "crbWeekday7"};

// What OK stores when the list shows no item (the record's code was not one of them): the
// checker does nothing for it.
constexpr std::int16_t NoListedAction = -1;

// Characters `from` and `from + 1` of the text as a number, blanks counting as zeros.
int TwoDigits(const QString& text, qsizetype from, bool& ok) {
    // A blank, or a position past the end of the text, multiplies by ten without adding. A
    // non-digit clears ok but the loop still finishes, so the value returned is then ignored.
    int value = 0;
    for (qsizetype i = from; i < from + 2; ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u' ');
        if (c == u' ') {
            value *= 10;
        } else if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c.unicode() - u'0');
        } else {
            ok = false;
        }
    }
    return value;
}

}  // namespace

QStringList FileDialogFilters(const QString& pipeSeparatedFilter) {
    // The text alternates names and ";"-separated patterns. "声音文件|*.wav;*.ogg|所有文件|*.*" gives
    // "声音文件 (*.wav *.ogg)" and "所有文件 (*)". A trailing name without patterns is dropped by the i +
    // 1 check.
    const QStringList parts = pipeSeparatedFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            // "*.*" becomes "*", so the filter also matches file names without an extension.
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return filters;
}

QString OpenFileFolder(const QString& currentPath) {
    const QString path = currentPath.trimmed();
    if (!path.isEmpty()) {
        const QFileInfo file(QDir::fromNativeSeparators(path));
        // An existing folder is used as it stands; anything else uses the folder that would
        // contain it.
        const QDir folder = file.isDir() ? QDir(file.absoluteFilePath()) : file.absoluteDir();
        // A relative path, a web address or a folder that does not exist falls back to the home
        // folder.
        if (file.isAbsolute() && folder.exists()) {
            return folder.absolutePath();
        }
    }
    return QDir::homePath();
}

QTime TimeFromEditText(const QString& text) {
    // The text is read in fixed places: characters 0–1, 3–4 and 6–7 hold the hour, minute and
    // second. The separator characters are never checked, and any text over eight characters is
    // refused. "08:30:00" gives 08:30:00; an unreadable text or an impossible time gives midnight.
    bool ok = text.size() <= 8;
    const int hour = TwoDigits(text, 0, ok);
    const int minute = TwoDigits(text, 3, ok);
    const int second = TwoDigits(text, 6, ok);
    const QTime time(hour, minute, second);
    return ok && time.isValid() ? time : QTime(0, 0);
}

TEditAlarmForm::TEditAlarmForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    TFormBuilder form(this, QStringLiteral("EditAlarmForm"), QSize(377, 301));
    setWindowTitle(QStringLiteral("EditAlarmForm"));

    crbEnabledAlarm = form.CheckBox("crbEnabledAlarm", QStringLiteral("开启定时"), {16, 8, 89, 25});
    // A new form starts with the alarm, the hint and auto-removal on, no action and today's date.
    crbEnabledAlarm->setChecked(true);
    lblShowTime = form.Label("lblShowTime", {}, {135, 15});

    edtDate = form.LineBox<QDateEdit>("edtDate", {16, 39, 105, 18});
    edtDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edtDate->setMinimumDate(QDate(100, 1, 1));
    edtDate->setCalendarPopup(true);
    edtDate->calendarWidget()->setFirstDayOfWeek(Qt::Sunday);
    edtDate->calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    edtDate->calendarWidget()->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    edtDate->setDate(Now().date());

    edtTime = form.LineBox<QTimeEdit>("edtTime", {135, 39, 83, 18});
    edtTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edtTime->setTime(QTime(0, 0));

    cbbActive = form.LineBox<QComboBox>("cbbActive", {240, 38, 123, 20});
    for (const ActionItem& item : ActionItems) {
        cbbActive->addItem(item.Text.toString(), int(item.Action));
    }
    cbbActive->setCurrentIndex(cbbActive->findData(int(actNone)));

    lbl4 = form.Label("lbl4", QStringLiteral("文件路径或网址（网址用http://开头）"), {16, 72});
    edtPath = form.LineBox<QLineEdit>("edtPath", {16, 89, 273, 18});
    btnOpenDialog = form.Button("btnOpenDialog", QStringLiteral("浏览"), {304, 87, 59, 25});
    crbEnabledHint = form.CheckBox("crbEnabledHint", QStringLiteral("开启提示"), {16, 123, 81, 25});
    crbEnabledHint->setChecked(true);
    crbAutoRemove = form.CheckBox("crbAutoRemove", QStringLiteral("自动删除"), {190, 123, 81, 25});
    crbAutoRemove->setChecked(true);
    lbl5 = form.Label("lbl5", QStringLiteral("文本"), {16, 157});
    edtHintText = form.LineBox<QLineEdit>("edtHintText", {57, 154, 306, 18});
    edtHintText->setText(QStringLiteral("时间到!"));
    lblRepeat = form.Label("lblRepeat", QStringLiteral("重复"), {16, 191});
    cbbRepeat = form.LineBox<QComboBox>("cbbRepeat", {57, 188, 66, 20});
    for (const RepeatItem& item : RepeatItems) {
        cbbRepeat->addItem(item.Text.toString(), int(item.Kind));
    }
    // 每隔: hours and minutes; 每周: the days, Monday first. Both share the room after the list.
    edtEveryHours = form.LineBox<QSpinBox>("edtEveryHours", {130, 188, 62, 20});
    // With the hours at 1 and minutes at 0, an untouched 每隔 row means 60 minutes.
    edtEveryHours->setRange(0, 99999);
    edtEveryHours->setValue(1);
    lblHours = form.Label("lblHours", QStringLiteral("小时"), {196, 191});
    edtEveryMinutes = form.LineBox<QSpinBox>("edtEveryMinutes", {230, 188, 46, 20});
    edtEveryMinutes->setRange(0, 59);
    lblMinutes = form.Label("lblMinutes", QStringLiteral("分钟"), {280, 191});
    for (int day = 0; day < 7; ++day) {
        crbWeekdays[day] = form.CheckBox(WeekdayBoxNames[day], WeekdayNames[day].toString(),
                                         {126 + day * 34, 186, 34, 25});
    }
    lbl6 = form.Label("lbl6", QStringLiteral("声音"), {16, 225});
    edtMusic = form.LineBox<QLineEdit>("edtMusic", {57, 222, 176, 18});
    btnOpenMusic = form.Button("btnOpenMusic", QStringLiteral("浏览"), {240, 219, 59, 25});
    btnTryMusic = form.Button("btnTryMusic", QStringLiteral("试听"), {304, 219, 59, 25});
    btnOK = form.Button("btnOK", QStringLiteral("确定"), {94, 259, 59, 25});
    btnChange = form.Button("btnChange", QStringLiteral("取消"), {212, 259, 59, 25});
    // A CJK font's line is taller than the room the design leaves for these labels.
    TFormBuilder::KeepAbove(lbl4, edtPath);
    TFormBuilder::CentreOnLine(lbl5, edtHintText);
    TFormBuilder::CentreOnLine(lblRepeat, cbbRepeat);
    TFormBuilder::CentreOnLine(lblHours, edtEveryHours);
    TFormBuilder::CentreOnLine(lblMinutes, edtEveryMinutes);
    TFormBuilder::CentreOnLine(lbl6, edtMusic);
    // The list starts on its first item, 不重复, so this hides the interval and weekday controls
    // until another kind is chosen.
    cbbRepeatChange();
    TFormBuilder::UseDialogKeys(this, btnOK);

    // Both file dialogs are built once and reused, so each keeps its filters between uses.
    dlgOpen1 = new QFileDialog(this);
    dlgOpen1->setObjectName(QStringLiteral("dlgOpen1"));
    dlgOpen1->setFileMode(QFileDialog::ExistingFile);
    dlgOpen1->setNameFilters(FileDialogFilters(platform::OpenFileFilter()));
    dlgOpenMusic = new QFileDialog(this);
    dlgOpenMusic->setObjectName(QStringLiteral("dlgOpenMusic"));
    dlgOpenMusic->setFileMode(QFileDialog::ExistingFile);
    dlgOpenMusic->setNameFilters(
        FileDialogFilters(QStringLiteral("声音文件|*.wav;*.ogg;*.mp3;*.flac|所有文件|*.*")));

    ShowTimeTimer = new QTimer(this);
    ShowTimeTimer->setObjectName(QStringLiteral("ShowTimeTimer"));
    // Ticking twice a second keeps the shown seconds at most half a second behind the clock.
    ShowTimeTimer->setInterval(500);

    connect(btnOK, &QPushButton::clicked, this, &TEditAlarmForm::btnOKClick);
    connect(btnChange, &QPushButton::clicked, this, &TEditAlarmForm::btnChangeClick);
    connect(btnOpenDialog, &QPushButton::clicked, this, &TEditAlarmForm::btnOpenDialogClick);
    connect(btnOpenMusic, &QPushButton::clicked, this, &TEditAlarmForm::btnOpenMusicClick);
    connect(btnTryMusic, &QPushButton::clicked, this, &TEditAlarmForm::btnTryMusicClick);
    connect(ShowTimeTimer, &QTimer::timeout, this, &TEditAlarmForm::ShowTimeTimerTimer);
    connect(cbbRepeat, &QComboBox::currentIndexChanged, this, &TEditAlarmForm::cbbRepeatChange);
    connect(edtEveryHours, &QSpinBox::valueChanged, this, &TEditAlarmForm::edtEveryHoursChange);
    for (QCheckBox* box : crbWeekdays) {
        connect(box, &QCheckBox::clicked, this, &TEditAlarmForm::crbWeekdayClick);
    }
    ShowTimeTimer->start();
}

TEditAlarmForm::~TEditAlarmForm() = default;

bool TEditAlarmForm::AddAlarm(TAlarmData* record) {
    // The label is refreshed at once instead of waiting for the first tick.
    ShowTimeTimerTimer();
    setWindowTitle(QStringLiteral("添加定时"));
    // Only the time and the repeat row are reset here; the other controls keep what the
    // constructor or an earlier use of this dialog left.
    InitTime();
    // With FEditing false, SaveAlarm always writes the rule the controls show.
    FEditing = false;
    FLoadedRule.reset();
    ShowRepeat(TRepeatRule{});
    return RunModal(record);
}

bool TEditAlarmForm::EditAlarm(TAlarmData* record) {
    ShowTimeTimerTimer();
    setWindowTitle(QStringLiteral("编辑定时"));
    LoadAlarm(record);
    return RunModal(record);
}

bool TEditAlarmForm::RunModal(TAlarmData* record) {
    // OK accepts; Cancel, Escape and the title bar's close button reject.
    const int answer = exec();
    // Stopped whatever the answer, so a trial sound never outlives the dialog.
    StopTrying();
    if (answer != QDialog::Accepted) {
        return false;
    }
    // The record is written only on OK; a cancelled dialog leaves the caller's record untouched.
    SaveAlarm(record);
    return true;
}

void TEditAlarmForm::InitTime() {
    const QTime now = Now().time();
    edtTime->setTime(QTime(now.hour(), now.minute(), 0));
}

void TEditAlarmForm::LoadAlarm(TAlarmData* record) {
    edtDate->setDate(StrToDateTime(record->Date).ToQDateTime().date());
    edtTime->setTime(TimeFromEditText(record->Time));
    crbEnabledAlarm->setChecked(record->Enabled);
    crbAutoRemove->setChecked(record->AutoRemove);
    // A code outside the list selects nothing (findData gives -1).
    cbbActive->setCurrentIndex(cbbActive->findData(int(record->Action)));
    edtPath->setText(record->Path);
    crbEnabledHint->setChecked(record->EnabledHint);
    edtHintText->setText(record->HintText);
    edtMusic->setText(record->Music);
    // A rule this program cannot read (a later version's) shows as 不重复, as it behaves.
    FEditing = true;
    FLoadedType = record->Type;
    FLoadedInterval = record->Interval;
    FLoadedRule.reset();
    if (RepeatReadable(record->Type, record->Interval)) {
        FLoadedRule = RepeatRuleOf(*record);
    }
    ShowRepeat(FLoadedRule.value_or(TRepeatRule{}));
    // Read back from the controls, so it compares equal to what ShownRepeat gives for an untouched
    // row, including a rule the controls could not show.
    FLoadedShown = ShownRepeat();
    FLoadedDate = edtDate->date();
}

void TEditAlarmForm::SaveAlarm(TAlarmData* record) {
    const TRepeatRule rule = ShownRepeat();
    // A weekly alarm begins on its first chosen day.
    const QDate date = FirstRepeatDay(rule, edtDate->date());
    record->Date = DateToStr(EncodeDate(date.year(), unsigned(date.month()), unsigned(date.day())));
    record->Time = edtTime->time().toString(QStringLiteral("HH:mm:ss"));
    record->Enabled = crbEnabledAlarm->isChecked();
    record->AutoRemove = crbAutoRemove->isChecked();
    const QVariant action = cbbActive->currentData();
    // The action data is invalid only when the list has no current item, as after loading an
    // unknown code.
    record->Action = action.isValid() ? std::int16_t(action.toInt()) : NoListedAction;
    // The stored rule stands while the row shows it unchanged: one this program cannot read,
    // and the day a monthly or yearly rule keeps while its date shows a shorter month's end
    // (as long as that date stays).
    const bool rowUnchanged = FEditing && rule == FLoadedShown;
    // The stored Type and Interval stay only when an edited row still shows what it first showed.
    // A readable rule is rewritten once its date changes, while an unreadable one still shows 不重复
    // and stays whatever the date. Adding always writes the shown rule.
    if (!rowUnchanged || (FLoadedRule && edtDate->date() != FLoadedDate)) {
        record->Type = RepeatType(rule);
        record->Interval = RepeatInterval(rule);
    } else {
        record->Type = FLoadedType;
        record->Interval = FLoadedInterval;
    }
    record->Path = edtPath->text();
    record->EnabledHint = crbEnabledHint->isChecked();
    record->HintText = edtHintText->text();
    record->Music = edtMusic->text();
    record->Image.clear();
}

void TEditAlarmForm::ShowRepeat(const TRepeatRule& rule) {
    cbbRepeat->setCurrentIndex(cbbRepeat->findData(int(rule.Kind)));
    // The boxes of the other kinds start afresh: an hour, no days.
    const bool every = rule.Kind == TRepeatKind::Every;
    // 90 minutes shows as 1 hour and 30 minutes.
    edtEveryHours->setValue(every ? rule.Minutes / 60 : 1);
    edtEveryMinutes->setValue(every ? rule.Minutes % 60 : 0);
    for (int day = 0; day < 7; ++day) {
        // The boxes follow the rule's Weekdays bits whatever its kind; they are shown only for 每周.
        crbWeekdays[day]->setChecked(rule.Weekdays & (1U << day));
    }
    cbbRepeatChange();
}

TRepeatRule TEditAlarmForm::ShownRepeat() const {
    TRepeatRule rule;
    rule.Kind = TRepeatKind(cbbRepeat->currentData().toInt());
    if (rule.Kind == TRepeatKind::Every) {
        // Only the controls of the chosen kind count, so hidden spin boxes and day boxes never
        // make two rules differ.
        rule.Minutes = edtEveryHours->value() * 60 + edtEveryMinutes->value();
    }
    if (rule.Kind == TRepeatKind::Weekly) {
        for (int day = 0; day < 7; ++day) {
            if (crbWeekdays[day]->isChecked()) {
                rule.Weekdays |= std::uint8_t(1U << day);
            }
        }
    }
    return rule;
}

void TEditAlarmForm::cbbRepeatChange() {
    const auto kind = TRepeatKind(cbbRepeat->currentData().toInt());
    const bool every = kind == TRepeatKind::Every;
    for (QWidget* control : {static_cast<QWidget*>(edtEveryHours), static_cast<QWidget*>(lblHours),
                             static_cast<QWidget*>(edtEveryMinutes),
                             static_cast<QWidget*>(lblMinutes)}) {
        control->setVisible(every);
    }
    for (QCheckBox* box : crbWeekdays) {
        box->setVisible(kind == TRepeatKind::Weekly);
    }
    if (kind == TRepeatKind::Weekly) {
        // Switching to 每周 with no day checked checks the date's own weekday.
        crbWeekdayClick();
    }
}

void TEditAlarmForm::edtEveryHoursChange(int hours) {
    // An interval is at least a minute.
    edtEveryMinutes->setMinimum(hours == 0 ? 1 : 0);
}

void TEditAlarmForm::crbWeekdayClick() {
    // A weekly rule keeps at least one day: the date's own when none is left.
    for (const QCheckBox* box : crbWeekdays) {
        if (box->isChecked()) {
            return;
        }
    }
    // dayOfWeek gives 1 for Monday through 7 for Sunday, hence the -1. Unchecking the last box
    // checks the date's day, which may be a different box.
    crbWeekdays[edtDate->date().dayOfWeek() - 1]->setChecked(true);
}

void TEditAlarmForm::btnOKClick() {
    accept();
}

void TEditAlarmForm::btnChangeClick() {
    reject();
}

void TEditAlarmForm::btnOpenDialogClick() {
    // Browsing starts in the folder of the current path, or the home folder.
    dlgOpen1->setDirectory(OpenFileFolder(edtPath->text()));
    if (dlgOpen1->exec() == QDialog::Accepted && !dlgOpen1->selectedFiles().isEmpty()) {
        edtPath->setText(QDir::toNativeSeparators(dlgOpen1->selectedFiles().constFirst()));
    }
}

void TEditAlarmForm::btnOpenMusicClick() {
    dlgOpenMusic->setDirectory(OpenFileFolder(edtMusic->text()));
    if (dlgOpenMusic->exec() == QDialog::Accepted && !dlgOpenMusic->selectedFiles().isEmpty()) {
        edtMusic->setText(QDir::toNativeSeparators(dlgOpenMusic->selectedFiles().constFirst()));
    }
}

void TEditAlarmForm::btnTryMusicClick() {
    // The same button starts and stops: while a sound plays, a click only stops it.
    if (FTrying) {
        StopTrying();
        return;
    }
    const QString file = edtMusic->text().trimmed();
    if (file.isEmpty()) {
        return;
    }
    // The player is made once and kept; OnEnded is set only then because it captures nothing that
    // changes.
    if (!FTrySound) {
        FTrySound = platform::Backend().NewSoundPlayer();
        if (!FTrySound) {
            return;  // a system without sound
        }
        FTrySound->OnEnded = [this] { ShowTrying(false); };
    }
    // This handler is replaced on every start so that its message names the file being tried now.
    FTrySound->OnFailed = [this, file](const QString& reason) {
        ShowTrying(false);
        // Not from inside the player, which may be telling this from its own signal.
        QTimer::singleShot(0, this, [this, file, reason] {
            lum::ErrorBox(QStringLiteral("无法播放“%1”：%2").arg(file, reason), windowTitle(),
                          this);
        });
    };
    // The button reads 停止 before Play, so a failure reported during Play can set it back to 试听.
    ShowTrying(true);  // before Play, which may fail at once
    FTrySound->Play(file, false);
}

void TEditAlarmForm::ShowTrying(bool trying) {
    FTrying = trying;
    btnTryMusic->setText(trying ? QStringLiteral("停止") : QStringLiteral("试听"));
}

void TEditAlarmForm::StopTrying() {
    if (FTrySound) {
        // FTrySound stays null on a system without sound, so only the button text is reset.
        FTrySound->Stop();
    }
    ShowTrying(false);
}

void TEditAlarmForm::ShowTimeTimerTimer() {
    lblShowTime->setText(Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The label was placed with no set size, so it is fitted to each new text.
    lblShowTime->adjustSize();
}
