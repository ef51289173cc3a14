// The supplied pictures and manual as built: every picture the windows name,
// at the size they show it, with its transparency; and the writers behind them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/bitmap_files.h"

namespace {

namespace fs = std::filesystem;

// Full path of a supplied file under the build's supplied folder, as a QString for Qt's image
// readers.
QString supplied(const char* name)
{
    return QString::fromStdString((fs::path(TARVELIS_SUPPLIED_DIR) / name).string());
}

// One expected picture: its file name and the width and height in pixels the window shows it at.
struct PictureCase {
    const char* file;
    int width;
    int height;
};

TEST(SuppliedPictures, EveryPictureTheWindowsNameIsBuiltAtItsSizeWithATransparentBackground)
{
    const PictureCase pictures[] = {
        // main window toolbar
        {"init.bmp", 35, 35}, {"edit.bmp", 35, 35}, {"Find.bmp", 35, 35},
        {"readme.bmp", 35, 35}, {"Close.bmp", 35, 35},
        // toolbars of the staff, subjects and viewer windows
        {"nuevo.bmp", 18, 18}, {"editar.bmp", 18, 18}, {"borrar.bmp", 18, 18},
        {"buscar.bmp", 18, 18}, {"imprim.bmp", 18, 18}, {"Cerrar.bmp", 18, 18},
        // image buttons of the school selection and the subjects window
        {"select.bmp", 24, 24}, {"SELECT.BMP", 24, 24}, {"torol.bmp", 24, 24},
    };
    for (const PictureCase& expected : pictures) {
        // Names the file in every failure below, since all the pictures share one loop.
        SCOPED_TRACE(expected.file);
        QImageReader reader(supplied(expected.file));
        EXPECT_EQ(reader.format(), "bmp");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(expected.width, expected.height));
        EXPECT_TRUE(image.hasAlphaChannel());
        // The top-left pixel stands for the background, so it must be fully transparent, not just
        // carry an alpha channel.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

TEST(SuppliedPictures, IconHoldsSixteenThirtyTwoAndFortyEightPixels)
{
    QImageReader reader(supplied("Cadre.Ico"));
    ASSERT_EQ(reader.imageCount(), 3);
    for (int size : {16, 32, 48}) {
        // Frames are stored smallest first, so the index follows from the size: 16 gives 0, 32
        // gives 1, 48 gives 2.
        ASSERT_TRUE(reader.jumpToImage(size / 16 - 1));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

TEST(SuppliedManual, IsACompiledHelpFileHoldingEveryPage)
{
    std::ifstream in(fs::path(TARVELIS_SUPPLIED_DIR) / "Manual.CHM", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // At least four bytes, so the signature check below compares a whole prefix.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), "ITSF");
    // Each page is looked for as its path somewhere in the raw bytes; the file is not parsed.
    for (const char* page : {"/index.html", "/pornire.html", "/initializare.html", "/actualizare.html",
                             "/discipline.html", "/vizualizare.html", "/listare.html",
                             "/inspectorat.html", "/import_export.html", "/utilitare.html",
                             "/mesaje.html"})
        EXPECT_NE(bytes.find(page), std::string::npos) << page;
}

// A small picture with opaque, half-transparent and transparent pixels.
QImage samplePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(40 * x, 60 * y, 200, x == 0 ? 0 : (x == 1 ? 128 : 255)));
    return image;
}

// Half-transparent pixels may come back premultiplied and so one step off.
void expectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    // Converted to straight ARGB32 so a premultiplied result is compared on its unpremultiplied
    // channels.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = a.pixel(x, y);
            EXPECT_EQ(qAlpha(got), qAlpha(want)) << x << "," << y;
            // A fully transparent pixel's colour carries nothing, so only its alpha is checked.
            if (qAlpha(want) == 0)
                continue;
            // An opaque pixel must match exactly; at alpha 128 the premultiply round trip may move
            // a channel by one.
            const int tolerance = qAlpha(want) == 255 ? 0 : 1;
            EXPECT_NEAR(qRed(got), qRed(want), tolerance) << x << "," << y;
            EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << x << "," << y;
            EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << x << "," << y;
        }
}

TEST(BitmapFiles, BitmapKeepsEveryPixelWithItsAlphaAndRowOrder)
{
    // Three columns give one pixel of each alpha kind. Two rows differ in green (0 against 60), so
    // rows written in the wrong order would fail.
    const QImage picture = samplePicture(3, 2);
    const QImage read = QImage::fromData(pictures::bmpFile(picture), "BMP");
    expectSamePixels(read, picture);
}

TEST(BitmapFiles, IconKeepsEachSizeAndItsPixels)
{
    const QImage small = samplePicture(3, 3), large = samplePicture(5, 5);
    QByteArray bytes = pictures::icoFile({small, large});
    // The icon is read from memory, so no file is written.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 2);
    // The sizes must come back in the order they were given to the writer.
    expectSamePixels(reader.read(), small);
    ASSERT_TRUE(reader.jumpToNextImage());
    expectSamePixels(reader.read(), large);
}

}  // namespace
