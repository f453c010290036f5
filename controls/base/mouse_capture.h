// SPDX-License-Identifier: MIT
#pragma once
// The control that holds the mouse between a press and its release. The error
// handling cancels it, so a held button stops repeating at once.
#include <functional>

namespace MouseCapture {
void Set(const void* owner, std::function<void()> cancel);
void Release(const void* owner);
void Cancel();
}  // namespace MouseCapture
