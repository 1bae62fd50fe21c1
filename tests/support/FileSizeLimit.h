#pragma once
// A write that fails part-way, as on a full disk, without root: while a TFileSizeLimit lives,
// no file of this process may grow past the limit. A write that would is cut short at the limit,
// and the next one fails with EFBIG (the signal that would end the process is ignored meanwhile).
// Keep the scope to the one write under test: test output to a file would be cut short too.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

// Limits below and above the write buffer of Qt's files (16 KB), so that a failure is met both
// where the whole content waits in the buffer and where it goes straight to the kernel.
constexpr rlim_t SmallFileLimit = 100;
constexpr rlim_t LargeFileLimit = 17000;

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &FOld), 0);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = std::min(bytes, FOld.rlim_max);
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = SIG_DFL;
};
