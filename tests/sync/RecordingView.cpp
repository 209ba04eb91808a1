/*
 * Fills and reads the recording the sync tests inspect: frames sent with their coalescing flags,
 * logged events, and a queue of message steps that PressOk releases one at a time while HoldOk
 * holds them.
 */
#include "RecordingView.h"

#include <algorithm>

std::vector<uint8_t> RecordingView::SentCodes() const
{
    std::vector<uint8_t> codes;
    for (const BSTM& f : FSent)
        codes.push_back(f.size() > 5 ? f[5] : 0);
    return codes;
}

bool RecordingView::HasEvent(const std::string& e) const
{
    return std::find(FEvents.begin(), FEvents.end(), e) != FEvents.end();
}

void RecordingView::RecordSent(const LCmd& cmd, bool noCoalesce)
{
    FSent.push_back(BuildFrame(cmd));
    FSentCoalescing.push_back(!noCoalesce);
}

void RecordingView::Tell(const std::string& e, std::function<void()> afterOk)
{
    Log(e);
    if (!HoldOk) {
        if (afterOk)
            afterOk();
        return;
    }
    // An empty step is queued too, so each PressOk still takes one message down.
    FUp.push_back(std::move(afterOk));
}

void RecordingView::PressOk()
{
    if (FUp.empty())
        return;
    std::function<void()> step = std::move(FUp.front());
    FUp.pop_front();
    if (step)
        step();
}
