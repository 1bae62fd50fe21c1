#pragma once
// What a level-editor test needs: isolated settings, message boxes answered from a script,
// file dialogs answered by the test, a folder for files, and the Save Level As dialog.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DialogModule.h"
#include "Editor.h"
#include "IsolatedSettings.h"
#include "MessageBox.h"
#include "SaveLevelAs.h"
#include "TestApp.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(Folder.isValid());
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(c);
            if (Answers.empty()) return mrOK;
            const TMsgResult a = Answers.front();
            Answers.pop_front();
            return a;
        });
        SetFileDialogRecorder([this](TFileDialog& d) {
            Dialogs.push_back(d.Kind);
            if (DialogAnswer.empty()) return false;
            d.FileName = DialogAnswer;
            return true;
        });
        SLA = std::make_unique<TSLAForm>();
        SLAForm = SLA.get();
        Editor = std::make_unique<TEditorForm>();
        Editor->NewLevelSet(0);
    }
    void TearDown() override {
        Editor.reset();
        SLAForm = nullptr;
        SLA.reset();
        SetMessageBoxRecorder(nullptr);
        SetFileDialogRecorder(nullptr);
    }
    std::string Path(const std::string& name) const { return Folder.path().toStdString() + "/" + name; }

    TIsolatedSettings Settings;
    QTemporaryDir Folder;
    std::vector<TMessageBoxCall> Boxes;
    std::deque<TMsgResult> Answers;
    std::vector<TFileDialogKind> Dialogs;
    std::string DialogAnswer;  // empty: the dialog is cancelled
    std::unique_ptr<TSLAForm> SLA;
    std::unique_ptr<TEditorForm> Editor;
};
