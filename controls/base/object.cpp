// SPDX-License-Identifier: MIT
#include "controls/base/object.h"

#include <utility>

namespace {

// Keeps the one exception handler, created on first use so that it exists even when called during
// static initialisation.
TExceptionHandler& InstalledHandler() {
    static TExceptionHandler handler;
    return handler;
}

}  // namespace

void SetExceptionHandler(TExceptionHandler handler) {
    InstalledHandler() = std::move(handler);
}

void HandleCurrentException() {
    if (InstalledHandler()) {
        InstalledHandler()(std::current_exception());
    }
}
