// SPDX-License-Identifier: MIT
#include "controls/base/repeat_timer.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

// Calls a callback repeatedly, driven by a QTimer or by a clock stepped by hand. Start sets the
// due time on the manual clock and, unless manual mode is on, starts the QTimer too. Both routes
// end in Tick, which drops the call once the timer is stopped. Advance finds its timers through
// g_timers.
struct RepeatTimer::State {
    std::function<void()> onTick;
    QPointer<QTimer> timer;
    bool active = false;
    long long dueAt = 0;  // on the manual clock
};

namespace {

bool g_manual = false;
long long g_now = 0;
std::vector<RepeatTimer::State*> g_timers;

void Tick(RepeatTimer::State& state) {
    if (state.active) {
        state.onTick();
    }
}

}  // namespace

RepeatTimer::RepeatTimer(std::function<void()> onTick, QObject* owner)
    : state_(std::make_unique<State>()) {
    state_->onTick = std::move(onTick);
    state_->timer = new QTimer(owner);
    // Qt's default, coarse timers may fire up to 5% early: the first repeat
    // would come after 380 ms instead of 400.
    state_->timer->setTimerType(Qt::PreciseTimer);
    State* state = state_.get();
    QObject::connect(state_->timer, &QTimer::timeout, [state] {
        state->timer->setInterval(kIntervalMs);
        Tick(*state);
    });
    g_timers.push_back(state);
}

RepeatTimer::~RepeatTimer() {
    std::erase(g_timers, state_.get());
    // An owner destroyed first has deleted its child QTimer; the QPointer is then null and this
    // does nothing.
    delete state_->timer.data();
}

void RepeatTimer::Start() {
    state_->active = true;
    state_->dueAt = g_now + kFirstDelayMs;
    if (!g_manual && state_->timer != nullptr) {
        state_->timer->start(kFirstDelayMs);
    }
}

void RepeatTimer::Stop() {
    state_->active = false;
    if (state_->timer != nullptr) {
        state_->timer->stop();
    }
}

bool RepeatTimer::Active() const {
    return state_->active;
}

namespace TimerSource {

void SetManual(bool manual) {
    g_manual = manual;
}

void Advance(int milliseconds) {
    const long long end = g_now + milliseconds;
    for (;;) {
        RepeatTimer::State* next = nullptr;
        for (RepeatTimer::State* state : g_timers) {
            if (state->active && state->dueAt <= end && (!next || state->dueAt < next->dueAt)) {
                next = state;
            }
        }
        if (next == nullptr) {
            break;
        }
        g_now = next->dueAt;
        // Set before the tick, so that a Start in the callback keeps its full first delay. Started
        // at 0, Advance(600) ticks at 400, 500 and 600.
        next->dueAt += RepeatTimer::kIntervalMs;
        Tick(*next);
    }
    g_now = end;
}

}  // namespace TimerSource
