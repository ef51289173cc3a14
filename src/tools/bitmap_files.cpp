#include "tools/bitmap_files.h"

#include <QtEndian>

namespace pictures {
namespace {

constexpr QRgb kButtonFace = qRgb(240, 240, 240);

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Rows bottom-up, each pixel as blue, green, red, alpha.
QByteArray bgraRows(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QByteArray out;
    out.reserve(image.width() * image.height() * 4);
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = qAlpha(line[x]) == 0 ? (kButtonFace & 0x00FFFFFFu) : line[x];
            out.append(char(qBlue(pixel)));
            out.append(char(qGreen(pixel)));
            out.append(char(qRed(pixel)));
            out.append(char(qAlpha(pixel)));
        }
    }
    return out;
}

// One bit per pixel, set where the pixel is transparent; rows padded to 32 bits.
QByteArray andMask(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int stride = ((image.width() + 31) / 32) * 4;
    QByteArray out;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

}  // namespace

QByteArray bmpFile(const QImage& image) {
    constexpr quint32 kFileHeaderSize = 14, kV5HeaderSize = 124;
    const QByteArray pixels = bgraRows(image);

    QByteArray out;
    out.append("BM");
    put32(out, kFileHeaderSize + kV5HeaderSize + pixels.size());
    put32(out, 0);  // reserved
    put32(out, kFileHeaderSize + kV5HeaderSize);

    put32(out, kV5HeaderSize);
    put32(out, image.width());
    put32(out, image.height());  // positive: bottom-up
    put16(out, 1);               // planes
    put16(out, 32);              // bits per pixel
    put32(out, 3);               // BI_BITFIELDS
    put32(out, pixels.size());
    put32(out, 3780);  // 96 dpi, in pixels per metre
    put32(out, 3780);
    put32(out, 0);  // colours used
    put32(out, 0);  // important colours
    put32(out, 0x00FF0000);  // red mask
    put32(out, 0x0000FF00);  // green mask
    put32(out, 0x000000FF);  // blue mask
    put32(out, 0xFF000000);  // alpha mask
    put32(out, 0x73524742);  // 'sRGB'
    for (int i = 0; i < 9; ++i) put32(out, 0);  // endpoints
    put32(out, 0);  // gamma red
    put32(out, 0);  // gamma green
    put32(out, 0);  // gamma blue
    put32(out, 4);  // intent: LCS_GM_IMAGES
    put32(out, 0);  // profile data
    put32(out, 0);  // profile size
    put32(out, 0);  // reserved
    out.append(pixels);
    return out;
}

QByteArray icoFile(const QList<QImage>& images) {
    constexpr quint32 kDirSize = 6, kEntrySize = 16, kInfoHeaderSize = 40;

    QList<QByteArray> bodies;
    for (const QImage& image : images) {
        QByteArray body;
        put32(body, kInfoHeaderSize);
        put32(body, image.width());
        put32(body, image.height() * 2);  // colour rows and mask rows
        put16(body, 1);
        put16(body, 32);
        put32(body, 0);  // BI_RGB
        put32(body, 0);
        put32(body, 0);
        put32(body, 0);
        put32(body, 0);
        put32(body, 0);
        body.append(bgraRows(image));
        body.append(andMask(image));
        bodies.append(body);
    }

    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, quint16(images.size()));
    quint32 offset = kDirSize + kEntrySize * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        out.append(char(image.width() >= 256 ? 0 : image.width()));
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append(char(0));  // palette size
        out.append(char(0));  // reserved
        put16(out, 1);        // planes
        put16(out, 32);       // bits per pixel
        put32(out, bodies[i].size());
        put32(out, offset);
        offset += bodies[i].size();
    }
    for (const QByteArray& body : bodies) out.append(body);
    return out;
}

}  // namespace pictures
