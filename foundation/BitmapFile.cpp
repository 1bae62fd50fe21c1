// Screenshots: a rectangle of a surface as an uncompressed bitmap file, bottom row first, with
// the 256-colour table at 8 bits.
#include <QByteArray>

#include "DIBSectionSE.h"
#include "FileAccess.h"
#include "PixelPlane.h"

using namespace pixelplane;

namespace {

void Put16(QByteArray& b, uint32_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(QByteArray& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The whole file, or nothing when the rectangle is not inside the surface or an 8-bit surface
// has no colours to store.
QByteArray BitmapBytes(const TDIBSectionSE& s, int32_t X, int32_t Y, int32_t W, int32_t H) {
    const TPlane src = SurfacePlane(s);
    const int64_t x = int64_t{X} + s.OriginX, y = int64_t{Y} + s.OriginY;
    if (W < 0 || H < 0 || x < 0 || y < 0 || x + W > src.Width || y + H > src.Height) return {};
    if (s.Depth == 8 && !s.Colors) return {};

    const int64_t rowBytes = int64_t{W} * src.Bpp;
    const int64_t pad = DIBRowPadding(W, s.Depth);
    const int64_t palette = s.Depth == 8 ? 1024 : 0;
    const int64_t size = 54 + palette + (rowBytes + pad) * H;  // bounded by the surface's own size
    QByteArray file;
    file.reserve(static_cast<qsizetype>(size));
    file.append("BM");
    Put32(file, static_cast<uint32_t>(size));
    Put16(file, 0);
    Put16(file, 0);
    Put32(file, static_cast<uint32_t>(54 + palette));
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(W));
    Put32(file, static_cast<uint32_t>(H));
    Put16(file, 1);
    Put16(file, static_cast<uint32_t>(s.Depth));
    for (int i = 0; i < 4; ++i) Put32(file, 0);  // compression, image size, two resolutions
    Put32(file, s.Depth == 8 ? 256 : 0);
    Put32(file, 0);
    if (s.Depth == 8)
        for (const TRGBQuad& q : *s.Colors) {
            file.append(static_cast<char>(q.rgbBlue));
            file.append(static_cast<char>(q.rgbGreen));
            file.append(static_cast<char>(q.rgbRed));
            file.append(static_cast<char>(q.rgbReserved));
        }
    for (int64_t r = int64_t{H} - 1; r >= 0; --r) {
        file.append(reinterpret_cast<const char*>(src.Data + src.Offset(x, y + r)), static_cast<qsizetype>(rowBytes));
        file.append(static_cast<qsizetype>(pad), '\0');
    }
    return file;
}

}  // namespace

std::string TDIBSectionSE::SaveBitmap(const std::string& FileName, int32_t X, int32_t Y, int32_t W, int32_t H) const {
    const std::string failed = "Unable to save bitmap.";
    try {
        const QByteArray file = BitmapBytes(*this, X, Y, W, H);
        if (file.isEmpty()) return failed;
        WriteWholeFile(FileName, file.constData(), static_cast<size_t>(file.size()));
    } catch (const std::exception&) {
        return failed;
    }
    return "Saved bitmap as " + PathText(ExtractFileName(FileName));
}
