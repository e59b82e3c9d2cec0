/*
 * Helpers shared by the GUI tests. WhenModalShows arms a poll on the event loop before the call
 * that opens a modal dialog, so the poll finds that dialog by class and runs the test's actions
 * while the call is still blocked in it. ReadAlarms and WriteAlarms go through an alarm file, and
 * ListRows and SelectRow read and drive the window's list, found by object name. MainFormFixture
 * gives each test a window on a file in its own temporary folder, already past one hand-run pass
 * of its checker timer.
 */
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "AlarmFixtures.h"
#include "platform/DateTimeText.h"

namespace guitest {

void WhenModalShows(const char* typeName, std::function<void(QWidget*)> act) {
    const QString type = QString::fromLatin1(typeName);
    // A zero-delay timer runs on the next event loop pass, which is the dialog's own loop once the
    // next call blocks showing it; armed after that call, it would come too late.
    QTimer::singleShot(0, [type, act] {
        QElapsedTimer waited;
        waited.start();
        QWidget* modal = nullptr;
        while (waited.elapsed() < 5000) {
            modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->inherits(type.toLatin1().constData()) &&
                modal->isVisible()) {
                act(modal);
                // A dialog that `act` left open would hold the test for good.
                QTimer::singleShot(5000, modal, [modal, type] {
                    if (modal->isVisible()) {
                        ADD_FAILURE() << "the " << type.toStdString() << " was left open";
                        modal->close();
                    }
                });
                return;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Reached after 5000 ms without a match; closing whatever modal the last look found, of
        // any type, lets the blocked call return.
        ADD_FAILURE() << "no modal " << type.toStdString() << " showed";
        if (modal != nullptr) {
            modal->close();
        }
    });
}

void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<TAlarmData> ReadAlarms(const QString& path) {
    TAlarmDataFile file;
    file.FileName = path;
    file.AutoCreate = false;
    file.Load();
    std::vector<TAlarmData> alarms;
    for (int i = 0; i < file.Items->GetCount(); ++i) {
        alarms.push_back(*file.Items->GetItem(i));
    }
    return alarms;
}

void WriteAlarms(const QString& path, const std::vector<TAlarmData>& alarms) {
    QStringList elements;
    for (const TAlarmData& alarm : alarms) {
        elements << testsupport::AlarmElement(alarm);
    }
    testsupport::WriteFile(path, testsupport::AlarmFileBytes(elements));
}

std::vector<QStringList> ListRows(const TMainForm& form) {
    const QAbstractItemModel* model = Child<QTreeView>(&form, "lvAlarmList")->model();
    std::vector<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column) {
            texts << model->index(row, column).data().toString();
        }
        rows.push_back(texts);
    }
    return rows;
}

void SelectRow(TMainForm& form, int row) {
    auto* list = Child<QTreeView>(&form, "lvAlarmList");
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// FilePath is built from Folder here, which works because Folder is declared first; the date
// format matches the dates the tests write, such as 2027/1/1 without leading zeros.
MainFormFixture::MainFormFixture() : FilePath(Folder.filePath(QStringLiteral("AlarmData.xml"))) {
    platform::SetShortDateFormat(QStringLiteral("yyyy/M/d"));
}

MainFormFixture::~MainFormFixture() = default;

std::unique_ptr<TMainForm> MainFormFixture::MakeForm(bool trayAvailable) {
    TMainFormSettings settings;
    settings.TrayAvailable = [trayAvailable] { return trayAvailable; };
    settings.FiringsAside = false;
    return MakeForm(std::move(settings));
}

std::unique_ptr<TMainForm> MainFormFixture::MakeForm(TMainFormSettings settings) {
    settings.AlarmFileName = FilePath;
    if (settings.StateFolder.isEmpty()) {
        settings.StateFolder = Folder.filePath("state");
    }
    // Calling an empty std::function throws, so a caller who sets none gets a window without a
    // notification area.
    if (!settings.TrayAvailable) {
        settings.TrayAvailable = [] { return false; };
    }
    auto form = std::make_unique<TMainForm>(std::move(settings));
    // The first pass, as the event loop runs it.
    QMetaObject::invokeMethod(Child<QTimer>(form.get(), "tmrGetTime"), "timeout",
                              Qt::DirectConnection);
    return form;
}

}  // namespace guitest
