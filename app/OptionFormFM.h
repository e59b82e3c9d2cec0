#pragma once

// The options dialog: whether the program starts when the user logs in. The check box is
// read from the start-at-login entry when the dialog is made; OK writes the entry, Cancel
// leaves it alone.

#include <QDialog>

class QCheckBox;
class QPushButton;

// The start-at-login command: the program's full path and " 1", the argument of the hidden
// start, quoted as the system's store expects (platform::RunAtLoginCommand).
QString BootRunCommand(const QString& programPath);

class TOptionForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOptionForm)

public:
    // programPath: the program file the entry starts; the running program when empty.
    explicit TOptionForm(QWidget* owner, const QString& programPath = {});

private:
    void btnOKClick();
    void btnChangeClick();
    QString Command() const;

    QString FProgramPath;
    QCheckBox* crbBootOnRun;
    QPushButton* btnOK;
    QPushButton* btnChange;
};
