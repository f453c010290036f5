// SPDX-License-Identifier: MIT
#pragma once
// Auto-repeat of a held button: the first tick 400 ms after the press, then one
// every 100 ms. Tests switch the timers to a manual clock and step it exactly.
#include <functional>
#include <memory>

class QObject;

class RepeatTimer {
public:
    static constexpr int kFirstDelayMs = 400;
    static constexpr int kIntervalMs = 100;

    // The timer lives with its owner's object when one is given, so that it can
    // be found among the object's children.
    explicit RepeatTimer(std::function<void()> onTick, QObject* owner = nullptr);
    ~RepeatTimer();
    RepeatTimer(const RepeatTimer&) = delete;
    RepeatTimer& operator=(const RepeatTimer&) = delete;

    void Start();
    void Stop();
    bool Active() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

namespace TimerSource {
// While manual, timers fire only through Advance.
void SetManual(bool manual);
// Moves the manual clock forward, firing every tick that falls due on the way.
void Advance(int milliseconds);
}  // namespace TimerSource
