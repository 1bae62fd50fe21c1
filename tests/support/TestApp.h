#pragma once
// One QApplication for the whole test program, made on first use (offscreen under ctest) and
// destroyed when the tests are over, before the program's static objects go.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

namespace testapp_detail {
// The application keeps these two and reads them again for every arguments() call.
inline int Argc = 1;
inline char Name[] = "zorbin2-test";
inline char* Argv[8] = {Name, nullptr};
inline std::vector<std::string> Held;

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
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    testapp_detail::Instance() = new QApplication(testapp_detail::Argc, testapp_detail::Argv);
    QApplication::setApplicationName("Zorbin 2");
    return *testapp_detail::Instance();
}

// The test program's command line after its name, as bytes as a started program gets them.
inline void SetTestArguments(const std::vector<std::string>& args) {
    using namespace testapp_detail;
    Held = args;
    Argc = 1;
    for (std::string& a : Held)
        if (Argc < 7) Argv[Argc++] = a.data();
    Argv[Argc] = nullptr;
}
