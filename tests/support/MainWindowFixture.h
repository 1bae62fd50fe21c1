#pragma once
// What the main window needs around it in a test: a program folder of its own holding the
// data package (a link to the built one), isolated settings, recorded message boxes, and a
// program end that throws instead of exiting.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Globals.h"
#include "Halt.h"
#include "IsolatedSettings.h"
#include "MessageBox.h"
#include "TestApp.h"

struct THalted {
    int32_t Code;
};

#include "MainForm.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QFile::link(QString(ZORBIN2_BUILD_DIR) + "/Zorbin2.data", Folder.filePath("Zorbin2.data")));
        MainProgramFile = Folder.filePath("zorbin2").toStdString();
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(c);
            return mrOK;
        });
        SetHaltHook([](int32_t code) { throw THalted{code}; });
    }
    void TearDown() override {
        SetMessageBoxRecorder(nullptr);
        SetHaltHook(nullptr);
        MainProgramFile.clear();
    }
    // The program's folder, with its own screenshots.
    std::string Dir() const { return Folder.path().toStdString() + "/"; }

    QTemporaryDir Folder;
    TIsolatedSettings Settings;
    std::vector<TMessageBoxCall> Boxes;
};
