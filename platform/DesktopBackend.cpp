#include "platform/DesktopBackend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/RunAtLoginStore.h"
#include "platform/SystemActions.h"

namespace platform {

bool DesktopBackend::ShowBox(BoxKind kind, const QString& text, const QString& caption,
                             QWidget* owner) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;  // no way to ask: counts as Cancel
    }
    const bool twoButtons = kind == BoxKind::Ask || kind == BoxKind::Warn;
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == BoxKind::Warn) {
        icon = QMessageBox::Warning;
    } else if (kind == BoxKind::Error) {
        icon = QMessageBox::Critical;
    }
    QMessageBox box(icon, caption, text,
                    twoButtons ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, owner);
    // exec() makes the box application-modal; the owner is disabled while it is open.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (twoButtons) {
        // Enter without moving the focus, Escape and the title-bar close all answer Cancel.
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    return box.exec() == QMessageBox::Ok;
}

SystemResult DesktopBackend::RequestPower(PowerAction action, bool force) {
    return platform::RequestPower(action, force);
}

SystemResult DesktopBackend::OpenTarget(const QString& file, const QString& parameters,
                                        const QString& directory) {
    return platform::OpenTarget(file, parameters, directory);
}

std::optional<QString> DesktopBackend::ReadRunEntry(const QString& name) {
    return ReadRunAtLogin(name);
}

void DesktopBackend::WriteRunEntry(const QString& name, const QString& command) {
    WriteRunAtLogin(name, command);
}

void DesktopBackend::DeleteRunEntry(const QString& name) {
    DeleteRunAtLogin(name);
}

QDateTime DesktopBackend::CurrentDateTime() {
    return QDateTime::currentDateTime();
}

}  // namespace platform
