#include "platform/DesktopBackend.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "platform/BoxKeyGuard.h"
#include "platform/RunAtLoginStore.h"
#include "platform/SystemActions.h"

namespace platform {

namespace {

// A title bar also holds the icon and the frame's buttons: room for them besides the title.
constexpr int TitleBarExtraWidth = 140;

// A box sizes itself to its texts; a short reminder would cut the title.
void KeepTitleWhole(QMessageBox& box, const QString& caption) {
    const int width = box.fontMetrics().horizontalAdvance(caption) + TitleBarExtraWidth;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

DesktopBackend::DesktopBackend(std::function<qint64()> clock) : FClock(std::move(clock)) {}

bool DesktopBackend::ShowBox(BoxKind kind, const QString& text, const QString& caption,
                             QWidget* owner) {
    return RunBox(kind, text, {}, caption, owner);
}

bool DesktopBackend::ShowReminder(const QString& text, const QString& details,
                                  const QString& caption, QWidget* owner) {
    return RunBox(BoxKind::Ask, text, details, caption, owner);
}

bool DesktopBackend::RunBox(BoxKind kind, const QString& text, const QString& details,
                            const QString& caption, QWidget* owner) {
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
    box.setInformativeText(details);
    // exec() makes the box application-modal; the owner is disabled while it is open.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (twoButtons) {
        // Enter without moving the focus, Escape and the title-bar close all answer Cancel.
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    KeepTitleWhole(box, caption);
    // A box may come up while the user types elsewhere (a reminder, the update question).
    new BoxKeyGuard(&box, FClock);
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

std::unique_ptr<SoundPlayer> DesktopBackend::NewSoundPlayer() {
    return NewSystemSoundPlayer();
}

}  // namespace platform
