#pragma once

// The one place that gives the application its look: our own style sheet "Charm", Qt's
// Chinese texts for the standard buttons, menus and dialogs, the program's icon and the
// fonts the forms are designed with. Windows keep the system's own frame.

#include <QFont>
#include <QIcon>
#include <QObject>
#include <QTranslator>

class QApplication;

class TSkinCtrlModule final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSkinCtrlModule)

public:
    // Applies the look to the application for the lifetime of this object.
    explicit TSkinCtrlModule(QApplication& application);
    ~TSkinCtrlModule() override;

    // The style sheet "Charm" from the program's resources.
    static QString CharmStyleSheet();
    static QIcon ProgramIcon();
    // "宋体" 14 pixels, with a CJK font that has the same role where SimSun is missing.
    static QFont FormFont();
    // Arial 14 pixels, as the alarm list is designed.
    static QFont ListFont();

    // Whether Qt's Chinese texts could be loaded.
    bool HasChineseTexts() const { return FChineseTextsLoaded; }

private:
    QApplication& FApplication;
    QTranslator FQtTexts;
    bool FChineseTextsLoaded = false;
    QString FPreviousStyleSheet;
};
