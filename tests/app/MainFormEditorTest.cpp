// The main window and the level editor: the editor's save prompt before the program closes, and
// F5 bringing the editor back.
#include <gtest/gtest.h>

#include <deque>

#include "Editor.h"
#include "MainForm.h"
#include "MainWindowFixture.h"

TEST_F(MainWindowTest, ClosingTheProgramAsksTheEditorFirst) {
    TMainForm form;
    TEditorForm editor;
    EditorForm = &editor;
    std::deque<TMsgResult> answers = {mrCancel, mrNo};
    SetMessageBoxRecorder([&](const TMessageBoxCall& c) {
        Boxes.push_back(c);
        const TMsgResult a = answers.empty() ? mrOK : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    });
    editor.NewLevelSet(0);
    editor.PlaceTool(5, 5, ckBlock);
    form.show();
    EXPECT_FALSE(form.close());  // Cancel keeps the program running
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Save changes to Untitled?");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.close());  // No
    EXPECT_FALSE(editor.LevelInfo.Modified);
    EditorForm = nullptr;
}

TEST_F(MainWindowTest, TheLevelEditorCommandBringsBackAMinimisedEditor) {
    TMainForm form;
    TEditorForm editor;
    EditorForm = &editor;
    form.show();
    editor.showMinimized();
    ASSERT_TRUE(editor.isMinimized());
    form.MLevelEditor->trigger();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.isMinimized());
    editor.hide();
    EditorForm = nullptr;
}
