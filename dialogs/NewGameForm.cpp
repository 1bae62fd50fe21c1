/*
 * Builds the player pictures from the loaded sprites, draws the colour strip and the game preview
 * from them, and runs the dialog that uses both. The constructor reads the remembered choices and
 * the destructor writes them back. Between those, a caller uses Fill, shows the dialog and reads
 * Choices. Each showing rebuilds Pictures, which both paint handlers share, and the track bars
 * hold the two colours, so moving one only has to repaint the preview.
 */
#include "NewGameForm.h"

#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include "ExceptionHandler.h"
#include "Helpers.h"
#include "HelpViewer.h"
#include "DialogModule.h"
#include "SettingsStore.h"
#include "SpriteImages.h"

TNewGameForm* NewGameForm = nullptr;

namespace {

const std::string SettingsKey = "Software\\Zorbin 2";
constexpr int32_t HistorySize = 20;
constexpr int32_t PictureSize = 24;
constexpr int32_t PreviewWidth = 55;
constexpr int32_t PreviewHeight = 113;
// A row is a 26 pixel frame and a gap of 3. Four rows make 3 * 29 + 26 = 113, the preview height.
constexpr int32_t RowStep = 29;
const std::string LevelFileFilter = "Zorbin 2 Level Files (*.ZB2)|*.zb2;*.lnk|Zorbin Level Files (*.ZBL)|*.zbl;*.lnk";

std::string HistoryName(int32_t i) { return "Level File " + IntToStrPad(i, 2, '0'); }

// A Gubman facing right with its mouth open: plain, or powered up with bared teeth.
int32_t PlayerSprite(int32_t colour, bool teeth) { return colour * 24 + (teeth ? 12 : 0) + 3 + 1; }

// Draws picture p with its mask at (x, y): the mask combined with AND, then the picture with OR.
void DrawPicture(QPainter& p, const QImage& pictures, int32_t picture, int32_t x, int32_t y) {
    // The mask lies one picture height below the picture. Its white leaves the background alone
    // under AND and its black clears the Gubman's shape; OR then fills that shape, while the black
    // around the picture changes nothing. The order matters, since AND after OR would wipe the
    // shape out.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(x, y, pictures, picture * PictureSize, PictureSize, PictureSize, PictureSize);
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(x, y, pictures, picture * PictureSize, 0, PictureSize, PictureSize);
    // The painter belongs to the caller, so it gets the normal mode back.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A sunken frame w wide and 26 high: shadow left and top, highlight right and bottom.
void DrawFrame(QImage& img, int32_t x, int32_t y, int32_t w, const QColor& shadow, const QColor& highlight) {
    // One pixel of frame above and below a 24 pixel picture.
    constexpr int32_t h = 26;
    for (int32_t i = 0; i < w; ++i) {
        img.setPixelColor(x + i, y, shadow);
        img.setPixelColor(x + i, y + h - 1, highlight);
    }
    // Runs after the horizontal edges, so the columns decide the corners: the top right ends as
    // highlight and the bottom left as shadow.
    for (int32_t j = 0; j < h; ++j) {
        img.setPixelColor(x, y + j, shadow);
        img.setPixelColor(x + w - 1, y + j, highlight);
    }
    img.setPixelColor(x, y + h - 1, shadow);
}

}  // namespace

QImage PlayerPictures() {
    QImage img(16 * PictureSize, 2 * PictureSize, QImage::Format_RGB32);
    // Black pictures over white masks draw nothing, so an early return or a skipped sprite below
    // leaves the background showing instead of a black square.
    img.fill(Qt::black);
    for (int32_t y = PictureSize; y < 2 * PictureSize; ++y)
        for (int32_t x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(255, 255, 255));
    const TSpriteImage& first = SpriteImages[0];
    const int32_t bpp = first.BitsPerPixel / 8;
    // Only palette indexes of one byte and colours of three bytes can be read here.
    if (bpp != 1 && bpp != 3) return img;
    if (bpp == 1 && !SpritePalette) return img;
    // The transparent key is the bottom-left pixel of the first image.
    std::vector<uint8_t> key = KeyColor;
    // A key whose length is not that of one pixel cannot be compared with the pixels, so the first
    // stored pixel takes its place.
    if (key.size() != static_cast<size_t>(bpp)) {
        if (first.Pixels.size() < static_cast<size_t>(bpp)) return img;
        key.assign(first.Pixels.begin(), first.Pixels.begin() + bpp);
    }
    for (int32_t picture = 0; picture < 16; ++picture) {
        // Pictures 0 to 7 are the plain colours and 8 to 15 the same colours with teeth. Picture
        // 10 is colour 2 with teeth: sprite 2 * 24 + 12 + 3 + 1 = 64.
        const TSpriteImage& s = SpriteImages[static_cast<size_t>(PlayerSprite(picture % 8, picture >= 8))];
        // The loops below read without further bounds checks, so a sprite must match in size,
        // depth and data length to be used.
        if (s.Width != PictureSize || s.Height != PictureSize || s.BitsPerPixel != first.BitsPerPixel ||
            s.Pixels.size() != static_cast<size_t>(PictureSize * PictureSize * bpp))
            continue;
        for (int32_t row = 0; row < PictureSize; ++row)
            for (int32_t col = 0; col < PictureSize; ++col) {
                // The rows are stored bottom up. The top row of the picture is stored row 23,
                // which at three bytes a pixel starts at byte 23 * 24 * 3 = 1656.
                const uint8_t* px = s.Pixels.data() + ((PictureSize - 1 - row) * PictureSize + col) * bpp;
                if (std::equal(key.begin(), key.end(), px)) continue;
                QRgb c;
                if (bpp == 1) {
                    const TRGBQuad& q = (*SpritePalette)[px[0]];
                    c = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
                } else {
                    // The three bytes are stored as blue, green, red.
                    c = qRgb(px[2], px[1], px[0]);
                }
                img.setPixel(picture * PictureSize + col, row, c);
                // The mask turns black at exactly the pixels that got a colour, so key pixels stay
                // see-through.
                img.setPixel(picture * PictureSize + col, PictureSize + row, qRgb(0, 0, 0));
            }
    }
    return img;
}

QImage ColorStrip(const QImage& pictures, const QColor& face) {
    QImage strip(8 * PictureSize, PictureSize, QImage::Format_RGB32);
    strip.fill(face);
    QPainter p(&strip);
    for (int32_t c = 0; c < 8; ++c) DrawPicture(p, pictures, c, c * PictureSize, 0);
    return strip;
}

QImage GamePreview(const QImage& pictures, int32_t c1, int32_t c2, const QColor& face, const QColor& shadow,
                   const QColor& highlight) {
    QImage img(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
    img.fill(face);
    {
        // This painter ends with the block, before DrawFrame changes the pixels of the same image
        // directly.
        QPainter p(&img);
        const int32_t middle = (PreviewWidth - 26) / 2;
        DrawPicture(p, pictures, c1, middle, 1);
        DrawPicture(p, pictures, c1, 0, RowStep + 1);
        DrawPicture(p, pictures, c2, 29, RowStep + 1);
        DrawPicture(p, pictures, c2, 29, 2 * RowStep + 1);
        DrawPicture(p, pictures, c1, 0, 2 * RowStep + 1);
        // The last row uses the pictures with teeth, which lie 8 places after the plain ones.
        DrawPicture(p, pictures, c2 + 8, 29, 3 * RowStep + 1);
        DrawPicture(p, pictures, c1 + 8, 0, 3 * RowStep + 1);
    }
    // The frames come after the pictures, which start on a frame's left column and could cover it.
    // The third and fourth rows have one wide frame around both players, the second a frame for
    // each: 29 + 26 = 55.
    DrawFrame(img, (PreviewWidth - 26) / 2, 0, 26, shadow, highlight);
    DrawFrame(img, 0, RowStep, 26, shadow, highlight);
    DrawFrame(img, 29, RowStep, 26, shadow, highlight);
    DrawFrame(img, 0, 2 * RowStep, PreviewWidth, shadow, highlight);
    DrawFrame(img, 0, 3 * RowStep, PreviewWidth, shadow, highlight);
    return img;
}

TNewGameForm::TNewGameForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GamePic->OnPaint = [this](QPainter& canvas, const QRect&) { GamePicOnPaint(canvas); };
    ColorPic->OnPaint = [this](QPainter& canvas, const QRect&) { ColorPicPaint(canvas); };
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    connect(TrackBar2, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    // clicked comes from the user and not from setChecked, so FormShow has to call
    // StartingLivesClick itself after Fill.
    connect(LivesDefault, &QRadioButton::clicked, this, [this] { StartingLivesClick(); });
    connect(LivesCustom, &QRadioButton::clicked, this, [this] { StartingLivesClick(); });
    // activated is sent when the user picks an item, so setting the text from code does not switch
    // the choice to the custom file.
    connect(FileCombo, &QComboBox::activated, this, [this] { FileComboClick(); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { Guarded([this] { BrowseBtnClick(); }); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { Guarded([] { HelpContext(50); }); });
    SetHelpContext(this, 50);
    SetHelpContext(NumberBox, 430);
    SetHelpContext(ColorBox, 440);
    SetHelpContext(StartLivesBox, 1280);
    SetHelpContext(LF_Default, 450);
    SetHelpContext(LF_Custom, 450);
    SetHelpContext(FileCombo, 460);
    SetHelpContext(BrowseBtn, 470);
    FileCombo->lineEdit()->setMaxLength(255);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TNewGameForm::~TNewGameForm() {
    // An exception that left a destructor would end the program, so the writing runs inside
    // Guarded.
    Guarded([this] { FormDestroy(); });
}

void TNewGameForm::FormCreate() {
    GamePic->setFixedSize(PreviewWidth, PreviewHeight);
    ColorPic->setFixedSize(8 * PictureSize, PictureSize);
    // The game types stand beside the preview rows.
    const int32_t h = One->height();
    // Centres a button in the 29 pixel step: one 17 high starts (29 - 17) / 2 = 6 below the top of
    // its row.
    const int32_t top = GamePic->y() + (RowStep - h) / 2;
    QRadioButton* types[] = {One, Two, TwoCoop, TwoComp};
    for (int32_t i = 0; i < 4; ++i) types[i]->move(types[i]->x(), top + i * RowStep);

    TRegIniFile ini(SettingsKey);
    FileCombo->clear();
    std::vector<std::string> list;
    for (int32_t i = 0; i < HistorySize; ++i) {
        const std::string name = ini.ReadString("MRUs", HistoryName(i), "");
        // Empty slots and repeated names are passed over, so the list closes up and its positions
        // need not match the slot numbers.
        if (name.empty() || StringsContainText(name, list)) continue;
        list.push_back(name);
        FileCombo->addItem(PathToQt(name));
    }
    (ini.ReadBool("", "Default Level File", true) ? LF_Default : LF_Custom)->setChecked(true);
    FileCombo->setEditText(PathToQt(ini.ReadString("", "Level File Text", "")));
    // A stored value that matches no game type falls back to one player.
    switch (ini.ReadInteger("", "Game Type", gtOne)) {
        case gtTwo: Two->setChecked(true); break;
        case gtTwoCoop: TwoCoop->setChecked(true); break;
        case gtTwoComp: TwoComp->setChecked(true); break;
        default: One->setChecked(true); break;
    }
}

void TNewGameForm::FormDestroy() {
    TRegIniFile ini(SettingsKey);
    const std::vector<std::string> list = LevelFiles();
    // Each slot is written, with an empty string past the end of the list, so no old name survives
    // there. Items after the first 20 are not kept.
    for (int32_t i = 0; i < HistorySize; ++i)
        ini.WriteString("MRUs", HistoryName(i), i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : "");
    ini.WriteBool("", "Default Level File", LF_Default->isChecked());
    ini.WriteString("", "Level File Text", PathFromQt(FileCombo->currentText()));
    ini.WriteInteger("", "Game Type",
                     One->isChecked() ? gtOne : Two->isChecked() ? gtTwo : TwoCoop->isChecked() ? gtTwoCoop : gtTwoComp);
}

std::vector<std::string> TNewGameForm::LevelFiles() const {
    std::vector<std::string> list;
    for (int i = 0; i < FileCombo->count(); ++i) list.push_back(PathFromQt(FileCombo->itemText(i)));
    return list;
}

void TNewGameForm::Fill(int32_t color1, int32_t color2, bool useCustomLives, int32_t customLives) {
    // A changed value repaints the preview through TrackBarChange. The lives box is not enabled or
    // disabled here; that waits for FormShow.
    TrackBar1->setValue(color1);
    TrackBar2->setValue(color2);
    (useCustomLives ? LivesCustom : LivesDefault)->setChecked(true);
    LivesSpin->setValue(customLives);
}

TNewGameChoices TNewGameForm::Choices() {
    TNewGameChoices c;
    c.Colors = {TrackBar1->value(), TrackBar2->value()};
    c.UseCustomLives = LivesCustom->isChecked();
    c.CustomLives = LivesSpin->value();
    if (!LF_Default->isChecked()) {
        c.LevelFile = PathFromQt(FileCombo->currentText()).substr(0, 255);
        // The text of the box stays as it is while the new item joins the list.
        const QString text = FileCombo->currentText();
        // The list is changed here, which is why this reader is not const. A name already present
        // is not added again, so calling it twice is harmless to the history.
        if (!StringsContainText(c.LevelFile, LevelFiles())) {
            FileCombo->addItem(PathToQt(c.LevelFile));
            FileCombo->setEditText(text);
        }
    }
    c.GameType = One->isChecked() ? gtOne : Two->isChecked() ? gtTwo : TwoCoop->isChecked() ? gtTwoCoop : gtTwoComp;
    return c;
}

void TNewGameForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window returns, and must
    // not move the focus or rebuild the pictures.
    if (!event->spontaneous()) FormShow();
}

void TNewGameForm::FormShow() {
    // The pictures follow the sprite images, which a reload may have replaced.
    Pictures = PlayerPictures();
    StartingLivesClick();
    OKBtn->setFocus();
    GamePic->update();
    ColorPic->update();
}

void TNewGameForm::StartingLivesClick() { LivesSpin->setEnabled(!LivesDefault->isChecked()); }

void TNewGameForm::FileComboClick() { LF_Custom->setChecked(true); }

void TNewGameForm::BrowseBtnClick() {
    // The dialog object is shared and keeps what its last user set, so each value this one depends
    // on is set again. Module must exist by now.
    TFileDialog& d = Module->OpenDialog;
    d.Filter = LevelFileFilter;
    d.DefaultExt = "zb2";
    d.FileName = PathFromQt(FileCombo->currentText());
    d.InitialDir.clear();
    // Cancel changes neither the text nor the choice between default and custom.
    if (!d.Execute(this)) return;
    FileCombo->setEditText(PathToQt(d.FileName));
    LF_Custom->setChecked(true);
}

// repaint draws at once, so the preview keeps up while the bar is dragged.
void TNewGameForm::TrackBarChange() { GamePic->repaint(); }

void TNewGameForm::ColorPicPaint(QPainter& canvas) {
    // Covers a paint that comes before the first FormShow has made the pictures.
    if (Pictures.isNull()) Pictures = PlayerPictures();
    canvas.drawImage(0, 0, ColorStrip(Pictures, palette().color(QPalette::Button)));
}

void TNewGameForm::GamePicOnPaint(QPainter& canvas) {
    if (Pictures.isNull()) Pictures = PlayerPictures();
    const QPalette& pal = palette();
    canvas.drawImage(0, 0, GamePreview(Pictures, TrackBar1->value(), TrackBar2->value(), pal.color(QPalette::Button),
                                       pal.color(QPalette::Dark), pal.color(QPalette::Light)));
}
