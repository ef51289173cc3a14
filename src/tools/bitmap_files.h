// Writers for the two picture formats the program reads beside its tables:
// 32-bit bitmaps that keep the alpha channel, and multi-size icons.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace pictures {

// A BMP file with a BITMAPV5HEADER: 32 bits per pixel, bottom-up rows,
// straight (not premultiplied) alpha in the high byte. Fully transparent
// pixels carry the light grey of a button face, so a reader that ignores
// the alpha channel still shows a clean background.
QByteArray bmpFile(const QImage& image);

// An ICO file holding one 32-bit entry per image (each as an upside-down
// device-independent bitmap with its AND mask), largest size last.
QByteArray icoFile(const QList<QImage>& images);

}  // namespace pictures
