/*
 * Tests the lum screen helpers: copying rectangles from a canvas or the screen into images,
 * reading one pixel's colour, writing JPEG or BMP files, and converting between millimetres and
 * pixels. Canvas tests use PlaceCanvas, whose pixels encode their own coordinates, so each copied
 * pixel shows where it came from. Window and full-screen tests show ColourWindow widgets and wait
 * for them to be exposed; the tests that need what a real screen shows are skipped off X11. File
 * tests write into temporary folders and check the leading bytes for each format's signature.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <utility>
#include <vector>

#include "DisplayTestSupport.h"
#include "QtPrinters.h"
#include "lum/LumScreen.h"

namespace {

using lumtest::ColourWindow;
using lumtest::OnX11;

// A canvas whose every pixel tells its own place: red = x, green = y.
QImage PlaceCanvas() {
    // Coordinates fit in one colour channel because the canvas is 100 by 80, below 256 each way;
    // blue stays at 200.
    QImage canvas(100, 80, QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            canvas.setPixel(x, y, qRgb(x, y, 200));
        }
    }
    return canvas;
}

TEST(ScreenSnapshot, CopiesTheRectangleOfTheCanvasAndBlackBeyondIt) {
    const QImage canvas = PlaceCanvas();
    const QRgb black = qRgb(0, 0, 0);
    // In the second case (90,70,20,20) reaches 10 past the right and bottom, so bitmap pixel
    // (15,15) maps to canvas (105,85), outside, and is black; in the third, bitmap x 5 maps to
    // canvas x 0 because the rectangle starts at x -5.
    const struct {
        QRect Rect;
        QSize Size;
        std::vector<std::pair<QPoint, QRgb>> Pixels;
    } cases[] = {
        {QRect(10, 20, 50, 30),
         {50, 30},
         {{{0, 0}, canvas.pixel(10, 20)}, {{49, 29}, canvas.pixel(59, 49)}}},
        {QRect(90, 70, 20, 20), {20, 20}, {{{5, 5}, canvas.pixel(95, 75)}, {{15, 15}, black}}},
        {QRect(-5, 0, 10, 1), {10, 1}, {{{0, 0}, black}, {{5, 0}, canvas.pixel(0, 0)}}},
    };
    for (const auto& c : cases) {
        QImage bitmap;
        lum::ScreenSnapshot(&bitmap, canvas, c.Rect);
        // The bitmap keeps the rectangle's full size even where the rectangle leaves the canvas.
        ASSERT_EQ(bitmap.size(), c.Size);
        for (const auto& [point, colour] : c.Pixels) {
            EXPECT_EQ(bitmap.pixel(point), colour) << point.x() << "," << point.y();
        }
    }
}

TEST(ScreenSnapshot, AnEmptyRectangleGivesAnEmptyBitmap) {
    // The bitmap starts non-empty, so the test shows that ScreenSnapshot empties it.
    QImage bitmap = PlaceCanvas();
    for (const QRect empty : {QRect(5, 5, 0, 10), QRect(5, 5, 10, 0), QRect()}) {
        lum::ScreenSnapshot(&bitmap, PlaceCanvas(), empty);
        // Either side being zero counts as empty; the default QRect has zero width and height.
        EXPECT_TRUE(bitmap.width() == 0 || bitmap.height() == 0);
    }
}

TEST(WindowSnapshot, CopiesWhatTheScreenShowsInTheWindowsRectangle) {
    ColourWindow red(Qt::red, QRect(40, 60, 120, 90));
    // green is a child of red, so it is a control inside the window rather than a window of its
    // own.
    auto* green = new ColourWindow(Qt::green, QRect(10, 10, 30, 20), &red);
    red.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&red));
    QImage shot;
    // The comma operator retakes the snapshot on each retry until red has actually been drawn.
    QTRY_VERIFY((lum::WindowSnapshot(&shot, &red), shot.pixelColor(80, 60) == QColor(Qt::red)));
    // For a top-level window the picture covers the frame geometry, frame included.
    EXPECT_EQ(shot.size(), red.frameGeometry().size());
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::green));

    lum::WindowSnapshot(&shot, green);  // a control: its own rectangle
    EXPECT_EQ(shot.size(), QSize(30, 20));
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(Qt::green));
}

TEST(WindowSnapshot, WindowsLyingOverItArePartOfThePicture) {
    if (!OnX11()) {
        GTEST_SKIP() << "the offscreen platform keeps no screen to look at";
    }
    ColourWindow red(Qt::red, QRect(40, 60, 120, 90));
    red.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&red));
    ColourWindow blue(Qt::blue, QRect(100, 100, 100, 100));
    blue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blue));
    QImage shot;
    // The test point lies where blue overlaps red, so it shows blue even though only red was asked
    // for.
    QTRY_VERIFY((lum::WindowSnapshot(&shot, &red), shot.pixelColor(90, 60) == QColor(Qt::blue)));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
}

TEST(FullScreen, SnapshotAndPixelColourShowTheScreen) {
    if (!OnX11()) {
        GTEST_SKIP() << "the offscreen platform keeps no screen to look at";
    }
    ColourWindow red(Qt::red, QRect(40, 60, 120, 90));
    ColourWindow green(Qt::green, QRect(300, 60, 50, 50));
    ColourWindow blue(Qt::blue, QRect(400, 60, 50, 50));
    for (QWidget* window : {static_cast<QWidget*>(&red), static_cast<QWidget*>(&green),
                            static_cast<QWidget*>(&blue)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // Windows colour values: red in the low byte.
    QTRY_COMPARE(lum::GetPosColor(100, 100), 0x0000FF);
    // Reading the screen is retried because the windows may not have been painted yet.
    QTRY_COMPARE(lum::GetPosColor(325, 85), 0x00FF00);
    QTRY_COMPARE(lum::GetPosColor(425, 85), 0xFF0000);

    QImage shot;
    lum::FullScreenSnapshot(&shot);
    // The full snapshot spans the whole virtual desktop, not only the primary screen.
    EXPECT_EQ(shot.size(), QGuiApplication::primaryScreen()->virtualGeometry().size());
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(425, 85), QColor(Qt::blue));
}

TEST(FullScreen, APointOutsideTheScreenHasTheInvalidColour) {
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    for (const QPoint outside : {QPoint(-1, 0), QPoint(0, -1), QPoint(screen.right() + 1, 0),
                                 QPoint(0, screen.bottom() + 1)}) {
        // One pixel past the virtual desktop on any side already gives -1.
        EXPECT_EQ(lum::GetPosColor(outside.x(), outside.y()), -1)
            << outside.x() << "," << outside.y();
    }
}

QByteArray Head(const QString& fileName, int size) {
    QFile file(fileName);
    // An unreadable file gives an empty array, which then fails the signature comparisons.
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

TEST(ImageFiles, BmpToJpegWritesAJpegFileReplacingAnOldOne) {
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("图片.jpg"));
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A 100000-byte file already exists under the name; BmpToJpeg is expected to replace it.
    old.write(QByteArray(100000, 'x'));
    old.close();

    QImage bitmap(64, 48, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 0, 255));
    lum::BmpToJpeg(&bitmap, fileName);
    EXPECT_EQ(Head(fileName, 3), QByteArray("\xFF\xD8\xFF"));
    const QImage back(fileName);
    ASSERT_EQ(back.size(), QSize(64, 48));
    // JPEG is lossy, so the colour is checked within a margin rather than exactly.
    EXPECT_GT(back.pixelColor(32, 24).blue(), 230);
    EXPECT_LT(back.pixelColor(32, 24).red(), 25);
}

TEST(ImageFiles, AFileThatCannotBeWrittenIsAnErrorNamingItAndTheOldFileStays) {
    QTemporaryDir folder;
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const QString noFolder = folder.filePath("missing/shot.jpg");
    const QString kept = folder.filePath("kept.jpg");
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QImage empty;
    // The first case names a file in a folder that does not exist; the second gives an empty image
    // for an existing file, which must be left as it was.
    const std::pair<QImage*, QString> cases[] = {{&bitmap, noFolder}, {&empty, kept}};
    for (const auto& [image, fileName] : cases) {
        try {
            lum::BmpToJpeg(image, fileName);
            ADD_FAILURE() << "no error for " << fileName.toStdString();
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message.contains(fileName)) << error.what();
        }
    }
    // The old file still holds its three bytes, so a failed write did not touch it.
    EXPECT_EQ(Head(kept, 10), QByteArray("old"));
}

TEST(ImageFiles, ScreenToFileWritesJpegOnlyForIfJpegWhateverTheExtension) {
    QTemporaryDir folder;
    const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
    // Only ifJpeg gives a JPEG; ifBmp and the cast value 7, which is outside the named formats,
    // both give a BMP, whatever the file's extension.
    const struct {
        const char* Name;
        lum::TImageFormat Format;
        QByteArray Magic;
    } cases[] = {
        {"a.bmp", lum::ifBmp, "BM"},
        {"b.jpg", lum::ifJpeg, "\xFF\xD8"},
        {"c.jpg", lum::ifBmp, "BM"},
        {"d.bmp", static_cast<lum::TImageFormat>(7), "BM"},
    };
    for (const auto& c : cases) {
        const QString fileName = folder.filePath(c.Name);
        lum::ScreenToFile(fileName, c.Format);
        EXPECT_EQ(Head(fileName, 2), c.Magic) << c.Name;
        // Each file holds the whole virtual desktop.
        EXPECT_EQ(QImage(fileName).size(), screen) << c.Name;
    }
}

TEST(Resolution, MillimetresAndPixels) {
    const struct {
        // Pixels are millimetres divided by 25.4 and multiplied by the dpi: 10 mm at 300 dpi is 10
        // / 25.4 * 300 = 118.11 pixels, and negative lengths stay negative.
        double Dpi, Millimetres, Pixels;
    } cases[] = {
        {96, 25.4, 96},   {300, 10, 118.11023622047244}, {72, 0, 0}, {600, 2.54, 60},
        {96, -25.4, -96},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(lum::MmToPixel(c.Dpi, c.Millimetres), c.Pixels)
            << c.Dpi << " " << c.Millimetres;
        if (c.Pixels != 0) {
            EXPECT_DOUBLE_EQ(lum::PixelToMm(c.Dpi, c.Pixels), c.Millimetres) << c.Dpi;
        }
    }
    EXPECT_DOUBLE_EQ(lum::PixelToMm(96, 96), 25.4);
    // A zero dpi must throw rather than divide by zero.
    EXPECT_THROW(lum::PixelToMm(0, 10), Exception);
}

TEST(Resolution, PrinterDpiIsPositiveOrTheMissingPrinterIsAnError) {
    try {
        // Either outcome passes, so the test runs with or without a printer; an error must at
        // least carry a message.
        EXPECT_GT(lum::GetPrinterDpi(), 0);
    } catch (const Exception& error) {
        EXPECT_FALSE(error.Message.isEmpty());
    }
}

}  // namespace
