#pragma once
// The initials dialog at the end of a game: one box per player whose score entered the table.
#include <QDialog>
#include <array>
#include <string>

#include "HighScores.h"
#include "ui_InitialsForm.h"

class TInitialsForm : public QDialog, public Ui::TInitialsForm {
    Q_OBJECT
public:
    explicit TInitialsForm(QWidget* parent = nullptr);

    std::array<bool, 2> Qualified{false, false};
    // Handed back at every closing: the default entries, with the initials of each qualified
    // player after OK.
    std::array<THighScoreEntry, 2> Entries{};

    void ClearQualified();
    // The engine's initials call: marks the players, shows the dialog modally and gives each
    // qualified player's initials; true on OK.
    bool Run(const std::array<bool, 2>& qualified, std::array<std::string, 2>& initials);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Each box still holds the default initials it was given, untouched by the player.
    std::array<bool, 2> DefaultShown{false, false};

    void FormShow();
    void SetupEdit(QLineEdit* box, bool on);
    void StoreEntry(int32_t p, const QLineEdit* box);
};

extern TInitialsForm* InitialsForm;
