/*
 * Provides a swappable timer service behind TTimer. Timers() returns the service given to
 * SetTimerService, or else a process-wide Qt implementation that maps Qt timer ids to callbacks.
 * FakeTimerService keeps a virtual clock that Advance moves forward, firing due callbacks earliest
 * first. TTimer re-registers on every interval or enable change, and checks a shared alive flag in
 * its callback, so a callback the service still holds after the TTimer is gone does nothing.
 */
#include "runtime/Timer.h"

#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <unordered_map>

namespace fw
{

namespace
{

class QtTimerService : public TimerService, public QObject
{
  public:
    int Start(int intervalMs, std::function<void()> tick) override
    {
        const int id = startTimer(std::max(0, intervalMs), Qt::PreciseTimer);
        // Qt returns 0 when it cannot start a timer; then no callback is stored, and 0 goes back
        // to the caller.
        if (id != 0)
            FTicks[id] = std::move(tick);
        return id;
    }
    void Stop(int id) override
    {
        // Only ids this service started are killed.
        if (FTicks.erase(id))
            killTimer(id);
    }

  protected:
    void timerEvent(QTimerEvent* e) override
    {
        auto it = FTicks.find(e->timerId());
        if (it == FTicks.end())
            return;
        auto tick = it->second; // the tick may stop its own timer
        tick();
    }

  private:
    std::unordered_map<int, std::function<void()>> FTicks;
};

TimerService* gService = nullptr;

} // namespace

TimerService& Timers()
{
    if (gService)
        return *gService;
    static QtTimerService* qt = new QtTimerService; // lives with the process
    return *qt;
}

void SetTimerService(TimerService* service)
{
    // TTimers already running keep the service they captured; only later Update calls pick up the
    // new one.
    gService = service;
}

int FakeTimerService::Start(int intervalMs, std::function<void()> tick)
{
    const int id = FNextId++;
    // Intervals below 1 ms become 1, so rescheduling always moves the due time forward and Advance
    // ends.
    const int interval = std::max(1, intervalMs);
    FTimers[id] = Entry{interval, FNow + interval, std::move(tick)};
    return id;
}

void FakeTimerService::Stop(int id)
{
    FTimers.erase(id);
}

void FakeTimerService::Advance(int ms)
{
    const long long end = FNow + ms;
    for (;;) {
        auto next = FTimers.end();
        // Each pass picks the earliest timer due by end. On a tie, the first one in map order
        // wins. With interval 10 started at 0, Advance(25) fires at 10 and 20 and leaves the clock
        // at 25.
        for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
            if (it->second.due <= end && (next == FTimers.end() || it->second.due < next->second.due))
                next = it;
        if (next == FTimers.end())
            break;
        FNow = next->second.due;
        // The timer is rescheduled before the call, so a callback that stops or restarts timers is
        // seen on the next pass.
        next->second.due += next->second.interval;
        // The callback is copied so that a Stop inside it cannot destroy the function while it
        // runs.
        auto tick = next->second.tick;
        tick();
    }
    FNow = end;
}

TTimer::~TTimer()
{
    *FAlive = false;
    // The service is stopped only while its token shows it still exists.
    if (FId && FService && !FServiceAlive.expired())
        FService->Stop(FId);
}

void TTimer::SetInterval(int value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    Update();
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Update();
}

void TTimer::Restart(int ms)
{
    FInterval = ms;
    FEnabled = true;
    Update();
}

void TTimer::Update()
{
    // The old registration is always dropped first, so any change restarts the interval from now.
    if (FId && FService && !FServiceAlive.expired())
        FService->Stop(FId);
    FId = 0;
    FService = nullptr;
    FServiceAlive.reset();
    if (!FEnabled || FInterval <= 0)
        return;
    FService = &Timers();
    FServiceAlive = FService->Token();
    std::weak_ptr<bool> alive = FAlive;
    FId = FService->Start(FInterval, [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        if (OnTimer)
            OnTimer(this);
    });
}

} // namespace fw
