/*
 * Records one preview page into a binary file and plays it back onto a QPainter. PageRecorder
 * writes a header holding the magic, format version and paper size, then one opcode-tagged record
 * per text, image or outline call. finish appends the end marker and flushes. playPreviewPage
 * reads the same header through openPage and replays each record through the drawPrint functions
 * until that marker. Records carry no lengths, so writer and reader must keep the same field order
 * and QDataStream version.
 */
#include "toolkit/preview_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "toolkit/qtext.h"

namespace toolkit::detail {
namespace {

// openPage rejects files whose magic or version differ from these.
constexpr quint32 kMagic = 0x54505650;  // "TPVP"
constexpr quint16 kVersion = 1;

enum Op : quint8 { OpText = 1, OpImage = 2, OpOutline = 3, OpEnd = 0xFF };

QString qtPath(const std::filesystem::path& file) { return QString::fromStdU16String(file.u16string()); }

void writeRgb(QDataStream& s, runtime::Rgb c) { s << qint32(c.red) << qint32(c.green) << qint32(c.blue); }
runtime::Rgb readRgb(QDataStream& s)
{
    qint32 r = 0, g = 0, b = 0;
    s >> r >> g >> b;
    return {r, g, b};
}

bool openPage(QFile& file, QDataStream& stream, QSizeF& paper)
{
    if (!file.open(QIODevice::ReadOnly)) return false;
    stream.setDevice(&file);
    // Both sides pin Qt_6_0 so that doubles, strings and QSizeF encode the same way.
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    stream >> magic >> version >> paper;
    // A read failure, a foreign or other-version file, or a negative paper dimension makes the
    // page unreadable.
    return stream.status() == QDataStream::Ok && magic == kMagic && version == kVersion && paper.isValid();
}

}  // namespace

PageRecorder::PageRecorder(const std::filesystem::path& file, QSizeF paperMm) : file_(qtPath(file))
{
    // If the file cannot be opened, ok_ stays false and finish returns false without writing.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    stream_.setDevice(&file_);
    stream_.setVersion(QDataStream::Qt_6_0);
    stream_ << kMagic << kVersion << paperMm;
    ok_ = stream_.status() == QDataStream::Ok;
}

void PageRecorder::text(double yMm, double xMm, const QString& text, const runtime::TextLook& look)
{
    // The field order must match the OpText case of playPreviewPage.
    stream_ << quint8(OpText) << yMm << xMm << text << toQt(look.fontName) << look.pointSize;
    writeRgb(stream_, look.color);
    stream_ << look.bold << look.italic << look.underline << look.strikeout;
}

void PageRecorder::image(const std::string& file, double yMm, double xMm, double heightMm, double widthMm,
                         bool stretch)
{
    // Kept by its full name: the current folder may change while the preview is open.
    const QString path = QFileInfo(toQt(file)).absoluteFilePath();
    // Only the path is stored, not the pixels, so playback reads the picture file again.
    stream_ << quint8(OpImage) << path << yMm << xMm << heightMm << widthMm << stretch;
}

void PageRecorder::outline(Outline kind, double y1Mm, double x1Mm, double y2Mm, double x2Mm, double penWidthMm,
                           runtime::Rgb color)
{
    // The kind goes out as one byte; playback rejects values above RoundRectangle.
    stream_ << quint8(OpOutline) << quint8(kind) << y1Mm << x1Mm << y2Mm << x2Mm << penWidthMm;
    writeRgb(stream_, color);
}

bool PageRecorder::finish()
{
    if (!ok_) return false;
    stream_ << quint8(OpEnd);
    // The stream status carries any failure from the earlier records, and flush confirms the bytes
    // reached the file; a failed write shows up only here.
    ok_ = stream_.status() == QDataStream::Ok && file_.flush();
    file_.close();
    return ok_;
}

std::optional<QSizeF> previewPagePaper(const std::filesystem::path& file)
{
    QFile in(qtPath(file));
    QDataStream stream;
    QSizeF paper;
    // The page records are not read, so a file cut short after its header still reports a paper
    // size.
    if (!openPage(in, stream, paper)) return std::nullopt;
    return paper;
}

bool playPreviewPage(QPainter& painter, const std::filesystem::path& file)
{
    QFile in(qtPath(file));
    QDataStream s;
    QSizeF paper;
    if (!openPage(in, s, paper)) return false;
    // Whatever was drawn before a failure stays on the painter even when false is returned.
    for (;;) {
        quint8 op = OpEnd;
        s >> op;
        // A file that ends before OpEnd, such as one never finished, fails here.
        if (s.status() != QDataStream::Ok) return false;
        switch (op) {
        case OpEnd: return true;
        case OpText: {
            double y = 0, x = 0;
            QString text, font;
            runtime::TextLook look;
            s >> y >> x >> text >> font >> look.pointSize;
            look.color = readRgb(s);
            s >> look.bold >> look.italic >> look.underline >> look.strikeout;
            look.fontName = fromQt(font);
            // Status is checked after the whole record is read, so a half-read record is never
            // drawn.
            if (s.status() != QDataStream::Ok) return false;
            drawPrintText(painter, y, x, text, look);
            break;
        }
        case OpImage: {
            QString path;
            double y = 0, x = 0, h = 0, w = 0;
            bool stretch = false;
            s >> path >> y >> x >> h >> w >> stretch;
            if (s.status() != QDataStream::Ok) return false;
            drawPrintImage(painter, fromQt(path), y, x, h, w, stretch);
            break;
        }
        case OpOutline: {
            quint8 kind = 0;
            double y1 = 0, x1 = 0, y2 = 0, x2 = 0, pen = 0;
            s >> kind >> y1 >> x1 >> y2 >> x2 >> pen;
            const runtime::Rgb color = readRgb(s);
            // Reads the full record before the check, so an out-of-range kind also stops playback.
            if (s.status() != QDataStream::Ok || kind > quint8(Outline::RoundRectangle)) return false;
            drawPrintOutline(painter, Outline(kind), y1, x1, y2, x2, pen, color);
            break;
        }
        // An unknown opcode stops playback, since the length of its record cannot be known.
        default: return false;
        }
    }
}

}  // namespace toolkit::detail
