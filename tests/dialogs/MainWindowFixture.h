#pragma once
// What the main window needs around it in a test: the data package in the test program's
// folder (a link to the built one), isolated settings, recorded message boxes, and a program
// end that throws instead of exiting.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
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

inline void LinkDataPackage() {
    const QString here = QFileInfo(QString::fromLatin1(ProgramFileName().c_str())).absolutePath();
    const QString link = here + "/Zorbin2.data";
    if (!QFileInfo::exists(link)) QFile::link(QString(ZORBIN2_BUILD_DIR) + "/Zorbin2.data", link);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        LinkDataPackage();
        SetMessageBoxRecorder([this](const TMessageBoxCall& c) {
            Boxes.push_back(c);
            return mrOK;
        });
        SetHaltHook([](int32_t code) { throw THalted{code}; });
    }
    void TearDown() override {
        SetMessageBoxRecorder(nullptr);
        SetHaltHook(nullptr);
    }
    TIsolatedSettings Settings;
    std::vector<TMessageBoxCall> Boxes;
};
