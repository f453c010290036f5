// SPDX-License-Identifier: MIT
#pragma once
// TObject, the event types and the one guarded way every control raises an event.
#include <cstdint>
#include <exception>
#include <functional>

#include "runtime/types.h"

class TObject {
public:
    virtual ~TObject() = default;
};

// The modifier keys held with a key or mouse event.
enum TShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8 };
struct TShiftState {
    std::uint8_t flags = 0;
    bool Contains(TShiftFlag flag) const { return (flags & flag) != 0; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// Where an exception that escaped a handler is reported; the application
// installs its own. Without one, the exception is dropped: the input that
// raised the event still ends there.
using TExceptionHandler = std::function<void(std::exception_ptr)>;
void SetExceptionHandler(TExceptionHandler handler);
// Reports the exception in flight through the installed handler.
void HandleCurrentException();

// Runs a handler inside the guard. Returns false when the handler threw: the
// exception has then been reported and the caller must skip the rest of its
// processing of the input that raised the event.
template <class Handler, class... Args>
bool RaiseEvent(const Handler& handler, Args&&... args) {
    if (!handler) {
        return true;
    }
    try {
        handler(std::forward<Args>(args)...);
        return true;
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}
