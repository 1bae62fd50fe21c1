/*
 * Saves rectangles of a surface as BMP files at 8 and 24 bits and checks the bytes, the picture
 * other readers see, and the refusals. A surface is filled with a pattern and saved into a
 * temporary folder; the file is then compared with the surface's own memory and with the colours
 * Expected works out from it. SaveBitmap counts from the surface's origin, while SurfaceOffset and
 * Expected count from its corner, so the origin is added in each comparison. Most tests run once
 * per depth; the last needs 8 bits only.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DIBSectionSE.h"
#include "SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

const TPalette Cube = CubePalette();

// A file that can't be opened reads as empty, so the size checks that follow report it.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

uint32_t U32(const QByteArray& b, int at) {
    uint32_t v = 0;
    // BMP numbers are stored lowest byte first, so the bytes are taken from the top down: 36 04 00
    // 00 in hex gives 1078. The cast keeps bytes above 127 from turning negative.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

uint32_t U16(const QByteArray& b, int at) { return static_cast<uint8_t>(b[at]) | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 8); }

// The colour a reader should see at surface pixel (c, r).
QRgb Expected(const TDIBSectionSE& s, int32_t c, int32_t r) {
    const size_t at = SurfaceOffset(s, c, r);
    // An 8-bit pixel is an index into the surface's colours. A 24-bit pixel is stored as blue,
    // green, red.
    if (s.Depth == 8) {
        const TRGBQuad& q = (*s.Colors)[s.Bits[at]];
        return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    return qRgb(s.Bits[at + 2], s.Bits[at + 1], s.Bits[at]);
}

class BitmapFile : public ::testing::TestWithParam<int32_t> {
protected:
    int32_t Depth() const { return GetParam(); }
    std::string Path(const char* name) const { return QDir(Dir.path()).filePath(name).toStdString(); }
    QTemporaryDir Dir;
};

TEST_P(BitmapFile, TheScreenshotOfThePlayAreaReadsBack) {
    TDIBSectionSE s(600, 480, Depth(), Depth() == 8 ? &Cube : nullptr, 24, 24);
    Fill(s, Pattern);
    const std::string path = Path("ScreenShot01.bmp");
    // The message names the file without its folder.
    EXPECT_EQ(s.SaveBitmap(path, 0, 0, 552, 408), "Saved bitmap as ScreenShot01.bmp");

    const QByteArray b = ReadAll(QString::fromStdString(path));
    const bool eight = Depth() == 8;
    // 54 bytes of headers, 1024 of colours at 8 bits, then the pixels: 1078 + 552 * 408 = 226294,
    // or 54 + 1656 * 408 = 675702. Both row lengths divide by 4, so there is no padding here.
    ASSERT_EQ(b.size(), eight ? 226294 : 675702);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    struct Field {
        int At, Size;
        uint32_t Value;
    };
    // Each entry is offset, size and value. The pixels start at 1078 or 54, depending on the
    // colour table, and the positive height of 408 means that rows are stored bottom first.
    const Field fields[] = {{2, 4, static_cast<uint32_t>(b.size())}, {6, 4, 0}, {10, 4, eight ? 1078u : 54u},
                            {14, 4, 40}, {18, 4, 552}, {22, 4, 408}, {26, 2, 1}, {28, 2, static_cast<uint32_t>(Depth())},
                            {30, 4, 0}, {34, 4, 0}, {38, 4, 0}, {42, 4, 0}, {46, 4, eight ? 256u : 0u}, {50, 4, 0}};
    for (const Field& f : fields) EXPECT_EQ(f.Size == 4 ? U32(b, f.At) : U16(b, f.At), f.Value) << "offset " << f.At;
    // The first stored row is the surface's row 431, the last its row 24.
    const int bits = eight ? 1078 : 54, bpp = Depth() / 8, row = 552 * bpp;
    EXPECT_EQ(b.mid(bits, row), QByteArray(reinterpret_cast<const char*>(s.Bits.data() + SurfaceOffset(s, 24, 431)), row));
    EXPECT_EQ(b.right(row), QByteArray(reinterpret_cast<const char*>(s.Bits.data() + SurfaceOffset(s, 24, 24)), row));

    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(552, 408));
    for (int y = 0; y < 408; y += 7)
        for (int x = 0; x < 552; x += 5) ASSERT_EQ(image.pixel(x, y), Expected(s, x + 24, y + 24)) << x << ", " << y;

    const QString identify = QStandardPaths::findExecutable("identify");
    // The second reader is optional: where the tool is not installed, the test ends with what Qt
    // has confirmed.
    if (identify.isEmpty()) return;
    // Its size and three of its pixels as an independent reader sees them.
    QString format = "%w %h %m";
    const QPoint probes[] = {{0, 0}, {551, 0}, {100, 407}};
    for (const QPoint& q : probes)
        for (const char* channel : {"r", "g", "b"})
            format += QString(" %[fx:round(255*p{%1,%2}.%3)]").arg(q.x()).arg(q.y()).arg(channel);
    std::string want = "552 408 BMP3";
    for (const QPoint& q : probes) {
        const QRgb c = Expected(s, q.x() + 24, q.y() + 24);
        // Same order as the format string, pixel by pixel and red, green, blue within each,
        // because the two outputs are compared as text.
        want += " " + std::to_string(qRed(c)) + " " + std::to_string(qGreen(c)) + " " + std::to_string(qBlue(c));
    }
    QProcess p;
    p.start(identify, {"-format", format, QString::fromStdString(path)});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput().trimmed().toStdString(), want);
}

// Rows are padded to 4 bytes with zeros: width 5 at 8 bits (3 bytes), width 3 at 24 (9 + 3).
TEST_P(BitmapFile, RowsArePaddedWithZeros) {
    const int32_t w = Depth() == 8 ? 5 : 3;
    TDIBSectionSE s(8, 4, Depth(), Depth() == 8 ? &Cube : nullptr, 1, 0);
    Fill(s, Pattern);
    const std::string path = Path("narrow.bmp");
    ASSERT_EQ(s.SaveBitmap(path, 1, 1, w, 2), "Saved bitmap as narrow.bmp");
    const QByteArray b = ReadAll(QString::fromStdString(path));
    const int bits = Depth() == 8 ? 1078 : 54, row = w * Depth() / 8;
    // Both widths leave 3 bytes to fill, 5 + 3 = 8 and 9 + 3 = 12, so one formula serves both
    // depths.
    ASSERT_EQ(b.size(), bits + 2 * (row + 3));
    for (int r = 0; r < 2; ++r) {
        // Stored rows: the rectangle's bottom row (surface row 2) first.
        const int at = bits + r * (row + 3);
        // Column 1 with an origin of 1 is surface column 2. The rectangle covers surface rows 1
        // and 2, so row 2 is stored first.
        EXPECT_EQ(b.mid(at, row), QByteArray(reinterpret_cast<const char*>(s.Bits.data() + SurfaceOffset(s, 2, 2 - r)), row));
        EXPECT_EQ(b.mid(at + row, 3), QByteArray(3, '\0'));
    }
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), QSize(w, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(image.pixel(x, y), Expected(s, x + 2, y + 1));
}

TEST_P(BitmapFile, RefusalsLeaveNoFile) {
    struct Case {
        const char* Name;
        int32_t X, Y, W, H;
    };
    // A 16 x 8 surface with origin (2, 1).
    const Case cases[] = {
        {"left of the surface", -3, 0, 4, 4},     {"above the surface", 0, -2, 4, 4},
        {"past the right edge", 10, 0, 5, 4},     {"past the bottom edge", 0, 4, 4, 4},
        {"negative width", 0, 0, -4, 4},          {"negative height", 0, 0, 4, -1},
        {"far away", 2147483000, 0, 1000, 1},
    };
    TDIBSectionSE s(16, 8, Depth(), Depth() == 8 ? &Cube : nullptr, 2, 1);
    // The origin counts in each limit: -3 + 2 is left of column 0, and 10 + 2 + 5 = 17 is past 16.
    // In the last case x plus width exceeds the largest 32-bit number, so a sum that wrapped round
    // would wrongly pass.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        const std::string path = Path("refused.bmp");
        EXPECT_EQ(s.SaveBitmap(path, k.X, k.Y, k.W, k.H), "Unable to save bitmap.");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    }
    // From (-2, -1) the rectangle is exactly the whole surface. Negative coordinates are fine as
    // long as they stay on it.
    EXPECT_EQ(s.SaveBitmap(Path("edge.bmp"), -2, -1, 16, 8), "Saved bitmap as edge.bmp");

    // A missing folder is a refusal too, and it is not created.
    EXPECT_EQ(s.SaveBitmap(Path("missing/ScreenShot01.bmp"), 0, 0, 4, 4), "Unable to save bitmap.");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("missing"))));
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapFile, ::testing::Values(8, 24),
                         [](const ::testing::TestParamInfo<int32_t>& i) { return "Bits" + std::to_string(i.param); });

TEST(BitmapFileEightBits, ASurfaceWithoutColoursIsRefusedAndAnOldFileKept) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("ScreenShot02.bmp");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TDIBSectionSE s(8, 8, 8, nullptr, 0, 0);
    EXPECT_EQ(s.SaveBitmap(path.toStdString(), 0, 0, 8, 8), "Unable to save bitmap.");
    // The refusal has to come before the old file is opened for writing. The count below shows
    // that no second file is left beside it.
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    TDIBSectionSE colored(8, 8, 8, &Cube, 0, 0);
    EXPECT_EQ(colored.SaveBitmap(path.toStdString(), 0, 0, 8, 8), "Saved bitmap as ScreenShot02.bmp");
    // Headers, 256 colours of 4 bytes and 64 pixels: the new file replaces the old one completely.
    EXPECT_EQ(ReadAll(path).size(), 54 + 1024 + 64);
}

}  // namespace
