#pragma once

// Small pictures made in memory, one colour each, so a test can tell them apart by size.

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace onlinetest {

QByteArray JpegBytes(QSize size, QColor colour);
QByteArray BmpBytes(QSize size, QColor colour);
QByteArray PngBytes(QSize size, QColor colour);
// Qt reads GIF but does not write it: a minimal GIF89a of our own (uncompressed LZW codes).
QByteArray GifBytes(QSize size, QColor colour);

}  // namespace onlinetest
