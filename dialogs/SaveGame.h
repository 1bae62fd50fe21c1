#pragma once
// The saved-games browser: a folder list on the left; on the right the selected file's
// game-setup record (version, game type, each player's lives, level and score), the two
// player colours and the level file, which can be written back into the same file.
#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "FlagObject.h"
#include "ui_SaveGame.h"

class QFileSystemModel;

extern const std::array<std::string, 4> GameTypeNames;

// The level-file history as the new-game dialog stores it: "Level File 00" to "19" of "MRUs".
std::vector<std::string> StoredLevelFileHistory();

// The eight player colours side by side, 192 x 24, laid on the background colour.
QImage PlayerColorStrip(const QColor& background);

class TSaveGameForm : public QDialog, public Ui::TSaveGameForm {
    Q_OBJECT
public:
    explicit TSaveGameForm(QWidget* parent = nullptr);

    QImage Buffer;           // the colour strip is composed here
    TGameSetup GameRecord;   // the plain record of the selected file
    QFileSystemModel* ShellModel = nullptr;

    // The new-game dialog's level-file history, copied into FileCombo at every showing; while
    // it is not set, the history as the settings store holds it.
    std::function<std::vector<std::string>()> LevelFileHistory;

    // The folder list.
    void SetFolder(const std::string& path);
    std::string Folder() const;
    bool AtRoot() const;
    // Selects the item of the folder list with this full path (nothing when it is not there).
    void SelectItem(const std::string& path);
    bool HasSelection() const;
    bool SelectedIsFolder() const;
    std::string SelectedName() const;
    std::string SelectedPath() const;

    void FilterBoxChange();
    void UpFolderBtnClick();
    void PTShellListChange();
    void ClearRecord();
    void ShowRecord();
    void UpdatePlayerInfo();
    void FileComboClick();
    void BrowseBtnClick();
    void SaveBtnClick();
    void Button2Click();
    // The help of the page shown: what Help and F1 open outside the controls with help of their own.
    int32_t PageHelpContext() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void ColorPicPaint(QPainter& canvas);
    void DblClick(const QModelIndex& index);
    QModelIndex SelectedIndex() const;
    bool RecordValid() const;
    void FillFolderCombo();
};

extern TSaveGameForm* SaveGameForm;
