#include "lum/LumScreen.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/PrinterResolution.h"

namespace lum {
namespace {

QScreen* PrimaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        throw Exception(QStringLiteral("没有可用的屏幕"));
    }
    return screen;
}

// What the desktop shows in the area (desktop coordinates), one pixel per point; black where
// the area lies outside the screens or the system gives nothing back.
QImage DesktopPicture(const QRect& area) {
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QScreen* screen = PrimaryScreen();
    const QRect visible = area.intersected(screen->virtualGeometry());
    if (visible.isEmpty()) {
        return picture;
    }
    QImage grabbed =
        screen->grabWindow(0, visible.x(), visible.y(), visible.width(), visible.height())
            .toImage();
    if (grabbed.isNull()) {
        return picture;
    }
    // A high-density screen gives more pixels than the area has points.
    if (grabbed.size() != visible.size()) {
        grabbed = grabbed.scaled(visible.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    grabbed.setDevicePixelRatio(1.0);
    QPainter painter(&picture);
    painter.drawImage(visible.topLeft() - area.topLeft(), grabbed);
    return picture;
}

// The window's rectangle on the screen, its frame included.
QRect OuterRect(const QWidget* window) {
    if (window->isWindow()) {
        return window->frameGeometry();
    }
    return {window->mapToGlobal(QPoint(0, 0)), window->size()};
}

// Encodes the image and replaces the file with it in one step.
void SaveImageFile(const QImage& image, const UnicodeString& fileName, const char* format) {
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (!writer.write(image)) {
        throw Exception(QStringLiteral("无法保存图片 %1：%2").arg(fileName, writer.errorString()));
    }
    platform::WriteFileAtomically(fileName, encoded.data());
}

// One inch is 25.4 mm; the factor is kept as its inverse, in extended precision.
constexpr long double InchesPerMm = 1.0L / 25.4L;

}  // namespace

void ScreenSnapshot(QImage* Bitmap, const QImage& Canvas, const QRect& Rect) {
    const QSize size(std::max(0, Rect.width()), std::max(0, Rect.height()));
    QImage picture(size, QImage::Format_RGB32);
    if (!picture.isNull()) {
        picture.fill(Qt::black);
        if (!Canvas.isNull()) {
            QImage source = Canvas;
            source.setDevicePixelRatio(1.0);  // the rectangle counts the canvas's own pixels
            QPainter painter(&picture);
            painter.drawImage(QPoint(0, 0), source, Rect);
        }
    }
    *Bitmap = picture;
}

void FullScreenSnapshot(QImage* Bitmap) {
    const QImage canvas = DesktopPicture(PrimaryScreen()->virtualGeometry());
    ScreenSnapshot(Bitmap, canvas, canvas.rect());
}

void WindowSnapshot(QImage* Bitmap, QWidget* Window) {
    if (Window == nullptr) {
        *Bitmap = QImage();
        return;
    }
    const QImage canvas = DesktopPicture(OuterRect(Window));
    ScreenSnapshot(Bitmap, canvas, canvas.rect());
}

void BmpToJpeg(QImage* Bitmap, const UnicodeString& FileName) {
    SaveImageFile(*Bitmap, FileName, "JPEG");
}

void ScreenToFile(const UnicodeString& FileName, TImageFormat Format) {
    QImage bitmap;
    FullScreenSnapshot(&bitmap);
    if (Format == ifJpeg) {
        BmpToJpeg(&bitmap, FileName);
    } else {
        SaveImageFile(bitmap, FileName, "BMP");
    }
}

int GetPosColor(int X, int Y) {
    if (QGuiApplication::screenAt(QPoint(X, Y)) == nullptr) {
        return -1;
    }
    const QRgb pixel = DesktopPicture(QRect(X, Y, 1, 1)).pixel(0, 0);
    return qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16;
}

int GetDeskTopDpi() {
    return qRound(PrimaryScreen()->logicalDotsPerInchX());
}

int GetPrinterDpi() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        throw Exception(QStringLiteral("没有默认打印机"));
    }
    // The printer's own resolution where the system names it (on Linux Qt's print engine
    // would set every job up at a fixed 1200); otherwise what Qt sets a job up with, which on
    // Windows is the driver's.
    return platform::PrinterDefaultResolution(printer.printerName())
        .value_or(QPrinter(printer, QPrinter::HighResolution).resolution());
}

double MmToPixel(double Dpi, double Millimetres) {
    return static_cast<double>(static_cast<long double>(Dpi) * Millimetres * InchesPerMm);
}

double PixelToMm(double Dpi, double Pixels) {
    if (Dpi == 0.0) {
        throw Exception(QStringLiteral("分辨率不能为 0"));
    }
    return static_cast<double>(static_cast<long double>(Pixels) / (Dpi * InchesPerMm));
}

}  // namespace lum
