#pragma once
// The high-score window: the table drawn with the game's bitmap fonts, white on black, and
// Clear, which empties the table and saves it at once.
#include <QDialog>
#include <QImage>
#include <array>
#include <memory>
#include <string>

#include "ui_HighScoresForm.h"

class TDIBSectionSE;
class TServer;

class THighScoresForm : public QDialog, public Ui::THighScoresForm {
    Q_OBJECT
public:
    explicit THighScoresForm(QWidget* parent = nullptr);
    ~THighScoresForm() override;

    // The engine whose table is shown and cleared; set by the main window.
    TServer* Server = nullptr;

    // The picture and its frame, 244 by 340, as last painted.
    const QImage& Picture() const { return Buffer; }
    // Left edge of the rank, initials, score and level columns; widths of the first three.
    std::array<int32_t, 4> ColumnLeft{};
    std::array<int32_t, 3> ColumnWidth{};

    // Remakes the surface and the columns (each showing does).
    void FormShow();
    // Draws the table into the picture.
    void DrawPicture();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TDIBSectionSE> Surface;
    QImage Buffer;

    void MainPicOnPaint(QPainter& canvas);
    void Button2Click();
    // Draws the text from (x, y) and gives its total advance; characters the font lacks add nothing.
    int32_t DrawText(int32_t x, int32_t y, const std::string& text, int32_t font);
};

extern THighScoresForm* HighScoresForm;
