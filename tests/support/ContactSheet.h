/*
 * Draws the shots row by row into a grid of 552 by 408 cells, each under its label, and saves the
 * sheet, returning whether the save succeeded.
 */
#pragma once
// Frames of the play area laid out with their labels on one picture, for looking at by eye.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <string>
#include <vector>

struct TShot {
    std::string Label;
    QImage Picture;
};

inline bool SaveContactSheet(const std::vector<TShot>& shots, const std::string& fileName, int Cols = 3) {
    constexpr int Gap = 8, Label = 20;
    // Rounds up, so 7 shots in 3 columns take 3 rows. Cols must be at least 1; no shots gives an
    // 8-pixel strip.
    const int rows = (static_cast<int>(shots.size()) + Cols - 1) / Cols;
    QImage sheet(Cols * (552 + Gap) + Gap, rows * (408 + Gap + Label) + Gap, QImage::Format_RGB888);
    sheet.fill(QColor(40, 40, 48));
    QPainter painter(&sheet);
    painter.setPen(QColor(230, 230, 230));
    for (size_t i = 0; i < shots.size(); ++i) {
        const int x = Gap + static_cast<int>(i % Cols) * (552 + Gap);
        const int y = Gap + static_cast<int>(i / Cols) * (408 + Gap + Label);
        painter.drawText(x, y + 14, QString::fromLatin1(shots[i].Label.c_str()));
        painter.drawImage(x, y + Label, shots[i].Picture);
    }
    painter.end();
    return sheet.save(QString::fromStdString(fileName));
}
