// Renders the supplied pictures from their SVG sources.
//
//   render-pictures LIST SOURCE_DIR OUT_DIR
//
// Each line of LIST names a source, the file to write and its sizes:
//   init.svg  init.bmp   35x35
//   cadre.svg Cadre.Ico  16x16,32x32,48x48
// A name ending in ".ico" (any case) becomes an icon with one entry per size;
// any other name a 32-bit bitmap of the single size given.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

#include "tools/bitmap_files.h"

namespace {

// One line of the list: the SVG source name, the target file name, and its sizes in list order.
struct Picture {
    QString source, target;
    QList<QSize> sizes;
};

// Appends each comma-separated WxH to sizes. "16x16,32x32" adds two sizes, while "16x16,x32" fails
// because "" is not a number.
bool parseSizes(const QString& text, QList<QSize>& sizes) {
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList wh = part.split('x');
        bool okW = false, okH = false;
        if (wh.size() != 2) return false;
        const int w = wh[0].toInt(&okW), h = wh[1].toInt(&okH);
        // Each side must lie between 1 and 256.
        if (!okW || !okH || w <= 0 || h <= 0 || w > 256 || h > 256) return false;
        sizes.append(QSize(w, h));
    }
    // A list that gives no size at all is refused too.
    return !sizes.isEmpty();
}

QImage render(QSvgRenderer& svg, QSize size) {
    // The picture is drawn premultiplied and then converted to straight ARGB32, which is the alpha
    // the bitmap writers expect.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Starting fully transparent keeps the parts the SVG does not cover clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter is ended so that drawing is finished before the image is converted.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Succeeds only if the file opens for truncating and every byte is written; a short write
    // counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int fail(const QString& message) {
    std::fprintf(stderr, "render-pictures: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return fail("usage: render-pictures LIST SOURCE_DIR OUT_DIR");

    QFile list(args[1]);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return fail("cannot read " + args[1]);

    QList<Picture> pictures;
    QTextStream in(&list);
    // Every list line is checked before any picture is rendered, so a bad line stops the run with
    // nothing written.
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Columns are split on runs of whitespace, so they may be aligned with spaces or tabs.
        const QStringList fields = line.split(QRegularExpression("\\s+"));
        Picture picture;
        if (fields.size() != 3 || !parseSizes(fields[2], picture.sizes))
            return fail(QString("%1:%2: expected 'SOURCE TARGET WxH[,WxH...]'").arg(args[1]).arg(lineNo));
        picture.source = fields[0];
        picture.target = fields[1];
        pictures.append(picture);
    }

    for (const Picture& picture : pictures) {
        QSvgRenderer svg(args[2] + '/' + picture.source);
        if (!svg.isValid()) return fail("not a valid SVG picture: " + picture.source);
        // An icon may have several sizes; a bitmap must have exactly one.
        const bool icon = picture.target.endsWith(".ico", Qt::CaseInsensitive);
        if (!icon && picture.sizes.size() != 1) return fail(picture.target + ": a bitmap has one size");

        QList<QImage> images;
        for (QSize size : picture.sizes) images.append(render(svg, size));
        const QByteArray bytes = icon ? pictures::icoFile(images) : pictures::bmpFile(images.first());
        // If the output folder is missing, the open fails and the run stops at that picture.
        if (!writeFile(args[3] + '/' + picture.target, bytes)) return fail("cannot write " + picture.target);
    }
    return 0;
}
