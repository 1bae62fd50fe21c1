#pragma once
// Points the settings store's two scopes at fresh temporary folders for as long as it lives,
// so a test neither reads nor changes the user's or the machine's settings. Make it before
// the first store object of the test.
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

class TIsolatedSettings {
public:
    TIsolatedSettings() : FOldUser(Get("XDG_CONFIG_HOME")), FOldMachine(Get("XDG_CONFIG_DIRS")) {
        Point(FUser.path(), FMachine.path());
    }
    ~TIsolatedSettings() {
        Restore("XDG_CONFIG_HOME", FOldUser);
        Restore("XDG_CONFIG_DIRS", FOldMachine);
    }
    TIsolatedSettings(const TIsolatedSettings&) = delete;
    TIsolatedSettings& operator=(const TIsolatedSettings&) = delete;

    bool IsValid() const { return FUser.isValid() && FMachine.isValid(); }
    QString UserFolder() const { return FUser.path(); }
    QString MachineFolder() const { return FMachine.path(); }

    // Switches both scopes to other folders (the originals are still removed at the end).
    static void Point(const QString& user, const QString& machine) {
        setenv("XDG_CONFIG_HOME", QFile::encodeName(user).constData(), 1);
        setenv("XDG_CONFIG_DIRS", QFile::encodeName(machine).constData(), 1);
    }

private:
    QTemporaryDir FUser, FMachine;
    std::optional<std::string> FOldUser, FOldMachine;

    static std::optional<std::string> Get(const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
};
