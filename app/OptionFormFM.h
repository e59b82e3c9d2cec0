#pragma once

// The options dialog: whether the program starts when the user logs in, read from the
// start-at-login entry, and the countdown before an unattended power action, read from the
// program's settings file (ProgramOptions.h), both when the dialog is made; OK writes both,
// Cancel leaves them alone.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The start-at-login command: the program's full path and " 1", the argument of the hidden
// start, quoted as the system's store expects (platform::RunAtLoginCommand).
QString BootRunCommand(const QString& programPath);

class TOptionForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOptionForm)

public:
    // programPath: the program file the entry starts; the running program when empty.
    // optionsFile: the settings file; the one beside the program's alarm file when empty.
    // Raises Exception naming the settings file when it exists but cannot be read.
    explicit TOptionForm(QWidget* owner, const QString& programPath = {},
                         const QString& optionsFile = {});

private:
    void btnOKClick();
    void btnChangeClick();
    QString Command() const;

    QString FProgramPath;
    QString FOptionsFile;
    QCheckBox* crbBootOnRun;
    QLabel* lblPowerCountdown;
    QSpinBox* sePowerCountdown;
    QPushButton* btnOK;
    QPushButton* btnChange;
};
