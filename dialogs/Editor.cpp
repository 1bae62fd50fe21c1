/*
 * Runs the level editor window: it holds a set of levels in Levels, and LevelInfo records which
 * level is current, its player starts, the file name and whether there are unsaved changes. A
 * mouse press or drag is turned into a cell by PixelToCell, checked against the placement rules by
 * PlaceTool and carried out by PutCell, which changes the grid and redraws onto Surface. Painting
 * only copies from Surface, so a change to the grid shows once the cells are redrawn. Surface is
 * built when the window is shown and dropped when it closes, and drawing without it does nothing.
 * Commands that replace the set ask about unsaved changes first, through QuerySave.
 */
#include "Editor.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "About.h"
#include "DIBSectionSE.h"
#include "DialogModule.h"
#include "ExceptionHandler.h"
#include "FileDrag.h"
#include "Globals.h"
#include "HelpViewer.h"
#include "Helpers.h"
#include "MazeDrawing.h"
#include "SaveLevelAs.h"
#include "Server.h"
#include "SettingsStore.h"
#include "SpriteImages.h"
#include "SurfaceImage.h"
#include "WallPieces.h"

TEditorForm* EditorForm = nullptr;

// PlaceTool indexes this table by cell kind, so the entries must stay in the order of the kinds'
// values. A new kind without an entry would silently become prAnywhere, the zero value.
const std::array<TPlacementRule, CellKindCount> PlacementRules = {
    prAnywhere,                                                        // Block
    prInterior,       prInterior, prInterior, prInterior, prInterior,  // Blank .. Teleporter
    prHorizontalWarp, prVerticalWarp,                                  // the warp tubes
    prInterior,       prInterior, prInterior, prInterior, prInterior,  // the ghosts
    prPlayerStart,    prPlayerStart,                                   // the player starts
};

namespace {

// DrawCellOn builds walls from four 12 x 12 quarters, so this size and the 12 written there belong
// together.
constexpr int32_t CellSize = 24;
constexpr int32_t PicWidth = LevelCols * CellSize;   // 552
constexpr int32_t PicHeight = LevelRows * CellSize;  // 408
constexpr int32_t LastCol = LevelCols - 1;
constexpr int32_t LastRow = LevelRows - 1;
constexpr int32_t EditorHelpContext = 930;
constexpr int32_t imgSpawnerDoor = 234;
constexpr int32_t imgTeleporter = 247;
constexpr int32_t imgFirstGhost = 192;

const std::string RegistryKey = "Software\\Zorbin 2";
const std::string EditorSchemeValue = "Editor Scheme";
const std::string OpenFilter = "Zorbin 2 Level Files (*.ZB2)|*.zb2;*.lnk|Zorbin Level Files (*.ZBL)|*.zbl;*.lnk";
const std::string SaveFilter = "Zorbin 2 Level Files (*.ZB2)|*.zb2;*.lnk";

bool IsBorder(int32_t col, int32_t row) { return col == 0 || col == LastCol || row == 0 || row == LastRow; }
// A corner lies on an edge column and an edge row at once; PlaceTool leaves corners unchanged
// whatever the tool.
bool IsCorner(int32_t col, int32_t row) { return (col == 0 || col == LastCol) && (row == 0 || row == LastRow); }
bool IsStart(uint8_t kind) { return kind == ckPlayer1Start || kind == ckPlayer2Start; }

// Each byte becomes one character, which suits plain ASCII labels. Text that may hold a file name
// goes through fromUtf8 instead, or its multi-byte characters would come apart.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.c_str(), static_cast<qsizetype>(s.size())); }

// The number boxes would take Ctrl+C as Copy: the window's menu keys go to its menu whichever
// box has the focus.
class TMenuKeysFirst : public QObject {
public:
    explicit TMenuKeysFirst(QWidget* window) : QObject(window), Window(window) {}
    // A box that accepts ShortcutOverride claims the key for itself. Returning true stops the
    // event before the box sees it, and as it is left unaccepted the key goes on to the menu's
    // shortcut. The actions are looked up at each key press, so items added after construction
    // count too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const QKeySequence pressed(static_cast<const QKeyEvent*>(event)->keyCombination());
            for (const QAction* item : Window->findChildren<QAction*>())
                if (item->isEnabled() && item->shortcut() == pressed) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* Window;
};

}  // namespace

std::string EditorCaption() { return ApplicationTitle() + " Level Editor"; }

// --- creation and the window's life --------------------------------------------------------

TEditorForm::TEditorForm(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // Single border with system menu and minimize box, not resizable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The window takes its size from its contents; FormCreate fixes that size through the central
    // widget.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    MainPic->OnPaint = [this](QPainter& canvas, const QRect& dirty) { MainPicOnPaint(canvas, dirty); };
    MainPic->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { MainPicMouseDown(b, x, y); };
    MainPic->OnMouseMove = [this](int x, int y) { MainPicMouseMove(x, y); };
    MainPic->OnMouseUp = [this](Qt::MouseButton, int, int) { MainPicMouseUp(); };
    // OnChanging belongs to the control's own steps, and setValue does not pass through stepBy.
    // Filling the boxes for a new or loaded set therefore does not mark it modified.
    LLevel->OnChanging = [this] { MarkModified(); };
    StartLives->OnChanging = [this] { MarkModified(); };
    auto* menuKeys = new TMenuKeysFirst(this);
    LLevel->installEventFilter(menuKeys);
    StartLives->installEventFilter(menuKeys);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex. Code that moves
    // the list itself must also set CurrentLevel and redraw where needed.
    connect(Lister, &QComboBox::activated, this, [this](int index) { Guarded([this, index] { LevelChange(index); }); });

    // The pressed tool must stand out although its picture fills the button.
    ToolPanel->setStyleSheet(
        "QToolButton { border: 1px solid palette(mid); background: palette(button); padding: 1px; }"
        "QToolButton:hover { border: 1px solid palette(highlight); }"
        "QToolButton:checked { border: 2px solid palette(highlight); background: palette(highlight); }");
    Tools = new QButtonGroup(this);
    Tools->setExclusive(true);
    for (QToolButton* button : ToolPanel->findChildren<QToolButton*>()) {
        // The Tag of a button is its cell kind. As the group's id it reaches ToolClick, then
        // PlaceTool, and MakeToolPictures uses it to draw the button.
        const int tag = button->property("Tag").toInt();
        Tools->addButton(button, tag);
    }
    connect(Tools, &QButtonGroup::idClicked, this, [this](int id) { Guarded([this, id] { ToolClick(id); }); });

    FileDrag = std::make_unique<TFileDrag>(this);
    FileDrag->OnDrop = [this](TFileDrag* sender) {
        // Of several files dropped together only the first is opened.
        if (!sender->NameWithPath().empty() && OpenFileByExtension) OpenFileByExtension(sender->NameWithPath().front());
    };
    SetUpMenu();
    // Must come last: it uses Tools and FileDrag, which are created above.
    FormCreate();
}

// Defined here because the unique_ptr members need TDIBSectionSE and TFileDrag as complete types,
// and the header only declares them.
TEditorForm::~TEditorForm() { FormDestroy(); }

void TEditorForm::SetUpMenu() {
    // Connects an item to a handler without parameters and runs it inside Guarded. Handlers that
    // take a value or stand outside this class are connected one by one below.
    const auto on = [this](QAction* item, auto handler) {
        connect(item, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    on(New1, &TEditorForm::New1Click);
    on(Open1, &TEditorForm::Open1Click);
    on(MSave, &TEditorForm::SaveClick);
    on(MSaveAs, &TEditorForm::SaveAsClick);
    on(SaveLevelAs1, &TEditorForm::SaveLevelAs1Click);
    on(MClear, &TEditorForm::MClearClick);
    connect(MReturn, &QAction::triggered, this, [this] {
        Guarded([this] {
            // The hook is tested at the click, so it may be set after the editor has been
            // constructed.
            if (ShowMainWindow) ShowMainWindow();
        });
    });
    // No Guarded is needed around this call, since closeEvent puts its own around the close query.
    connect(MClose, &QAction::triggered, this, [this] { close(); });
    connect(MCycle, &QAction::triggered, this, [this] { Guarded([this] { MCycleClick(-1); }); });
    connect(MHelpTopics, &QAction::triggered, this, [] { Guarded([] { HelpContents(); }); });
    connect(MHowToContactMe, &QAction::triggered, this, [] { Guarded([] { HelpJump("hpad200"); }); });
    connect(MLevelEditing, &QAction::triggered, this, [] { Guarded([] { HelpJump("hpad930"); }); });
    connect(About1, &QAction::triggered, this, [] {
        Guarded([] {
            if (AboutForm) AboutForm->exec();
        });
    });
    for (QAction* item : {New1, Open1, MSave, MSaveAs, MReturn, MClose, SaveLevelAs1, MClear, MCycle,
                          MDisplay->menuAction(), MLevelEditing, File1->menuAction(), Level1->menuAction()})
        SetHelpContext(item, EditorHelpContext);
    for (QAction* item : {MHelpTopics, About1}) SetHelpContext(item, 30);
    SetHelpContext(MHowToContactMe, 200);
    for (QMenu* menu : {File1, Level1, MDisplay, Help1}) EnableMenuHelp(menu);
    SetHelpContext(this, EditorHelpContext);
}

void TEditorForm::FormCreate() {
    FileDrag->SetEnableDrop(true);
    // Makes the first showing start a new set; FormShow tests for 2 or more.
    ShowCounter = 2;
    MClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // Small screens: keep the window on them.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // The two tests are independent: a 640 x 480 screen moves the window to (2, 2), while a
        // wide but low one changes only the top.
        if (r.height() <= 480) move(x(), 2);
        if (r.width() <= 640) move(2, y());
    }
    MainPic->setGeometry(0, 0, PicWidth, PicHeight);
    ToolPanel->setGeometry(PicWidth, 0, ToolPanel->width(), PicHeight);
    centralWidget()->setFixedSize(PicWidth + ToolPanel->width(), PicHeight);
    if (QAbstractButton* block = Tools->button(ckBlock)) block->setChecked(true);
    // setChecked does not emit idClicked, so the selected tool has to be set by hand to match the
    // pressed button.
    LevelInfo.SelectedTool = ckBlock;
    for (int32_t i = 1; i <= LevelCount; ++i) Lister->addItem(Latin1("Level " + IntToStr(i)));
    Lister->setCurrentIndex(0);
    Surface.reset();

    LevelInfo.DisplayTexture = 0;
    {
        TRegIniFile ini(RegistryKey);
        const int32_t scheme = ini.ReadInteger("", EditorSchemeValue, 0);
        // DisplayTexture indexes TextureItems and TextureNames, so a stored number outside
        // 0..TextureCount - 1 is ignored and texture 0 stays.
        if (scheme >= 0 && scheme < TextureCount) LevelInfo.DisplayTexture = scheme;
    }
    TextureGroup = new QActionGroup(this);
    TextureGroup->setExclusive(true);
    for (int32_t t = 0; t < TextureCount; ++t) {
        QAction* item = MDisplay->addAction(Latin1(TextureNames[static_cast<size_t>(t)]));
        item->setCheckable(true);
        item->setData(t);
        item->setChecked(t == LevelInfo.DisplayTexture);
        SetHelpContext(item, EditorHelpContext);
        TextureGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, t] { Guarded([this, t] { MCycleClick(t); }); });
        TextureItems[static_cast<size_t>(t)] = item;
    }
    UpdateCaption();
}

void TEditorForm::FormDestroy() {
    // This runs from the destructor, and an exception leaving a destructor would end the program
    // at once.
    try {
        WriteEditorScheme();
    } catch (const std::exception&) {
        // The program is ending; a store that cannot be written keeps its old value.
    }
}

void TEditorForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window. The surface and the set are still there, so nothing is rebuilt.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

// The first drawing happens here and not in the constructor, so the sprite images and the palette
// have to be ready by the first showing, not when the form is created.
void TEditorForm::FormShow() {
    Surface.reset();
    Surface = std::make_unique<TDIBSectionSE>(PicWidth, PicHeight, ColorDepth, SpritePalette.get(), 0, 0);
    const TSpriteImage& work = SpriteImages[imgMaze];
    Surface->CopyToBits(0, 0, PicWidth * PicHeight, work.Pixels.data(), work.Pixels.size());
    MakeToolPictures();
    // Closing counts twice, once in closeEvent and once in the hideEvent that follows: 0 + 1 + 1 =
    // 2, so the next showing starts a new set. Merely hiding the window gives 1, and the set being
    // edited is kept and drawn again.
    if (ShowCounter >= 2)
        New1Click();
    else
        RedrawLevel();
    ShowCounter = 0;
    MainPic->update();
}

void TEditorForm::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous()) ++ShowCounter;
}

void TEditorForm::closeEvent(QCloseEvent* event) {
    // Starts as false so that a query ended by an exception, such as a failed save, refuses the
    // close and keeps the changes.
    bool allowed = false;
    Guarded([this, &allowed] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    Surface.reset();
    ++ShowCounter;
    // The release of a button held during the close may not arrive here; without this, the next
    // showing could go on placing cells on mere movement.
    LevelInfo.Dragging = false;
    event->accept();
}

bool TEditorForm::FormCloseQuery() {
    if (LevelInfo.Modified && QuerySave() == mrCancel) return false;
    // After No the changes are given up. Clearing the flag keeps New1Click from asking about them
    // again at the next showing.
    LevelInfo.Modified = false;
    return true;
}

bool TEditorForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Guarded([this] { FormActivate(); });
    return QMainWindow::event(event);
}

void TEditorForm::FormActivate() {
    // Bringing the editor to the front pauses a running game; nothing in the editor clears the
    // flag again.
    if (Server && Server->Running) Server->Flags |= sfPaused;
}

void TEditorForm::WriteEditorScheme() {
    TRegIniFile ini(RegistryKey);
    ini.WriteInteger("", EditorSchemeValue, LevelInfo.DisplayTexture);
}

// --- the level model -----------------------------------------------------------------------

void TEditorForm::MakeDefaultLevel(TLevelGrid& grid) {
    // Besides filling the grid this sets PlayerStarts, which describe the current level, so the
    // grid passed in must be the current level or be copied into it.
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r) grid.Set(c, r, IsBorder(c, r) ? ckBlock : ckBall);
    // With 23 columns and 17 rows the middle cell is (11, 8); the two starts stand directly left
    // and right of it.
    grid.Set(10, 8, ckPlayer1Start);
    grid.Set(12, 8, ckPlayer2Start);
    LevelInfo.PlayerStarts[0] = {10, 8};
    LevelInfo.PlayerStarts[1] = {12, 8};
}

void TEditorForm::NewLevelSet(int32_t level) {
    // The level is a zero-based index, 0 to LevelCount - 1.
    CheckIndex(level, LevelCount);
    LevelInfo.CurrentLevel = level;
    LevelInfo.FileName.clear();
    LevelInfo.Modified = false;
    SetUpDown(LLevel, LevelCount);
    SetUpDown(StartLives, DefaultLives);
    TLevelGrid scratch;
    MakeDefaultLevel(scratch);
    // All levels get the same grid, so the starts recorded by MakeDefaultLevel are right whichever
    // level is current.
    Levels.Levels.fill(scratch);
    RedrawLevel();
    UpdateCaption();
}

void TEditorForm::FindPlayerStarts(TLevelGrid& grid) {
    // These defaults stand for a player whose start the scan does not find. If a player has
    // several, the last one found, going column by column, is recorded.
    std::array<TCellPoint, 2> starts = {TCellPoint{4, 8}, TCellPoint{6, 8}};
    std::array<bool, 2> found = {false, false};
    for (int32_t c = 0; c < LevelCols; ++c) {
        for (int32_t r = 0; r < LevelRows; ++r) {
            const uint8_t kind = grid.At(c, r);
            if (IsStart(kind)) {
                starts[kind - ckPlayer1Start] = {c, r};
                found[kind - ckPlayer1Start] = true;
            }
        }
    }
    // A missing start goes to its default cell, unless the other player's start stands there:
    // then to the other default cell, so that neither start is lost.
    for (size_t p = 0; p < 2; ++p) {
        // Example: player 2 is found at (4, 8) and player 1 is missing. Player 1's default is also
        // (4, 8), so it moves to (6, 8). With both missing, the defaults already differ.
        const size_t other = 1 - p;
        if (!found[p] && found[other] && starts[p] == starts[other]) starts[p] = p == 0 ? TCellPoint{6, 8} : TCellPoint{4, 8};
    }
    LevelInfo.PlayerStarts[0] = starts[0];
    LevelInfo.PlayerStarts[1] = starts[1];
    grid.Set(starts[0].Col, starts[0].Row, ckPlayer1Start);
    grid.Set(starts[1].Col, starts[1].Row, ckPlayer2Start);
}

// During a drag the box also reports positions outside itself, so the result is clamped to the
// grid: x = 551 gives column 22, x = 600 gives 25 and is cut to 22, and x = -30 gives 0.
TCellPoint TEditorForm::PixelToCell(int32_t x, int32_t y) {
    // Floor division: a pixel left of or above the box lies on the first cell after clamping.
    const int32_t col = x < 0 ? 0 : x / CellSize;
    const int32_t row = y < 0 ? 0 : y / CellSize;
    return {std::clamp(col, 0, LastCol), std::clamp(row, 0, LastRow)};
}

void TEditorForm::PlaceTool(int32_t col, int32_t row, int32_t kind) {
    // The range check also protects the index into PlacementRules below.
    if (kind < 0 || kind >= CellKindCount || IsCorner(col, row)) return;
    TLevelGrid& grid = CurrentGrid();
    const uint8_t held = grid.At(col, row);
    // A cell that already holds the kind is left alone, so dragging over it does not mark the set
    // modified. A start cannot be overwritten by a tool; it leaves its cell when the same player's
    // start is placed elsewhere.
    if (held == kind || IsStart(held)) return;
    const bool border = IsBorder(col, row);
    // PutCell sets this again. The step after the switch uses it to tell a placement that happened
    // from one the rules refused.
    CellPut = false;
    switch (PlacementRules[static_cast<size_t>(kind)]) {
        case prAnywhere:
            PutCell(col, row, kind);
            break;
        case prInterior:
            if (!border) PutCell(col, row, kind);
            break;
        case prHorizontalWarp:
            if (col != 0 && col != LastCol) return;
            PutCell(col, row, kind);
            // Both ends are put together: a tube on (0, 5) also appears on (22, 5).
            PutCell(col == 0 ? LastCol : 0, row, kind);
            // Returns instead of breaking: the closing step below would find the tube just put on
            // the opposite edge and turn it into a Block.
            return;
        case prVerticalWarp:
            if (row != 0 && row != LastRow) return;
            PutCell(col, row, kind);
            PutCell(col, row == 0 ? LastRow : 0, kind);
            return;
        case prPlayerStart:
            if (!border) {
                PutCell(col, row, kind);
                TCellPoint& start = LevelInfo.PlayerStarts[static_cast<size_t>(kind - ckPlayer1Start)];
                // start is a reference into PlayerStarts, so the old cell must be copied before it
                // is overwritten, or the new start itself would be turned into a Ball.
                const TCellPoint old = start;
                start = {col, row};
                PutCell(old.Col, old.Row, ckBall);
            }
            break;
    }
    // A Block on one end of a warp tube closes the other end too.
    if (CellPut && border) {
        if (col == 0 || col == LastCol) {
            const int32_t other = col == 0 ? LastCol : 0;
            // Example: a Block put on (0, 5) while (22, 5) holds a horizontal tube turns (22, 5)
            // into a Block. Any other kind at the far end stays.
            if (grid.At(other, row) == ckHorizontalWarpTube) PutCell(other, row, ckBlock);
        } else if (row == 0 || row == LastRow) {
            const int32_t other = row == 0 ? LastRow : 0;
            if (grid.At(col, other) == ckVerticalWarpTube) PutCell(col, other, ckBlock);
        }
    }
}

void TEditorForm::PutCell(int32_t col, int32_t row, int32_t kind) {
    TLevelGrid& grid = CurrentGrid();
    // The grid must change before anything is drawn, because WallPiece chooses a wall's pieces
    // from the grid around it.
    grid.Set(col, row, static_cast<uint8_t>(kind));
    DrawCell(col, row, kind);
    CellPut = true;
    // The wall pieces of the walls around follow the change.
    for (int32_t r = row - 1; r <= row + 1; ++r)
        for (int32_t c = col - 1; c <= col + 1; ++c)
            if (c >= 0 && c < LevelCols && r >= 0 && r < LevelRows && IsWallByte(grid.At(c, r)))
                DrawCell(c, r, grid.At(c, r));
    // Only the flag is set here; the caption gets its asterisk when MainPicMouseUp ends the drag.
    LevelInfo.Modified = true;
}

// --- drawing -------------------------------------------------------------------------------

void TEditorForm::DrawCellOn(TDIBSectionSE& surface, int32_t x, int32_t y, int32_t col, int32_t row, int32_t kind,
                             const TLevelGrid& grid) {
    // The number of the texture's first image; wall pieces, balls and floor are found by adding to
    // it.
    const int32_t texture = MazeTextureImage(LevelInfo.DisplayTexture);
    auto image = [](int32_t index) -> const TSpriteImage& { return SpriteImages.at(static_cast<size_t>(index)); };
    // A byte that is no kind is a wall to the game, and is shown as one.
    if (IsWallByte(static_cast<uint8_t>(kind))) {
        // A wall is put together from four quarters of 12 x 12 pixels. Each quarter picks its own
        // piece from the surrounding cells and takes the matching part of that piece's image.
        for (int32_t q = 0; q < 4; ++q) {
            const TQuadrantOffset off = QuadrantOffset(q);
            const TWallPiece piece = WallPiece(q, col, row, grid);
            surface.DrawSpritePart(x + off.X, y + off.Y, 12, 12, off.X, off.Y, image(texture + piece));
        }
        return;
    }
    switch (kind) {
        case ckBlank:
        case ckBall:
        case ckPowerBall:
            // These kinds have consecutive images, in the order of their values, within each
            // texture.
            surface.DrawSprite(x, y, image(texture + kind + 4));
            break;
        case ckGhostSpawner:
            surface.DrawSprite(x, y, image(imgSpawnerDoor));
            break;
        case ckTeleporter:
            surface.DrawSprite(x, y, image(imgTeleporter));
            break;
        case ckHorizontalWarpTube:
            // Off the edge columns a tube is an open cell to the game.
            surface.DrawSprite(x, y, image(col == 0 ? 255 : col == LastCol ? 253 : texture + FloorTile));
            break;
        case ckVerticalWarpTube:
            surface.DrawSprite(x, y, image(row == 0 ? 252 : row == LastRow ? 254 : texture + FloorTile));
            break;
        // Ghosts and starts stand on the maze's own floor: each texture has a floor of its own.
        case ckPlayer1Start:
        case ckPlayer2Start:
            surface.DrawSprite(x, y, image(texture + FloorTile));
            // The floor goes first and the keyed sprite over it. The second player's image lies 24
            // after the first's: 4 and 28.
            surface.DrawSpriteKeyed(x, y, image(4 + 24 * (kind - ckPlayer1Start)));
            break;
        default:  // the ghosts
            surface.DrawSprite(x, y, image(texture + FloorTile));
            // Ghost images lie 3 apart: ckBlueGhost gives 192, the next kind 195.
            surface.DrawSpriteKeyed(x, y, image(imgFirstGhost + 3 * (kind - ckBlueGhost)));
            break;
    }
}

void TEditorForm::DrawCell(int32_t col, int32_t row, int32_t kind) {
    // Without a surface the grid still holds the change, and the next FormShow draws it.
    if (!Surface) return;
    DrawCellOn(*Surface, col * CellSize, row * CellSize, col, row, kind, CurrentGrid());
    MainPic->update(col * CellSize, row * CellSize, CellSize, CellSize);
}

void TEditorForm::RedrawLevel() {
    if (!Surface) return;
    const TLevelGrid& grid = CurrentGrid();
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r) DrawCell(c, r, grid.At(c, r));
}

void TEditorForm::MainPicOnPaint(QPainter& canvas, const QRect& dirty) {
    if (!Surface) {
        canvas.fillRect(dirty, palette().color(QPalette::Button));
        return;
    }
    // Copies just the part that needs repainting out of Surface; the grid is not read here.
    canvas.drawImage(dirty.topLeft(), SurfaceImage(*Surface, dirty.x(), dirty.y(), dirty.width(), dirty.height()));
}

// Each tool shows its kind as the maze shows it, in the display texture.
void TEditorForm::MakeToolPictures() {
    TLevelGrid scratch;
    scratch.Cells.fill(ckBall);
    for (QAbstractButton* button : Tools->buttons()) {
        const int32_t kind = Tools->id(button);
        TDIBSectionSE picture(CellSize, CellSize, ColorDepth, SpritePalette.get(), 0, 0);
        // DrawCellOn shows a tube only on its own edge and draws floor elsewhere, so the tubes are
        // drawn on column 0 or row 0 and the other kinds at (1, 1).
        const int32_t col = kind == ckHorizontalWarpTube ? 0 : 1;
        const int32_t row = kind == ckVerticalWarpTube ? 0 : 1;
        scratch.Set(col, row, static_cast<uint8_t>(kind));
        DrawCellOn(picture, 0, 0, col, row, kind, scratch);
        // Puts the Ball back, so that one tool's cell does not affect the wall pieces of the next
        // picture.
        scratch.Set(col, row, ckBall);
        button->setIcon(QIcon(QPixmap::fromImage(SurfaceImage(picture))));
    }
}

std::string TEditorForm::Caption() const {
    std::string name = "Untitled";
    if (!LevelInfo.FileName.empty()) {
        // Cut by characters, not by the bytes of the name.
        const std::u32string chars = PathToQt(ExtractFileName(LevelInfo.FileName)).toStdU32String();
        // A name of 60 characters becomes its first 47 plus three dots, 50 in all; one of exactly
        // 50 is left whole.
        const QString cut = QString::fromStdU32String(chars.size() > 50 ? chars.substr(0, 47) + U"..." : chars);
        name = cut.toUtf8().toStdString();
    }
    return name + (LevelInfo.Modified ? "*" : "") + " - " + EditorCaption();
}

void TEditorForm::UpdateCaption() { setWindowTitle(QString::fromUtf8(Caption().c_str())); }

// --- files ---------------------------------------------------------------------------------

TMsgResult TEditorForm::QuerySave() {
    const std::string name =
        LevelInfo.FileName.empty() ? std::string("Untitled") : PathText(ExtractFileName(LevelInfo.FileName));
    const TMsgResult answer = ShowMessageBox("Save changes to " + name + "?", miQuestion, mbYesNoCancel, EditorCaption());
    // No and Cancel go straight back. Callers stop on mrCancel and take any other answer as leave
    // to go on.
    if (answer != mrYes) return answer;
    SaveClick();
    // Yes whose save did not take place (its Save As cancelled) keeps the changes: the caller
    // stops as after Cancel.
    return LevelInfo.Modified ? mrCancel : mrYes;
}

void TEditorForm::New1Click() {
    if (LevelInfo.Modified && QuerySave() == mrCancel) return;
    NewLevelSet(0);
    SetLevelBox(0);
    UpdateCaption();
}

void TEditorForm::Open1Click() {
    if (LevelInfo.Modified && QuerySave() == mrCancel) return;
    TFileDialog& dialog = Module->OpenDialog;
    // The dialog belongs to Module and may still hold values from an earlier use, so the fields
    // are set anew each time.
    dialog.Filter = OpenFilter;
    dialog.DefaultExt = "zb2";
    dialog.FileName.clear();
    dialog.InitialDir.clear();
    if (dialog.Execute(this)) LoadLevelFile(dialog.FileName);
    UpdateCaption();
}

void TEditorForm::OpenLevelFile(const std::string& fileName) {
    if (LevelInfo.Modified && QuerySave() == mrCancel) return;
    LoadLevelFile(fileName);
    UpdateCaption();
}

// Replaces the set without asking, so callers must settle unsaved changes first, as Open1Click and
// OpenLevelFile do.
void TEditorForm::LoadLevelFile(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    // The last dot counts only if no slash follows it: "/sets.zbl/one" has no extension here,
    // while "one.zbl" and "one.ZBL" both match.
    const bool zbl = dot != std::string::npos && fileName.find('/', dot) == std::string::npos &&
                     UpperAZ(fileName.substr(dot)) == ".ZBL";
    const std::vector<uint8_t> bytes = ReadFileStart(fileName, zbl ? ZblFileSize : LevelFileSize);
    if (zbl) {
        ImportZblLevels(bytes, Levels);
        // An imported set stays untitled, so Save asks for a new name instead of writing over the
        // imported file.
        LevelInfo.FileName.clear();
    } else {
        // The game's own check: a set the editor opens always plays, and one it refuses leaves
        // no mixture of two sets to be saved.
        TLevelFileContents contents;
        if (!ParseLevelFile(bytes, contents)) {
            ShowMessageBox(PathText(ExtractFileName(fileName)) + " is not a valid Zorbin 2 level file.", miError, mbOK,
                           EditorCaption());
            return;
        }
        Levels = contents.Set;
        // The file stores the last level from zero and the box shows it from one: 49 appears as
        // 50. LevelFileImage takes the one off again.
        SetUpDown(LLevel, contents.LastLevel + 1);
        SetUpDown(StartLives, std::min(contents.Lives, StartLives->maximum()));
        LevelInfo.FileName = fileName;
    }
    LevelInfo.Modified = false;
    // The order matters: CurrentGrid depends on CurrentLevel, and FindPlayerStarts may put missing
    // starts into the grid, which must happen before the redraw.
    LevelInfo.CurrentLevel = 0;
    FindPlayerStarts(CurrentGrid());
    SetLevelBox(0);
    RedrawLevel();
}

std::vector<uint8_t> TEditorForm::LevelFileImage() const {
    return LevelFileBytes(Levels, LLevel->value() - 1, StartLives->value());
}

void TEditorForm::SaveClick() {
    if (LevelInfo.FileName.empty()) {
        // SaveAsClick sets the chosen name and calls SaveClick again, which then takes the writing
        // path below.
        SaveAsClick();
        return;
    }
    WriteWholeFile(LevelInfo.FileName, LevelFileImage());
    // Reached only when the write did not throw, so after a failure the changes still count as
    // unsaved.
    LevelInfo.Modified = false;
    UpdateCaption();
}

void TEditorForm::SaveAsClick() {
    TFileDialog& dialog = Module->SaveDialog;
    dialog.Filter = SaveFilter;
    dialog.DefaultExt = "zb2";
    dialog.FileName = LevelInfo.FileName;
    dialog.InitialDir.clear();
    if (dialog.Execute(this)) {
        const std::string old = LevelInfo.FileName;
        LevelInfo.FileName = dialog.FileName;
        try {
            SaveClick();
        } catch (...) {
            // A failed write keeps the set's name as well as its changes.
            LevelInfo.FileName = old;
            UpdateCaption();
            // Passed on so that the callers stop too: a New or Open that began with a Yes to
            // saving does not go on to replace the set.
            throw;
        }
    }
    UpdateCaption();
}

// --- level commands ------------------------------------------------------------------------

void TEditorForm::SaveLevelAs1Click() {
    if (!SLAForm) return;
    const int32_t current = LevelInfo.CurrentLevel;
    SLAForm->LevelLabel->setText(Latin1("Save level " + IntToStr(current + 1) + " as:"));
    SLAForm->LevelList->setCurrentIndex(current);
    if (SLAForm->exec() != QDialog::Accepted) return;
    const int32_t target = SLAForm->LevelList->currentIndex();
    // An index of -1 means that nothing is selected; copying a level onto itself would change
    // nothing.
    if (target < 0 || target >= LevelCount || target == current) return;
    if (ShowMessageBox("Are you sure you want to overwrite level " + IntToStr(target + 1) + " with level " +
                           IntToStr(current + 1) + "?",
                       miQuestion, mbYesNo, EditorCaption()) != mrYes)
        return;
    Levels.Level(target) = Levels.Level(current);
    // The editor moves on to the copy. Both grids are now equal, so the picture and PlayerStarts
    // already fit the target and need no refresh.
    LevelInfo.CurrentLevel = target;
    LevelInfo.Modified = true;
    UpdateCaption();
    SetLevelBox(target);
}

void TEditorForm::MClearClick() {
    if (ShowMessageBox("Clear current level?", miQuestion, mbYesNo, EditorCaption()) != mrYes) return;
    // The current grid is passed, so the starts recorded by MakeDefaultLevel match the level on
    // screen.
    MakeDefaultLevel(CurrentGrid());
    LevelInfo.Modified = true;
    RedrawLevel();
    UpdateCaption();
}

void TEditorForm::MCycleClick(int32_t texture) {
    // A negative texture means the next one, wrapping round at the end: with ten textures, 9 is
    // followed by (9 + 1) % 10 = 0.
    const int32_t next = texture < 0 ? (LevelInfo.DisplayTexture + 1) % TextureCount : std::clamp(texture, 0, TextureCount - 1);
    TextureItems[static_cast<size_t>(LevelInfo.DisplayTexture)]->setChecked(false);
    LevelInfo.DisplayTexture = next;
    TextureItems[static_cast<size_t>(next)]->setChecked(true);
    WriteEditorScheme();
    // The tool pictures and the level are both drawn in DisplayTexture, so both are redone after
    // it has changed.
    MakeToolPictures();
    RedrawLevel();
}

void TEditorForm::ToolClick(int32_t tag) { LevelInfo.SelectedTool = tag; }

void TEditorForm::LevelChange(int32_t index) {
    if (index < 0 || index >= LevelCount) return;
    LevelInfo.CurrentLevel = index;
    // PlayerStarts hold the starts of one level only. Left over from the previous level, they
    // would make the next placed start turn the wrong cell into a Ball.
    FindPlayerStarts(CurrentGrid());
    RedrawLevel();
}

void TEditorForm::SetLevelBox(int32_t index) { Lister->setCurrentIndex(index); }

void TEditorForm::SetUpDown(TUpDown* control, int32_t value) { control->setValue(value); }

void TEditorForm::MarkModified() {
    // Unlike PutCell this updates the caption at once, because no mouse release follows to do it.
    LevelInfo.Modified = true;
    UpdateCaption();
}

// --- the mouse -----------------------------------------------------------------------------

void TEditorForm::MainPicMouseDown(Qt::MouseButton button, int32_t x, int32_t y) {
    int32_t tool;
    switch (button) {
        case Qt::LeftButton: tool = LevelInfo.SelectedTool; break;
        case Qt::RightButton: tool = ckBall; break;
        case Qt::MiddleButton: tool = ckBlank; break;
        // Other buttons neither place a cell nor begin a drag.
        default: return;
    }
    const TCellPoint cell = PixelToCell(x, y);
    // The drag keeps the tool of the button that began it, so a right-button drag goes on placing
    // Balls whatever tool is selected.
    LevelInfo.DragTool = tool;
    PlaceTool(cell.Col, cell.Row, tool);
    LevelInfo.Dragging = true;
}

void TEditorForm::MainPicMouseMove(int32_t x, int32_t y) {
    if (!LevelInfo.Dragging) return;
    const TCellPoint cell = PixelToCell(x, y);
    // Only the cell under the reported position is placed; cells skipped between two reports of a
    // fast drag are not filled in.
    PlaceTool(cell.Col, cell.Row, LevelInfo.DragTool);
}

void TEditorForm::MainPicMouseUp() {
    // The release of any button ends the drag, since the handler is not told which one it was.
    LevelInfo.Dragging = false;
    UpdateCaption();
}
