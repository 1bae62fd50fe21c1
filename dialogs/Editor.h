#pragma once
// The level editor: a window of its own beside the main window that holds one level set of 50
// levels, shows the current level cell by cell on a drawing surface of its own and changes it
// one cell at a time with the fifteen cell kinds as tools. It opens and saves level files,
// imports the older ".zbl" files, copies and clears levels and asks to save unsaved changes
// before they would be lost.
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelGrid.h"
#include "MessageBox.h"
#include "ui_Editor.h"

class QActionGroup;
class QButtonGroup;
class TDIBSectionSE;
class TFileDrag;
class TServer;

// How a tool may be put on a cell.
enum TPlacementRule {
    prAnywhere,        // any cell but the corners
    prInterior,        // cells off the border only
    prHorizontalWarp,  // column 0 or 22; the row's cell at the other edge gets the same kind
    prVerticalWarp,    // row 0 or 16; the column's cell at the other edge gets the same kind
    prPlayerStart,     // off the border; moves that player's start, the old cell becomes a Ball
};
extern const std::array<TPlacementRule, CellKindCount> PlacementRules;

struct TCellPoint {
    int32_t Col = 0;
    int32_t Row = 0;
    bool operator==(const TCellPoint&) const = default;
};

class TEditorForm : public QMainWindow, public Ui::TEditorForm {
    Q_OBJECT
public:
    // FormCreate runs here.
    explicit TEditorForm(QWidget* parent = nullptr);
    // FormDestroy runs here.
    ~TEditorForm() override;

    struct TLevelInfo {
        int32_t CurrentLevel = 0;  // 0..49
        std::string FileName;      // full path; empty while untitled
        bool Modified = false;
        int32_t DisplayTexture = 0;  // 0..9
        std::array<TCellPoint, 8> PlayerStarts{};  // 0 and 1: the starts of the current level
        int32_t SelectedTool = ckBlock;
        int32_t DragTool = ckBlock;
        bool Dragging = false;
    };

    TLevelSet Levels;
    TLevelInfo LevelInfo;
    std::unique_ptr<TDIBSectionSE> Surface;  // 552 x 408, origin (0, 0); only while shown
    int32_t ShowCounter = 2;  // a showing starts a new set when it is 2 or more

    // What the editor needs of the program around it, set by the main window: the running
    // game to pause, the main window to show, the opening of a dropped file.
    TServer* Server = nullptr;
    std::function<void()> ShowMainWindow;
    std::function<void(const std::string& name)> OpenFileByExtension;

    // The level model.
    TLevelGrid& CurrentGrid() { return Levels.Level(LevelInfo.CurrentLevel); }
    void MakeDefaultLevel(TLevelGrid& grid);
    void NewLevelSet(int32_t level);
    void FindPlayerStarts(TLevelGrid& grid);
    static TCellPoint PixelToCell(int32_t x, int32_t y);
    void PlaceTool(int32_t col, int32_t row, int32_t kind);

    // Drawing.
    void DrawCell(int32_t col, int32_t row, int32_t kind);
    void RedrawLevel();
    void UpdateCaption();

    // Files.
    TMsgResult QuerySave();
    void LoadLevelFile(const std::string& fileName);
    void OpenLevelFile(const std::string& fileName);
    // The level file of the set as Save writes it.
    std::vector<uint8_t> LevelFileImage() const;
    // The window's close query: false refuses the close.
    bool FormCloseQuery();

    // Commands.
    void New1Click();
    void Open1Click();
    void SaveClick();
    void SaveAsClick();
    void SaveLevelAs1Click();
    void MClearClick();
    // From Cycle Display Texture (texture < 0) or from the item of a texture.
    void MCycleClick(int32_t texture);
    void ToolClick(int32_t tag);
    void LevelChange(int32_t index);
    void MainPicMouseDown(Qt::MouseButton button, int32_t x, int32_t y);
    void MainPicMouseMove(int32_t x, int32_t y);
    void MainPicMouseUp();

    std::string Caption() const;
    // The texture items of the Display Texture submenu, in texture order.
    std::array<QAction*, 10> TextureItems{};
    std::unique_ptr<TFileDrag> FileDrag;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void SetUpMenu();
    void MainPicOnPaint(QPainter& canvas, const QRect& dirty);
    void PutCell(int32_t col, int32_t row, int32_t kind);
    void DrawCellOn(TDIBSectionSE& surface, int32_t x, int32_t y, int32_t col, int32_t row, int32_t kind,
                    const TLevelGrid& grid);
    void MakeToolPictures();
    void SetLevelBox(int32_t index);
    void SetUpDown(TUpDown* control, int32_t value);
    void MarkModified();
    void WriteEditorScheme();

    QButtonGroup* Tools = nullptr;
    QActionGroup* TextureGroup = nullptr;
    bool CellPut = false;       // the placement in progress has put a cell
};

extern TEditorForm* EditorForm;

// The editor's message boxes: the application's title and " Level Editor".
std::string EditorCaption();
