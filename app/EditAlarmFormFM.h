#pragma once

// The alarm editor: a modal dialog that fills in one alarm record, in add mode from its
// defaults and the current time, in edit mode from the record. It never touches the file.

#include <QDialog>
#include <QTime>
#include <memory>

#include "alarm/AlarmDataFile.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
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
};
