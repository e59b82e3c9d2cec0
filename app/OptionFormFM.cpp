/*
 * The options dialog reads both settings when it is made and writes them only on OK. The
 * start-at-login entry goes through lum::GetOnBootRun and lum::SetOnBootRun, keyed by
 * ApplicationTitle and the command built from the program path. The countdown goes through
 * TProgramOptions on the options file.
 */
#include "app/OptionFormFM.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "alarm/AlarmDataFile.h"
#include "app/ErrorDisplay.h"
#include "app/FormBuilder.h"
#include "app/Itssys.h"
#include "app/ProgramOptions.h"
#include "lum/Lumbase.h"
#include "platform/RunAtLoginStore.h"

QString BootRunCommand(const QString& programPath) {
    return platform::RunAtLoginCommand(programPath, QStringLiteral("1"));
}

// Empty arguments are resolved once here, so reading and OK's writing use the same program path
// and options file. The window flags give no close button, so the dialog is left by OK or Cancel.
TOptionForm::TOptionForm(QWidget* owner, const QString& programPath, const QString& optionsFile)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FProgramPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath),
      FOptionsFile(optionsFile.isEmpty() ? OptionsFilePath(AlarmFilePath()) : optionsFile) {
    TFormBuilder form(this, QStringLiteral("OptionForm"), QSize(315, 215));
    setWindowTitle(QStringLiteral("选项"));
    crbBootOnRun = form.CheckBox("crbBootOnRun", QStringLiteral("随系统启动"), {32, 32, 150, 25});
    sePowerCountdown = form.LineBox<QSpinBox>("sePowerCountdown", {185, 70, 98, 25});
    // At 0, the box's minimum, the special text is shown instead of "0 秒", meaning the countdown
    // is off.
    sePowerCountdown->setRange(0, TProgramOptions::MaxPowerCountdownSecs);
    sePowerCountdown->setSuffix(QStringLiteral(" 秒"));
    sePowerCountdown->setSpecialValueText(QStringLiteral("关闭"));
    sePowerCountdown->setToolTip(
        QStringLiteral("不弹提示的定时要关机、重启或注销时，先倒计时这么多秒，其间可以取消。"));
    lblPowerCountdown =
        form.Label("lblPowerCountdown", QStringLiteral("无提示关机前倒计时"), {32, 74});
    lblPowerCountdown->setBuddy(sePowerCountdown);
    TFormBuilder::CentreOnLine(lblPowerCountdown, sePowerCountdown);
    btnOK = form.Button("btnOK", QStringLiteral("确定"), {70, 163, 59, 25});
    btnChange = form.Button("btnChange", QStringLiteral("取消"), {192, 163, 59, 25});
    TFormBuilder::UseDialogKeys(this, btnOK);
    btnChange->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &TOptionForm::btnOKClick);
    connect(btnChange, &QPushButton::clicked, this, &TOptionForm::btnChangeClick);

    // Read with the same title and command that OK writes with.
    crbBootOnRun->setChecked(lum::GetOnBootRun(ApplicationTitle(), Command()));
    sePowerCountdown->setValue(TProgramOptions(FOptionsFile).PowerCountdownSecs);
}

QString TOptionForm::Command() const {
    return BootRunCommand(FProgramPath);
}

void TOptionForm::btnOKClick() {
    // A failed write keeps the dialog open, so the user can try again or cancel.
    RunShowingErrors([this] {
        // The entry is written before the options file. If the save then fails, the entry has
        // already changed and the dialog stays open; a retry writes both again.
        lum::SetOnBootRun(ApplicationTitle(), Command(), crbBootOnRun->isChecked());
        // Read afresh, so that what else the file holds now is kept.
        TProgramOptions options(FOptionsFile);
        options.PowerCountdownSecs = sePowerCountdown->value();
        options.Save();
        // Reached only when both writes have returned without throwing.
        accept();
    });
}

// Cancel writes nothing.
void TOptionForm::btnChangeClick() {
    reject();
}
