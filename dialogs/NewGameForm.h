#pragma once
// The "New Game" dialog: type of game, the players' colours with previews, the level file with
// its history, and the starting lives. It keeps its own choices in the settings store: read
// when it is made, written when it goes.
#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

#include "NewGames.h"
#include "ui_NewGameForm.h"

// The player pictures, 384 by 48: sixteen 24 by 24 pictures of the Gubman in the eight player
// colours, then the same with bared teeth, black where they are transparent; below each its
// mask, black where the Gubman is and white elsewhere. Drawn from the sprite images loaded for
// the screen's depth; all mask (nothing drawn) while none are loaded.
QImage PlayerPictures();

// The 192 by 24 strip of the eight colours on the background colour.
QImage ColorStrip(const QImage& pictures, const QColor& face);

// The four preview rows (one player, taking turns, cooperating, competing) of 55 by 113.
QImage GamePreview(const QImage& pictures, int32_t c1, int32_t c2, const QColor& face, const QColor& shadow,
                   const QColor& highlight);

class TNewGameForm : public QDialog, public Ui::TNewGameForm {
    Q_OBJECT
public:
    // FormCreate: reads the remembered choices.
    explicit TNewGameForm(QWidget* parent = nullptr);
    // FormDestroy: writes them.
    ~TNewGameForm() override;

    // What the New command sets before each showing.
    void Fill(int32_t color1, int32_t color2, bool useCustomLives, int32_t customLives);
    // What it reads on OK: the level file is the file box's text (at most 255 characters) unless
    // the default set is chosen, and joins the list when no item equals it.
    TNewGameChoices Choices();

    // The history of level files as the list holds it.
    std::vector<std::string> LevelFiles() const;

    // Writes the remembered choices (done at destruction).
    void FormDestroy();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QImage Pictures;

    void FormCreate();
    void FormShow();
    void StartingLivesClick();
    void FileComboClick();
    void BrowseBtnClick();
    void TrackBarChange();
    void ColorPicPaint(QPainter& canvas);
    void GamePicOnPaint(QPainter& canvas);
};

extern TNewGameForm* NewGameForm;
