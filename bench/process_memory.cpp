// SPDX-License-Identifier: MIT
#include "bench/process_memory.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Reads the kernel's count in kB; gives 0 when the status cannot be read or lacks the line.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

}  // namespace

ProcessMemory ProcessMemory::Now() {
    const struct mallinfo2 heap = mallinfo2();
    // Arena blocks and separately mapped blocks are counted apart, so their sum is what is held.
    return {ResidentKb(), static_cast<long>(heap.uordblks),
            static_cast<long>(heap.arena + heap.hblkhd)};
}
