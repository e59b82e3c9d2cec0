#include "app/OptionFormFM.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

#include "app/ErrorDisplay.h"
#include "app/FormBuilder.h"
#include "app/Itssys.h"
#include "lum/Lumbase.h"
#include "platform/RunAtLoginStore.h"

QString BootRunCommand(const QString& programPath) {
    return platform::RunAtLoginCommand(programPath, QStringLiteral("1"));
}

TOptionForm::TOptionForm(QWidget* owner, const QString& programPath)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FProgramPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath) {
    TFormBuilder form(this, QStringLiteral("OptionForm"), QSize(315, 187));
    setWindowTitle(QStringLiteral("选项"));
    crbBootOnRun = form.CheckBox("crbBootOnRun", QStringLiteral("随系统启动"), {32, 32, 150, 25});
    btnOK = form.Button("btnOK", QStringLiteral("确定"), {70, 135, 59, 25});
    btnChange = form.Button("btnChange", QStringLiteral("取消"), {192, 135, 59, 25});
    TFormBuilder::UseDialogKeys(this, btnOK);
    btnChange->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &TOptionForm::btnOKClick);
    connect(btnChange, &QPushButton::clicked, this, &TOptionForm::btnChangeClick);

    crbBootOnRun->setChecked(lum::GetOnBootRun(ApplicationTitle(), Command()));
}

QString TOptionForm::Command() const {
    return BootRunCommand(FProgramPath);
}

void TOptionForm::btnOKClick() {
    // A failed write keeps the dialog open, so the user can try again or cancel.
    RunShowingErrors([this] {
        lum::SetOnBootRun(ApplicationTitle(), Command(), crbBootOnRun->isChecked());
        accept();
    });
}

void TOptionForm::btnChangeClick() {
    reject();
}
