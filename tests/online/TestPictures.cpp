/*
 * Builds small one-colour pictures in memory for tests. JPEG, BMP and PNG come from a filled
 * QImage saved into a QBuffer. GIF is assembled byte by byte: header, screen descriptor, a
 * two-entry colour table and image descriptor, then 3-bit codes packed by CodeWriter and cut into
 * data sub-blocks.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>

namespace onlinetest {
namespace {

QByteArray Saved(QSize size, QColor colour, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the low 16 bits of value as a little-endian word; higher bits are dropped.
void AppendWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

// Packs codes of a fixed width, least significant bit first, as GIF wants them.
class CodeWriter final {
public:
    void Put(int code, int width) {
        // New bits go above the count_ bits already held, and whole bytes leave low end first, so
        // count_ stays below 8 between calls. Example: Put(4,3), Put(0,3), Put(4,3) gives bits 260
        // with count 9, emits 0x04 and keeps one bit.
        bits_ |= static_cast<quint32>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray Finish() {
        // The last partial byte is padded with zero bits.
        if (count_ > 0) {
            bytes_.append(static_cast<char>(bits_ & 0xff));
        }
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 bits_ = 0;
    int count_ = 0;
};

}  // namespace

QByteArray JpegBytes(QSize size, QColor colour) {
    return Saved(size, colour, "JPEG");
}

QByteArray BmpBytes(QSize size, QColor colour) {
    return Saved(size, colour, "BMP");
}

QByteArray PngBytes(QSize size, QColor colour) {
    return Saved(size, colour, "PNG");
}

QByteArray GifBytes(QSize size, QColor colour) {
    QByteArray gif("GIF89a");
    AppendWord(gif, size.width());
    AppendWord(gif, size.height());
    gif.append(static_cast<char>(0x80));  // global colour table of 2 entries
    gif.append('\0');
    gif.append('\0');
    gif.append(static_cast<char>(colour.red()));
    gif.append(static_cast<char>(colour.green()));
    gif.append(static_cast<char>(colour.blue()));
    // The second table entry is black; only index 0 is ever coded.
    gif.append(3, '\0');
    gif.append(',');
    AppendWord(gif, 0);
    AppendWord(gif, 0);
    AppendWord(gif, size.width());
    AppendWord(gif, size.height());
    // A zero byte here means no local colour table and no interlacing.
    gif.append('\0');
    // Minimum code size 2: codes are 3 bits wide, 4 is "clear", 5 "end". A clear before every
    // second pixel keeps the decoder's table from growing, so the width never changes.
    constexpr int MinCodeSize = 2;
    constexpr int Clear = 4;
    constexpr int End = 5;
    gif.append(static_cast<char>(MinCodeSize));
    CodeWriter codes;
    const int pixels = size.width() * size.height();
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0) {
            codes.Put(Clear, 3);
        }
        codes.Put(0, 3);
    }
    codes.Put(End, 3);
    const QByteArray data = codes.Finish();
    // Each sub-block is preceded by its length, which is at most 255.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(static_cast<char>(block.size()));
        gif.append(block);
    }
    // An empty sub-block ends the image data, and ';' ends the file.
    gif.append('\0');
    gif.append(';');
    return gif;
}

}  // namespace onlinetest
