/*
 * Lays out the about dialog at fixed coordinates through TFormBuilder. Its labels show the title
 * with the version, two fixed lines, and the update date, site and mail from TProductConstants.
 * Two link labels open the site and the mail link, and a button closes the dialog.
 */
#include "app/AboutFormFM.h"

#include <QLabel>
#include <QPushButton>

#include "app/FormBuilder.h"
#include "app/LinkLabel.h"

TAboutForm::TAboutForm(QWidget* owner, const TProductConstants& constants)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    // The form is fixed at 309 by 230, and every child below is placed at absolute positions
    // within it.
    TFormBuilder form(this, QStringLiteral("AboutForm"), QSize(309, 230));
    setWindowTitle(QStringLiteral("关于"));

    lblName = form.Label("lblName", ApplicationTitle() + u'：' + constants.VersionText, {16, 16});
    lblCopyright =
        form.Label("lblCopyright", QStringLiteral("版权所有 © 2011 澄川定时器作者"), {16, 40});
    lblLicense =
        form.Label("lblLicense", QStringLiteral("本软件为免费软件，欢迎使用和传播"), {16, 64});
    lblUpdateDate = form.Label("lblUpdateDate",
                               QStringLiteral("更新日期：") + constants.UpdateDateText, {16, 96});
    lblSite = form.Label("lblSite", QStringLiteral("官方网站：") + constants.SiteUrl, {16, 120});
    lblMail =
        form.Label("lblMail", QStringLiteral("电子邮箱：") + constants.MailAddress, {16, 144});

    // Each link label shows its own wording while SetAddress holds the target it opens.
    lblGoSite = form.Add<TLinkLabel>("lblGoSite", {16, 176, 84, 14});
    lblGoSite->setText(QStringLiteral("访问官方网站"));
    lblGoSite->SetAddress(constants.SiteUrl);
    lblGoMail = form.Add<TLinkLabel>("lblGoMail", {16, 200, 84, 14});
    lblGoMail->setText(QStringLiteral("发送电子邮件"));
    lblGoMail->SetAddress(constants.MailToUrl);

    btnClose = form.Button("btnClose", QStringLiteral("关闭"), {208, 184, 75, 25});
    TFormBuilder::UseDialogKeys(this, btnClose);
    connect(btnClose, &QPushButton::clicked, this, &TAboutForm::btnCloseClick);
}

void TAboutForm::btnCloseClick() {
    close();
}
