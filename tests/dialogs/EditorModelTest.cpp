// The level model: the default level, the new set, the player starts, pixels to cells and the
// placement rules of the tools.
#include <QTimer>

#include "EditorFixture.h"
#include "Globals.h"

namespace {

// One cell edit: a position and the kind to put there. The tables below use lists of these both to
// prepare a grid and to describe the expected result, and a single one as the tool and its target.
struct TCell {
    int32_t Col, Row;
    uint8_t Kind;
};

// Builds the expected level by hand, so that the editor's own default is compared with something
// independent. Columns 0 and 22 and rows 0 and 16 become blocks, the rest balls. The two starts
// are written after the loops because they replace balls.
TLevelGrid DefaultLevel() {
    TLevelGrid g;
    for (int32_t c = 0; c < LevelCols; ++c)
        for (int32_t r = 0; r < LevelRows; ++r)
            g.Set(c, r, c == 0 || c == 22 || r == 0 || r == 16 ? ckBlock : ckBall);
    g.Set(10, 8, ckPlayer1Start);
    g.Set(12, 8, ckPlayer2Start);
    return g;
}

// The grid comes in by value, so the caller's copy stays as it was. Edits are applied in list
// order: if two name the same cell, the later one wins.
TLevelGrid With(TLevelGrid g, const std::vector<TCell>& cells) {
    for (const TCell& c : cells) g.Set(c.Col, c.Row, c.Kind);
    return g;
}

}  // namespace

TEST_F(EditorTest, PixelsMapToCellsClampedOntoTheBoard) {
    // A cell is 24 pixels wide and high, so x = 23 is still column 0 and x = 24 is column 1. Pixel
    // 551 falls in column 22, the last one; 700 would give 29 and is held at 22. Likewise y = 408
    // would give row 17 and is held at 16, and negative pixels give 0.
    const struct {
        int32_t X, Y, Col, Row;
    } cases[] = {{23, 0, 0, 0}, {24, 0, 1, 0}, {551, 0, 22, 0}, {700, 0, 22, 0}, {-30, -1, 0, 0}, {0, 407, 0, 16},
                 {0, 408, 0, 16}, {0, 5000, 0, 16}};
    for (const auto& c : cases) {
        const TCellPoint p = TEditorForm::PixelToCell(c.X, c.Y);
        EXPECT_EQ(p, (TCellPoint{c.Col, c.Row})) << c.X << "," << c.Y;
    }
}

TEST_F(EditorTest, ANewSetIsFiftyDefaultLevelsUntitledAndUnchanged) {
    // SetUp has already made a new set, so the values are disturbed first. Otherwise the checks
    // below would pass even if the second NewLevelSet reset nothing.
    Editor->LLevel->setValue(3);
    Editor->StartLives->setValue(5);
    Editor->LevelInfo.FileName = "/x/y.zb2";
    Editor->NewLevelSet(0);
    for (const TLevelGrid& level : Editor->Levels.Levels) EXPECT_EQ(level, DefaultLevel());
    EXPECT_EQ(Editor->LLevel->value(), 50);
    EXPECT_EQ(Editor->StartLives->value(), DefaultLives);
    EXPECT_TRUE(Editor->LevelInfo.FileName.empty());
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    EXPECT_EQ(Editor->LevelInfo.PlayerStarts[0], (TCellPoint{10, 8}));
    EXPECT_EQ(Editor->LevelInfo.PlayerStarts[1], (TCellPoint{12, 8}));
    EXPECT_EQ(Editor->windowTitle().toStdString(), "Untitled - Zorbin 2 Level Editor");
}

TEST_F(EditorTest, PlacementRules) {
    // A tube is a pair of cells on opposite edges: a horizontal one shares a row, with ends in
    // columns 0 and 22, and a vertical one shares a column, with ends in rows 0 and 16.
    const std::vector<TCell> hWarp5 = {{0, 5, ckHorizontalWarpTube}, {22, 5, ckHorizontalWarpTube}};
    const std::vector<TCell> vWarp7 = {{7, 0, ckVerticalWarpTube}, {7, 16, ckVerticalWarpTube}};
    // Before is written into the fresh default level, Tool is the one placement under test, and
    // Changed lists the cells that must differ afterwards. Start1 is where player 1 must be
    // recorded; the row that moves this start overrides its default.
    const struct {
        const char* Name;
        std::vector<TCell> Before;
        TCell Tool;
        std::vector<TCell> Changed;  // empty: nothing changes and nothing is marked
        TCellPoint Start1 = {10, 8};
    } cases[] = {
        {"block closes both ends of a horizontal tube", hWarp5, {0, 5, ckBlock}, {{0, 5, ckBlock}, {22, 5, ckBlock}}},
        {"block closes both ends of a vertical tube", vWarp7, {7, 16, ckBlock}, {{7, 0, ckBlock}, {7, 16, ckBlock}}},
        {"interior tool refused on the border", hWarp5, {0, 5, ckBall}, {}},
        {"interior tool inside", {}, {5, 5, ckTeleporter}, {{5, 5, ckTeleporter}}},
        {"ghost inside", {}, {3, 2, ckRedGhost}, {{3, 2, ckRedGhost}}},
        {"block inside", {}, {5, 5, ckBlock}, {{5, 5, ckBlock}}},
        {"horizontal tube pairs across", {{0, 7, ckBall}}, {22, 7, ckHorizontalWarpTube},
         {{22, 7, ckHorizontalWarpTube}, {0, 7, ckHorizontalWarpTube}}},
        {"horizontal tube off the edge columns", {}, {5, 0, ckHorizontalWarpTube}, {}},
        {"horizontal tube on a corner", {}, {0, 0, ckHorizontalWarpTube}, {}},
        {"vertical tube pairs across", {}, {7, 16, ckVerticalWarpTube},
         {{7, 16, ckVerticalWarpTube}, {7, 0, ckVerticalWarpTube}}},
        {"vertical tube off the edge rows", {}, {0, 5, ckVerticalWarpTube}, {}},
        {"start moves, old cell a ball", {}, {3, 3, ckPlayer1Start}, {{3, 3, ckPlayer1Start}, {10, 8, ckBall}}, {3, 3}},
        {"start onto the other start", {}, {10, 8, ckPlayer2Start}, {}},
        {"any tool on a start cell", {}, {12, 8, ckBlock}, {}},
        {"start on the border", {}, {0, 3, ckPlayer1Start}, {}},
        {"the kind already there", {}, {4, 4, ckBall}, {}},
        {"block on a corner", {{0, 0, ckBall}}, {0, 0, ckBlock}, {}},
        {"no kind", {}, {4, 4, 15}, {}},
    };
    for (const auto& c : cases) {
        // A fresh set for each row also clears the modified mark and puts both recorded starts
        // back, so no row depends on the one before.
        Editor->NewLevelSet(0);
        // This is a reference into the editor's current level. Assigning to it prepares the board
        // directly, without the placement rules and without marking the set as modified.
        TLevelGrid& grid = Editor->CurrentGrid();
        grid = With(grid, c.Before);
        // The copy is taken after the preparation, so the expected grid is this one plus Changed.
        // The whole board is compared, which also catches a stray change elsewhere. Moving player
        // 1 to (3, 3), for example, must give exactly two differences: the start there and a ball
        // at (10, 8).
        const TLevelGrid before = grid;
        Editor->PlaceTool(c.Tool.Col, c.Tool.Row, c.Tool.Kind);
        EXPECT_EQ(grid, With(before, c.Changed)) << c.Name;
        EXPECT_EQ(Editor->LevelInfo.Modified, !c.Changed.empty()) << c.Name;
        EXPECT_EQ(Editor->LevelInfo.PlayerStarts[0], c.Start1) << c.Name;
        EXPECT_EQ(Editor->LevelInfo.PlayerStarts[1], (TCellPoint{12, 8})) << c.Name;
    }
}

TEST_F(EditorTest, PlayerStartsAreFoundAndMissingOnesAdded) {
    // After lists the starts expected on a board of balls, not the changes made to it. With player
    // 2 alone at (4, 8), player 1 cannot use that default cell and goes to (6, 8), so After holds
    // both. When a start occurs twice, the later cell is recorded but the earlier one stays on the
    // grid.
    const struct {
        const char* Name;
        std::vector<TCell> Starts;
        TCellPoint P1, P2;
        std::vector<TCell> After;
    } cases[] = {
        {"both present, last one wins", {{2, 2, ckPlayer1Start}, {5, 5, ckPlayer1Start}, {7, 7, ckPlayer2Start}},
         {5, 5}, {7, 7}, {{2, 2, ckPlayer1Start}, {5, 5, ckPlayer1Start}, {7, 7, ckPlayer2Start}}},
        {"none: both at their default cells", {}, {4, 8}, {6, 8}, {{4, 8, ckPlayer1Start}, {6, 8, ckPlayer2Start}}},
        {"player 2 missing", {{9, 9, ckPlayer1Start}}, {9, 9}, {6, 8}, {{9, 9, ckPlayer1Start}, {6, 8, ckPlayer2Start}}},
        // A missing start does not take the other player's start cell.
        {"player 1 on player 2's default cell", {{6, 8, ckPlayer1Start}}, {6, 8}, {4, 8},
         {{6, 8, ckPlayer1Start}, {4, 8, ckPlayer2Start}}},
        {"player 2 on player 1's default cell", {{4, 8, ckPlayer2Start}}, {6, 8}, {4, 8},
         {{6, 8, ckPlayer1Start}, {4, 8, ckPlayer2Start}}},
    };
    for (const auto& c : cases) {
        TLevelGrid grid;
        grid.Cells.fill(ckBall);
        grid = With(grid, c.Starts);
        // Cleared so that a mark seen afterwards could come only from FindPlayerStarts. Adding a
        // missing start to the grid must not count as an edit by the user.
        Editor->LevelInfo.Modified = false;
        Editor->FindPlayerStarts(grid);
        TLevelGrid expected;
        expected.Cells.fill(ckBall);
        EXPECT_EQ(grid, With(expected, c.After)) << c.Name;
        EXPECT_EQ(Editor->LevelInfo.PlayerStarts[0], c.P1) << c.Name;
        EXPECT_EQ(Editor->LevelInfo.PlayerStarts[1], c.P2) << c.Name;
        EXPECT_FALSE(Editor->LevelInfo.Modified) << c.Name;
    }
}

TEST_F(EditorTest, ADragKeepsPlacingOnTheNearestEdgeCellsUntilTheButtonComesUp) {
    Editor->ToolClick(ckHorizontalWarpTube);
    // Pixel 123 lies in cell (5, 5), where a horizontal tube is refused. The press still begins
    // the drag, which is why the following move can place something.
    Editor->MainPicMouseDown(Qt::LeftButton, 5 * 24 + 3, 5 * 24 + 3);  // inside: refused
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    Editor->MainPicMouseMove(-30, 5 * 24 + 3);  // left of the box: column 0
    EXPECT_EQ(Editor->CurrentGrid().At(0, 5), ckHorizontalWarpTube);
    EXPECT_EQ(Editor->CurrentGrid().At(22, 5), ckHorizontalWarpTube);
    EXPECT_EQ(Editor->windowTitle().toStdString(), "Untitled - Zorbin 2 Level Editor");  // shown on release
    Editor->MainPicMouseUp();
    EXPECT_EQ(Editor->windowTitle().toStdString(), "Untitled* - Zorbin 2 Level Editor");
    // With the button up, a move over row 6 must leave the border block alone, even though the
    // tube tool is still chosen.
    Editor->MainPicMouseMove(-30, 6 * 24);
    EXPECT_EQ(Editor->CurrentGrid().At(0, 6), ckBlock);
    // The right button puts Balls, the middle one Blanks.
    Editor->MainPicMouseDown(Qt::RightButton, 3 * 24, 3 * 24);
    Editor->MainPicMouseMove(3 * 24, 4 * 24);
    Editor->MainPicMouseUp();
    EXPECT_EQ(Editor->CurrentGrid().At(3, 4), ckBall);
    Editor->MainPicMouseDown(Qt::MiddleButton, 3 * 24, 3 * 24);
    Editor->MainPicMouseUp();
    EXPECT_EQ(Editor->CurrentGrid().At(3, 3), ckBlank);
}

TEST_F(EditorTest, ClearAndLevelCopyAskFirst) {
    // A block at (5, 5) makes the level differ from the default, so that clearing it is visible.
    // The mark is then taken back, so that the later check shows that the clear itself sets it.
    Editor->PlaceTool(5, 5, ckBlock);
    Editor->LevelInfo.Modified = false;
    // The recorder takes one answer from the queue for each box and falls back to mrOK when the
    // queue is empty, so an answer is queued before each expected question.
    Answers = {mrNo};
    Editor->MClearClick();
    EXPECT_EQ(Editor->CurrentGrid().At(5, 5), ckBlock);
    Answers = {mrYes};
    Editor->MClearClick();
    EXPECT_EQ(Boxes.back().Text, "Clear current level?");
    EXPECT_EQ(Boxes.back().Caption, "Zorbin 2 Level Editor");
    EXPECT_EQ(Editor->CurrentGrid(), DefaultLevel());
    EXPECT_TRUE(Editor->LevelInfo.Modified);

    // Copy level 1 onto level 7.
    Editor->PlaceTool(3, 3, ckTeleporter);
    Editor->LevelInfo.Modified = false;
    // Must be called before the menu handler: the zero timer waits in the event queue and answers
    // the dialog once its event loop runs. The index counts from zero, so 6 means level 7, and it
    // is captured by value because pick has returned by then.
    auto pick = [this](int level) {
        QTimer::singleShot(0, SLA.get(), [this, level] {
            SLA->LevelList->setCurrentIndex(level);
            SLA->accept();
        });
    };
    Boxes.clear();
    pick(0);  // onto itself: no question, no change
    Editor->SaveLevelAs1Click();
    EXPECT_EQ(SLA->LevelLabel->text().toStdString(), "Save level 1 as:");
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    pick(6);
    Answers = {mrNo};
    Editor->SaveLevelAs1Click();
    // After No, the target is still a default level and the editor stays on level 1. After Yes
    // below, the copy is made and the editor moves to the target, in both CurrentLevel and the
    // list.
    EXPECT_EQ(Editor->Levels.Level(6), DefaultLevel());
    EXPECT_EQ(Editor->LevelInfo.CurrentLevel, 0);
    pick(6);
    Answers = {mrYes};
    Editor->SaveLevelAs1Click();
    EXPECT_EQ(Boxes.back().Text, "Are you sure you want to overwrite level 7 with level 1?");
    EXPECT_EQ(Editor->Levels.Level(6), Editor->Levels.Level(0));
    EXPECT_EQ(Editor->Levels.Level(6).At(3, 3), ckTeleporter);
    EXPECT_EQ(Editor->LevelInfo.CurrentLevel, 6);
    EXPECT_EQ(Editor->Lister->currentIndex(), 6);
    EXPECT_TRUE(Editor->LevelInfo.Modified);
}

TEST_F(EditorTest, AStepOfAnUpDownMarksTheSetAValueSetByTheProgramDoesNot) {
    Editor->LLevel->setValue(10);
    EXPECT_FALSE(Editor->LevelInfo.Modified);
    Editor->LLevel->stepBy(1);
    EXPECT_EQ(Editor->LLevel->value(), 11);
    EXPECT_TRUE(Editor->LevelInfo.Modified);
    EXPECT_EQ(Editor->windowTitle().toStdString(), "Untitled* - Zorbin 2 Level Editor");
}
