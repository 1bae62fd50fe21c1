#pragma once
// One QApplication for the whole test program, made on first use (offscreen under ctest) and
// destroyed when the tests are over, before the program's static objects go.
#include <gtest/gtest.h>

#include <QApplication>

namespace testapp_detail {
inline QApplication*& Instance() {
    static QApplication* app = nullptr;
    return app;
}

class TAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete Instance();
        Instance() = nullptr;
    }
};

inline const bool Registered = (::testing::AddGlobalTestEnvironment(new TAppEnvironment), true);
}  // namespace testapp_detail

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "zorbin2-test";
    static char* argv[] = {name, nullptr};
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    testapp_detail::Instance() = new QApplication(argc, argv);
    QApplication::setApplicationName("Zorbin 2");
    return *testapp_detail::Instance();
}
