// SPDX-License-Identifier: MIT
#pragma once
// What the benchmarks read of their own memory: the resident set the kernel
// counts and the heap the allocator hands out and holds.

struct ProcessMemory {
    long residentKb = 0;
    // Bytes in blocks handed out.
    long heapInUse = 0;
    // Bytes the allocator holds from the system, free blocks included.
    long heapHeld = 0;

    static ProcessMemory Now();
};
