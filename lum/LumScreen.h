#pragma once

// Screen capture, image files, the screen's and the printer's resolution, and conversions
// between millimetres and pixels. The caller owns every image it passes; these functions fill
// or read it and never free it.

#include <QImage>
#include <QRect>

#include "platform/BaseTypes.h"

class QWidget;

namespace lum {

// The file format of ScreenToFile: ifJpeg selects JPEG, every other value a BMP file.
enum TImageFormat { ifBmp = 0, ifJpeg = 1 };

// Sizes the bitmap to the rectangle and copies that rectangle of the canvas into it; parts
// of the rectangle outside the canvas stay black. An empty rectangle leaves an empty bitmap.
void ScreenSnapshot(QImage* Bitmap, const QImage& Canvas, const QRect& Rect);
// The whole screen (every monitor of the desktop) as it shows now.
void FullScreenSnapshot(QImage* Bitmap);
// What the screen shows in the window's outer rectangle (its frame included): windows lying
// over it are part of the picture, parts outside the screen are black.
void WindowSnapshot(QImage* Bitmap, QWidget* Window);
// Saves the bitmap as a JPEG file with the default quality, replacing an existing file.
// Raises Exception naming the file when it cannot be written; an old file is then kept.
void BmpToJpeg(QImage* Bitmap, const UnicodeString& FileName);
// The whole screen as a JPEG (ifJpeg) or BMP file (any other format). The file name is used
// as it is; its extension does not choose the format.
void ScreenToFile(const UnicodeString& FileName, TImageFormat Format);
// The colour of a screen pixel as a Windows colour value (red in the low byte, then green,
// then blue); -1 (all bits set) for a point outside the screen.
int GetPosColor(int X, int Y);

// Horizontal dots per inch of the desktop, as programs lay out text (96 at normal size).
int GetDeskTopDpi();
// Horizontal dots per inch of the default printer. Raises Exception when there is none.
int GetPrinterDpi();

// dpi x mm / 25.4, unrounded.
double MmToPixel(double Dpi, double Millimetres);
// pixels x 25.4 / dpi, unrounded. Raises Exception for a resolution of 0.
double PixelToMm(double Dpi, double Pixels);

}  // namespace lum
