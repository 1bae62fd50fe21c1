#pragma once
// The folders of a fuzz harness's own files, under /dev/shm (else the temporary folder). With
// -fork=N libFuzzer runs the inputs in child processes, and a child that it ends for a time-out,
// for running out of memory or for a crash ends without its static destructors. So each
// process's folder lies inside the folder of the run's first process, which removes it whole at
// its end; a run that was itself cut short (interrupted, killed) leaves its folder to the next
// run, which removes the folders of runs that are gone when it starts.
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TFuzzRunFolder {
public:
    // kind names the run's folder, "zorbin2-<kind>-fuzz-<pid of the run's first process>".
    explicit TFuzzRunFolder(const std::string& kind) : Prefix("zorbin2-" + kind + "-fuzz-"), Variable(EnvName(kind)) {
        if (const char* run = std::getenv(Variable.c_str())) {
            Run = run;  // a child of the run
            return;
        }
        const std::filesystem::path shm("/dev/shm");
        Base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        Run = (Base / (Prefix + std::to_string(::getpid()))).string();
        setenv(Variable.c_str(), Run.c_str(), 1);
        First = true;
        RemoveGoneRuns();
    }
    ~TFuzzRunFolder() {
        if (!First) return;
        std::error_code ignored;
        std::filesystem::remove_all(Run, ignored);
    }
    TFuzzRunFolder(const TFuzzRunFolder&) = delete;
    TFuzzRunFolder& operator=(const TFuzzRunFolder&) = delete;

    // The calling process's own folder, made empty, without a closing slash.
    std::string Own() {
        const std::string own = Run + "/" + std::to_string(::getpid());
        std::error_code ignored;
        std::filesystem::remove_all(own, ignored);
        std::filesystem::create_directories(own);
        return own;
    }

private:
    std::string Prefix, Variable, Run;
    std::filesystem::path Base;
    bool First = false;

    static std::string EnvName(std::string kind) {
        for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "ZORBIN2_" + kind + "_FUZZ_RUN";
    }
    void RemoveGoneRuns() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Base, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(Prefix, 0) != 0) continue;
            const std::string digits = name.substr(Prefix.size());
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const long pid = std::strtol(digits.c_str(), nullptr, 10);
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
};
