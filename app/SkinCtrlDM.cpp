/*
 * Applies the program's look to a QApplication for the lifetime of one object. The constructor
 * loads Qt's Chinese translation from the first folder that has it, switches to the Fusion style,
 * swaps in the Charm style sheet from the resources and sets the program icon. The destructor puts
 * the earlier style sheet back and removes the translator only when it was installed. The static
 * helpers build the icon and the two 14-pixel fonts that the forms and the alarm list use.
 */
#include "app/SkinCtrlDM.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QLibraryInfo>
#include <QStyleFactory>

namespace {

bool LoadQtChineseTexts(QTranslator& translator) {
    const QString fileName = QStringLiteral("qtbase_zh_CN");
    // Qt's own folder on a system install; beside the program where it is deployed with it.
    const QStringList folders = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        // The system folder is tried before the one beside the program, so a system install wins
        // when both have the file.
        if (translator.load(fileName, folder)) {
            return true;
        }
    }
    qWarning().noquote() << QStringLiteral(
                                "%1.qm was found in none of %2: standard buttons keep their "
                                "English texts (install qt6-translations-l10n).")
                                .arg(fileName, folders.join(QStringLiteral(", ")));
    return false;
}

// 14 pixels of the first of the families that the system has.
QFont PixelFont(const QStringList& families) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(14);
    return font;
}

}  // namespace

TSkinCtrlModule::TSkinCtrlModule(QApplication& application) : FApplication(application) {
    FChineseTextsLoaded = LoadQtChineseTexts(FQtTexts);
    if (FChineseTextsLoaded) {
        QApplication::installTranslator(&FQtTexts);
    }
    // Fusion looks the same on every system, so the style sheet only has to adjust it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    // Kept so that the destructor can restore whatever sheet was set before this object existed.
    FPreviousStyleSheet = FApplication.styleSheet();
    FApplication.setStyleSheet(CharmStyleSheet());
    QApplication::setWindowIcon(ProgramIcon());
}

TSkinCtrlModule::~TSkinCtrlModule() {
    FApplication.setStyleSheet(FPreviousStyleSheet);
    if (FChineseTextsLoaded) {
        QApplication::removeTranslator(&FQtTexts);
    }
}

QString TSkinCtrlModule::CharmStyleSheet() {
    QFile file(QStringLiteral(":/skin/Charm.qss"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "The style sheet Charm is missing from the program's resources.";
        // An empty sheet leaves Fusion unadjusted rather than stopping the start.
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QIcon TSkinCtrlModule::ProgramIcon() {
    QIcon icon;
    // One file per size lets QIcon pick the nearest image wherever the icon is drawn.
    for (int size : {16, 32, 64, 256}) {
        icon.addFile(QStringLiteral(":/icons/chengchuan-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QFont TSkinCtrlModule::FormFont() {
    return PixelFont({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")});
}

QFont TSkinCtrlModule::ListFont() {
    // Families are tried in order, so a system without Arial falls back to the next one it has.
    return PixelFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
}
