#pragma once

// The about dialog: name and version, the rights and licence lines, the update date, the
// service site and the mail address, with links to both.

#include <QDialog>

#include "app/Itssys.h"

class QLabel;
class QPushButton;
class TLinkLabel;

class TAboutForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAboutForm)

public:
    explicit TAboutForm(QWidget* owner, const TProductConstants& constants = ProductConstants());

private:
    void btnCloseClick();

    QLabel* lblName;
    QLabel* lblCopyright;
    QLabel* lblLicense;
    QLabel* lblUpdateDate;
    QLabel* lblSite;
    QLabel* lblMail;
    TLinkLabel* lblGoSite;
    TLinkLabel* lblGoMail;
    QPushButton* btnClose;
};
