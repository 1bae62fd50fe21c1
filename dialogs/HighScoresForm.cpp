/*
 * Builds the high-score table as a finished picture and then only copies that picture to the
 * screen. Each showing makes a new drawing surface and measures the columns from the font.
 * DrawPicture writes the text to the surface, copies the surface into Buffer and adds the frame,
 * and the paint handler shows Buffer. Clearing the table goes through the same drawing again, so
 * the columns must have been measured by a showing first.
 */
#include "HighScoresForm.h"

#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "DIBSectionSE.h"
#include "ExceptionHandler.h"
#include "Globals.h"
#include "Glyphet.h"
#include "Helpers.h"
#include "HelpViewer.h"
#include "HighScores.h"
#include "MessageBox.h"
#include "Server.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"

THighScoresForm* HighScoresForm = nullptr;

namespace {

constexpr int32_t PicWidth = 244;
constexpr int32_t PicHeight = 340;
// Text is drawn only strictly inside this rectangle (x, y, w, h).
constexpr int32_t ClipX = 2, ClipY = 2, ClipW = 240, ClipH = 336;
const TRGBTriple White = MakeRGBTriple(255, 255, 255);

// An index outside GlyphetSets throws, while a set that is not loaded gives null, which the
// callers have to check.
const TGlyphetSet* Font(int32_t index) { return GlyphetSets.at(static_cast<size_t>(index)).get(); }

}  // namespace

THighScoresForm::THighScoresForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetHelpContext(this, 1020);
    MainPic->setFixedSize(PicWidth, PicHeight);
    MainPic->OnPaint = [this](QPainter& canvas, const QRect&) { MainPicOnPaint(canvas); };
    Buffer = QImage(PicWidth, PicHeight, QImage::Format_RGB32);
    // Gives the paint handler defined pixels to copy before the first DrawPicture.
    Buffer.fill(palette().color(QPalette::Button));
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

THighScoresForm::~THighScoresForm() = default;

// OK is the default and the cancel button: Enter and Escape both close with OK.
void THighScoresForm::reject() { accept(); }

void THighScoresForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window; the picture is still valid then and is not rebuilt.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void THighScoresForm::FormShow() {
    // If making the new surface throws, the pointer stays null, and DrawText and DrawPicture
    // return early on that.
    Surface.reset();
    // At 8 bits the surface needs the sprites' palette; without one it is drawn at 24.
    const int32_t depth = ColorDepth == 8 && !SpritePalette ? 24 : (ColorDepth == 8 ? 8 : 24);
    Surface = std::make_unique<TDIBSectionSE>(PicWidth, PicHeight, depth, SpritePalette.get(), 0, 0);
    const TGlyphetSet* f = Font(0);
    const int32_t d = WidestDigitWidth();
    const int32_t w = f ? f->WidestWidth() : 0;
    ColumnLeft[0] = 20;
    // Room for two digits and the dot, as in "10."; each later column starts where the one before
    // it ends, plus a gap.
    ColumnWidth[0] = d * 2 + (f ? f->CharWidth('.') : 0);
    ColumnLeft[1] = ColumnLeft[0] + ColumnWidth[0] + 12;
    ColumnWidth[1] = 3 * w;
    ColumnLeft[2] = ColumnLeft[1] + ColumnWidth[1] + 4;
    ColumnWidth[2] = d * 10 + 2 * (f ? f->CharWidth(',') : 0);
    ColumnLeft[3] = ColumnLeft[2] + ColumnWidth[2] + 4;
    DrawPicture();
    OKBtn->setFocus();
}

int32_t THighScoresForm::DrawText(int32_t x, int32_t y, const std::string& text, int32_t font) {
    const TGlyphetSet* f = Font(font);
    if (!f || !Surface) return 0;
    const TPixelValue pixel = Surface->ColorToPixel(White);
    const TRect clip{ClipX, ClipY, ClipX + ClipW, ClipY + ClipH};
    std::string rest = text;
    int32_t advance = 0;
    while (!rest.empty()) {
        const uint8_t c = PopFirstChar(rest);
        // A character without a glyph is skipped here, but CharWidth is still asked for its
        // advance.
        if (f->HasGlyph(c)) Surface->DrawGlyphClipped(x + advance, y, f->GetGlyph(c), pixel, clip);
        advance += f->CharWidth(c);
    }
    return advance;
}

// With either font missing, the picture is just the black area and its frame.
void THighScoresForm::DrawPicture() {
    if (!Surface) return;
    const QPalette& pal = palette();
    Surface->FillBox(ClipX, ClipY, ClipW, ClipH, MakeRGBTriple(0, 0, 0));
    const TGlyphetSet* f0 = Font(0);
    const TGlyphetSet* f1 = Font(1);
    if (f0 && f1) {
        const std::string title = "Zorbin 2 Top " + std::to_string(THighScoresWrapper::Count);
        const int32_t tw = f1->TextWidth(title), th = f1->TextHeight(title);
        // Centres the title: 180 pixels of text start at (244 - 180) / 2 = 32, and the line below
        // runs from 26 for 192 pixels, 6 beyond the text on both sides.
        const int32_t tx = (PicWidth - tw) / 2;
        DrawText(tx, 8, title, 1);
        Surface->FillBox(tx - 6, 8 + th + 4, tw + 12, 1, White);
        int32_t y = 8 + th + 4 + 10;
        for (int32_t i = 0; i < THighScoresWrapper::Count; ++i) {
            // A fresh default for each row, so that without a server the table shows default
            // entries.
            THighScoreEntry e = DefaultHighScoreEntry();
            if (Server) Server->Settings->HighScores->GetEntry(i, e);
            const std::string rank = std::to_string(i + 1) + ".";
            // Ranks are right-aligned, which puts the dots of "9." and "10." under each other.
            DrawText(ColumnLeft[0] + ColumnWidth[0] - f0->TextWidth(rank), y, rank, 0);
            DrawText(ColumnLeft[1] + 4, y, e.GetInitials(), 0);
            // A score of zero marks an unused row: it shows its rank and initials but neither
            // score nor level.
            if (e.Score != 0) {
                const std::string score = IntToStrThousands(e.Score);
                DrawText(ColumnLeft[2] + (ColumnWidth[2] - f0->TextWidth(score)) / 2, y, score, 0);
                DrawText(ColumnLeft[3] + 4, y, "Level " + std::to_string(e.Level), 0);
            }
            y += f0->TallestHeight() + 4;
        }
    }
    Buffer.fill(pal.color(QPalette::Button));
    QPainter p(&Buffer);
    // The copy has to come before the frame, whose innermost line overwrites row 337 and column
    // 241, the last ones of the copied area.
    p.drawImage(ClipX, ClipY, SurfaceImage(*Surface, ClipX, ClipY, ClipW, ClipH));
    // The sunken frame: four polylines, their end points left out.
    auto line = [&p](const QColor& c, std::initializer_list<QPoint> points) {
        std::vector<QPoint> pts(points);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const QPoint a = pts[i], b = pts[i + 1];
            // The sign of each difference gives a step of one pixel: (1, 338) to (242, 338) steps
            // by (1, 0). Segments must be horizontal, vertical or exactly diagonal, or q never
            // meets b and the loop does not end.
            const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
            for (QPoint q = a; q != b; q += step) {
                p.setPen(c);
                p.drawPoint(q);
            }
        }
    };
    // Later lines win where they share a pixel: (1, 338) is first black, then Light. Points at 340
    // or 244 lie just outside the picture and draw nothing.
    line(pal.color(QPalette::Dark), {{0, 340}, {0, 0}, {244, 0}});
    line(Qt::black, {{1, 338}, {1, 1}, {242, 1}});
    line(pal.color(QPalette::Light), {{1, 338}, {242, 338}, {242, 1}});
    line(pal.color(QPalette::Button), {{2, 337}, {241, 337}, {241, 2}});
}

void THighScoresForm::MainPicOnPaint(QPainter& canvas) { canvas.drawImage(0, 0, Buffer); }

void THighScoresForm::Button2Click() {
    if (ShowMessageBox("Are you sure you want to clear the \r\nlist of high scores?", miInformation, mbYesNo) != mrYes)
        return;
    if (Server) {
        // The window shows the cleared table before the save starts, so a slow or failing save
        // does not leave the old scores on view.
        Server->Settings->HighScores->Reset();
        DrawPicture();
        MainPic->update();
        Server->SaveHighScores();
    }
}
