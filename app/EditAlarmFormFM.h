#pragma once

// The alarm editor: a modal dialog that fills in one alarm record, in add mode from its
// defaults and the current time, in edit mode from the record. It never touches the file.

#include <QDate>
#include <QDialog>
#include <QTime>
#include <memory>
#include <optional>

#include "alarm/AlarmDataFile.h"
#include "alarm/AlarmRepeat.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTimer;
namespace platform {
class SoundPlayer;
}

// A filter of the form "description|pattern|description|pattern" as a file dialog's name
// filters; "*.*" stands for every file, with or without a dot in its name.
QStringList FileDialogFilters(const QString& pipeSeparatedFilter);

// Where the file dialog opens: the folder of the path in the box when it names one that
// exists, else the user's home folder.
QString OpenFileFolder(const QString& currentPath);

// The time edit's reading of a stored time: hours from characters 1-2, minutes from 4-5,
// seconds from 7-8, blanks counting as zeros; midnight when the text does not read so.
QTime TimeFromEditText(const QString& text);

class TEditAlarmForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEditAlarmForm)

public:
    explicit TEditAlarmForm(QWidget* owner);
    ~TEditAlarmForm() override;

    // Run the dialog once; true, and the record filled from the dialog, only on OK. A stored
    // date that does not read raises EConvertError before the dialog shows.
    bool AddAlarm(TAlarmData* record);
    bool EditAlarm(TAlarmData* record);

    // The time edit gets the current time with the seconds set to zero.
    void InitTime();
    void LoadAlarm(TAlarmData* record);
    void SaveAlarm(TAlarmData* record);

private:
    void btnOKClick();
    void btnChangeClick();
    void btnOpenDialogClick();
    void btnOpenMusicClick();
    // 试听 plays the sound once; pressed again (停止) it stops.
    void btnTryMusicClick();
    void ShowTrying(bool trying);
    void StopTrying();
    void ShowTimeTimerTimer();
    // Shows the dialog; on OK fills the record and returns true.
    bool RunModal(TAlarmData* record);
    // The repeat row: shows `rule`, and the rule it shows.
    void ShowRepeat(const TRepeatRule& rule);
    TRepeatRule ShownRepeat() const;
    // Shows the boxes the chosen kind of repeat needs.
    void cbbRepeatChange();
    void edtEveryHoursChange(int hours);
    void crbWeekdayClick();

    QCheckBox* crbEnabledAlarm;
    QLabel* lblShowTime;
    QDateEdit* edtDate;
    QTimeEdit* edtTime;
    QComboBox* cbbActive;
    QLabel* lbl4;
    QLineEdit* edtPath;
    QPushButton* btnOpenDialog;
    QCheckBox* crbEnabledHint;
    QCheckBox* crbAutoRemove;
    QLabel* lbl5;
    QLineEdit* edtHintText;
    QLabel* lblRepeat;
    QComboBox* cbbRepeat;
    QSpinBox* edtEveryHours;
    QLabel* lblHours;
    QSpinBox* edtEveryMinutes;
    QLabel* lblMinutes;
    QCheckBox* crbWeekdays[7];
    QLabel* lbl6;
    QLineEdit* edtMusic;
    QPushButton* btnOpenMusic;
    QPushButton* btnTryMusic;
    QPushButton* btnOK;
    QPushButton* btnChange;
    QFileDialog* dlgOpen1;
    QFileDialog* dlgOpenMusic;
    QTimer* ShowTimeTimer;
    std::unique_ptr<platform::SoundPlayer> FTrySound;
    bool FTrying = false;

    // What EditAlarm loaded: Type and Interval, the rule they hold (none when they do not
    // read), what the row showed of it, and the date shown.
    bool FEditing = false;
    std::int16_t FLoadedType = 0;
    QString FLoadedInterval;
    std::optional<TRepeatRule> FLoadedRule;
    TRepeatRule FLoadedShown;
    QDate FLoadedDate;
};
