#pragma once
// Makes the mode bits of files stop this thread even when the tests run as root: for as long as
// it lives, the thread's effective capabilities lack the override of file permissions. Without
// those capabilities (an ordinary user) it changes nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class TModeBitsApply {
public:
    TModeBitsApply() {
        if (syscall(SYS_capget, &Header, Saved) != 0) return;
        __user_cap_data_struct reduced[2] = {Saved[0], Saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        Changed = syscall(SYS_capset, &Header, reduced) == 0;
    }
    ~TModeBitsApply() {
        if (Changed) syscall(SYS_capset, &Header, Saved);
    }
    TModeBitsApply(const TModeBitsApply&) = delete;
    TModeBitsApply& operator=(const TModeBitsApply&) = delete;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2]{};
    bool Changed = false;
};
