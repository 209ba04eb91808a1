/*
 * Each channel has two strips, one on the channel page and one on the Gain page, and both strips
 * share the same handlers. A handler copies the edit onto the other copy, stores it in the unit
 * model, and then shows it on both copies of every member of the channel's link group. Bind looks
 * up controls by names built from the channel title or suffix. Connect must run after Bind,
 * because it dereferences every strip control. The level timer only calls OnLevelPoll. A decoded
 * reply passed to ShowLevels sets each channel's meters, and also the shared meters of any
 * dynamics page that shows that channel.
 */
#include "app/pages/StripPage.h"

#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/kit/ValueTexts.h"
#include "app/pages/DynamicsPage.h"
#include "base/ValueScales.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "eq/LProgressBar.h"
#include "model/LUnitControl.h"
#include "proto/Levels.h"
#include "proto/ParamImage.h"
#include "rules/StripRules.h"

#include <algorithm>
#include <vector>

namespace app
{

namespace
{

// Interval of the level timer, set in Connect; the timer stays disabled until SetLevelPoll(true).
constexpr int kLevelPollMs = 300;

// Turns a fader position into a QString so that Connect can hand it to RangeTexts for the gain
// edit's fit texts.
QString GainText(int position)
{
    return QString::fromStdString(FormatGainText(position));
}

// A control name is the prefix, then "Backup" for the Gain page copy, then the channel title; e.g.
// prefix isGain with backup set gives isGainBackup followed by the title.
QString StripName(const char* prefix, bool backup, int ch)
{
    return QString::fromLatin1(prefix) + (backup ? QStringLiteral("Backup") : QString()) + ChannelTitle(ch);
}

// Channels of ch's link group, as channel numbers in ascending order.
std::vector<int> Members(int group, int ch)
{
    std::vector<int> out;
    // Inputs are channels 0..2 and use bits 0..2; outputs use bits 0..5 shifted by 3, so group
    // 0b000101 for an output gives channels 3 and 5. A zero group gives no members, and ch itself
    // is listed only when its own bit is set.
    const bool input = ch < 3;
    for (int i = 0; i < (input ? 3 : 6); ++i)
        if (group & (1 << i))
            out.push_back(input ? i : i + 3);
    return out;
}

// Skips null bars; inputs leave their fourth level bar and every lamp unbound, so nulls do reach
// here.
void SetMeter(eq::LProgressBar* meter, int position)
{
    if (meter)
        meter->SetPosition(position);
}

// The lamps of output channel ch from the model's settings, on the dynamics pages' scales (the limiter's
// threshold fader stops at its top); none without a model.
OutputLamps LampsFromModel(const LUnitControl* unit, uint16_t flags, int ch)
{
    if (!unit)
        return {};
    // The stored threshold is lowered by 180 and capped at LimitThresholdTop; e.g. a stored 190
    // becomes 10 unless the top is lower.
    const int threshold = std::min(unit->GetLimit(ch).threshold - 180, LimitThresholdTop);
    // The output index passed on counts from the first output, not from channel 0.
    return LampsOf(flags, ch - kInputCount, unit->GetComp(ch).ratio, threshold);
}

} // namespace

void StripPage::Bind(TControlBinder& b)
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Channel& c = FChannels[std::size_t(ch)];
        // Index 0 holds the channel page's strip and index 1 the Gain page's Backup copy; Connect,
        // the handlers and the Sync methods all rely on this order.
        for (bool backup : {false, true}) {
            Strip& s = c.strips[backup ? 1 : 0];
            b.Bind(s.gain, StripName("isGain", backup, ch));
            b.Bind(s.gainEdit, StripName("cvdGain", backup, ch));
            b.Bind(s.phase, StripName("rzbPhase", backup, ch));
            b.Bind(s.mute, StripName("rzbMute", backup, ch));
        }
        const QString x = ChannelSuffix(ch);
        // Binds the names in order into bars[0], bars[1] and so on; any entries past the list stay
        // null.
        auto meters = [&](auto& bars, std::initializer_list<const char*> names) {
            std::size_t i = 0;
            for (const char* n : names)
                b.Bind(bars[i++], QString::fromLatin1(n) + x);
        };
        // Inputs bind three level bars and no lamps, so levels[3] and all four lamps stay null for
        // channels 0..2.
        if (ch < 3) {
            meters(c.levels, {"pbLevelIn", "pbLevelBackupIn", "pbLevelGateIn"});
            continue;
        }
        meters(c.levels, {"pbLevelOut", "pbLevelBackupOut", "pbLevelCompOut", "pbLevelLimitOut"});
        meters(c.lamps, {"pbLimitOut", "pbLimitBackupOut", "pbLimitCompOut", "pbLimitLimitOut"});
    }
    // The dynamics pages' meters have bare names with no channel suffix, so there is one set per
    // page whatever channel the page shows.
    b.Bind(FPageMeters.gateLevel, QStringLiteral("pbLevelGateIn"));
    b.Bind(FPageMeters.compLevel, QStringLiteral("pbLevelCompOut"));
    b.Bind(FPageMeters.compLamp, QStringLiteral("pbLimitCompOut"));
    b.Bind(FPageMeters.limitLevel, QStringLiteral("pbLevelLimitOut"));
    b.Bind(FPageMeters.limitLamp, QStringLiteral("pbLimitLimitOut"));
}

void StripPage::Connect()
{
    // Must follow Bind: every strip control is dereferenced without a null check.
    for (Channel& c : FChannels)
        for (bool backup : {false, true}) {
            Strip& s = c.strips[backup ? 1 : 0];
            s.gainEdit->SetFitTexts(RangeTexts(GainText, s.gain->Min(), s.gain->Max()));
            // Each handler captures which copy it sits on; the channel comes from the sender's Tag
            // at run time.
            s.gain->OnChange = [this, backup](fw::TControl* x) { GainChange(x, backup); };
            s.phase->OnClick = [this, backup](fw::TControl* x) { PhaseClick(x, backup); };
            s.mute->OnClick = [this, backup](fw::TControl* x) { MuteClick(x, backup); };
        }
    tmInLevelDet.SetInterval(kLevelPollMs);
    // Stays off until SetLevelPoll turns it on, so no tick calls OnLevelPoll before then.
    tmInLevelDet.SetEnabled(false);
    tmInLevelDet.OnTimer = [this](fw::TTimer*) { tmInLevelDetTimer(); };
}

StripPage::Channel* StripPage::Of(const fw::TControl* sender)
{
    // The sender's Tag is its channel index; a null sender or a Tag outside 0..kChannelCount-1
    // gives null, and the handlers then return without doing anything.
    if (!sender || sender->Tag() < 0 || sender->Tag() >= kChannelCount)
        return nullptr;
    return &FChannels[std::size_t(sender->Tag())];
}

QString StripPage::PhaseCaption(bool down) const
{
    return FCtx.LookupText(down ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF"));
}

void StripPage::isGainInAChange(fw::TControl* Sender)
{
    GainChange(Sender, false);
}
void StripPage::isGainBackupInAChange(fw::TControl* Sender)
{
    GainChange(Sender, true);
}
void StripPage::rzbPhaseInAClick(fw::TControl* Sender)
{
    PhaseClick(Sender, false);
}
void StripPage::rzbPhaseBackupInAClick(fw::TControl* Sender)
{
    PhaseClick(Sender, true);
}
void StripPage::rzbMuteInAClick(fw::TControl* Sender)
{
    MuteClick(Sender, false);
}
void StripPage::rzbMuteBackupInAClick(fw::TControl* Sender)
{
    MuteClick(Sender, true);
}

void StripPage::GainChange(fw::TControl* Sender, bool backup)
{
    // While the page is filled from the model, fader moves are not edits: nothing is mirrored,
    // stored or sent.
    if (FCtx.Updating())
        return;
    auto* own = dynamic_cast<fx::TCustomTrackBar*>(Sender);
    Channel* c = Of(Sender);
    LUnitControl* unit = FCtx.Unit();
    if (!own || !c || !unit)
        return;
    // The Tag serves as the channel number both for the model and for SyncGainDisplay.
    const int t = int(own->Tag());
    const Strip& mine = c->strips[backup ? 1 : 0];
    const Strip& mirror = c->strips[backup ? 0 : 1];
    const int p = own->Position();
    // A moved mirror runs its own handler here first: the gain is stored and sent twice.
    mirror.gain->SetPosition(p);
    const QString text = QString::fromStdString(FormatGainText(p));
    mine.gainEdit->SetText(text);
    mirror.gainEdit->SetText(text);
    // The model stores the offset from the fader's minimum, so a fader at Min stores 0;
    // ShowChannelStrip adds Min back.
    unit->SetGain(t, uint16_t(p - own->Min()));
    SyncGainDisplay(t, p);
}

void StripPage::PhaseClick(fw::TControl* Sender, bool backup)
{
    auto* own = dynamic_cast<sk::TSkBmpButton*>(Sender);
    Channel* c = Of(Sender);
    LUnitControl* unit = FCtx.Unit();
    if (!own || !c || !unit)
        return;
    const int t = int(own->Tag());
    sk::TSkBmpButton* mirror = c->strips[backup ? 0 : 1].phase;
    // The mirror copies the sender's Down state; unlike GainChange, this handler has no Updating
    // check.
    mirror->SetDown(own->Down());
    own->SetCaption(PhaseCaption(own->Down()));
    mirror->SetCaption(own->Caption());
    // Polarity is stored as 1 when the button is down and 0 when it is up, then shown with the
    // matching caption across the link group.
    unit->SetPolarity(t, own->Down() ? 1 : 0);
    SyncPhaseDisplay(t, own->Down());
}

void StripPage::MuteClick(fw::TControl* Sender, bool backup)
{
    auto* own = dynamic_cast<sk::TSkBmpButton*>(Sender);
    Channel* c = Of(Sender);
    LUnitControl* unit = FCtx.Unit();
    if (!own || !c || !unit)
        return;
    const int t = int(own->Tag());
    // Mirrors the state as PhaseClick does but with no caption; mute stores 1 when the button is
    // down.
    c->strips[backup ? 0 : 1].mute->SetDown(own->Down());
    unit->SetMute(t, own->Down() ? 1 : 0);
    SyncMuteDisplay(t, own->Down());
}

void StripPage::SyncGainDisplay(int ch, int position)
{
    if (ch < 0 || ch >= kChannelCount)
        return;
    // The quiet scope stays alive until both loops end, so it covers every fader and edit written
    // for the group.
    const TQuietScope quiet = FCtx.Quiet();
    const QString text = QString::fromStdString(FormatGainText(position));
    // With no model the group is 0 and Members returns nothing, so no control changes; with a
    // model, both strips of each member are written, the sender's included.
    for (int m : Members(FCtx.Unit() ? FCtx.Unit()->GetLinkMembers(ch) : 0, ch))
        for (const Strip& s : FChannels[std::size_t(m)].strips) {
            s.gainEdit->SetText(text);
            s.gain->SetPosition(position);
        }
}

void StripPage::SyncPhaseDisplay(int ch, bool down)
{
    if (ch < 0 || ch >= kChannelCount)
        return;
    // Looks up the caption once and reuses it for both copies of every member.
    const QString caption = PhaseCaption(down);
    for (int m : Members(FCtx.Unit() ? FCtx.Unit()->GetLinkMembers(ch) : 0, ch))
        for (const Strip& s : FChannels[std::size_t(m)].strips) {
            s.phase->SetDown(down);
            s.phase->SetCaption(caption);
        }
}

void StripPage::SyncMuteDisplay(int ch, bool down)
{
    if (ch < 0 || ch >= kChannelCount)
        return;
    for (int m : Members(FCtx.Unit() ? FCtx.Unit()->GetLinkMembers(ch) : 0, ch))
        for (const Strip& s : FChannels[std::size_t(m)].strips)
            s.mute->SetDown(down);
}

void StripPage::ShowChannelStrip(int ch)
{
    LUnitControl* unit = FCtx.Unit();
    // Returns silently when there is no model or the channel is out of range.
    if (!unit || ch < 0 || ch >= kChannelCount)
        return;
    const Strip& own = FChannels[std::size_t(ch)].strips[0];
    const Strip& copy = FChannels[std::size_t(ch)].strips[1];
    // Each strip from the model: the Gain page's strip shows before the channel pages are built.
    for (const Strip* s : {&own, &copy}) {
        // Adds the fader's Min to the model's offset, the inverse of GainChange; the edit text
        // then comes from the fader's resulting Position.
        s->gain->SetPosition(int(unit->GetGain(ch)) + s->gain->Min());
        s->gainEdit->SetText(QString::fromStdString(FormatGainText(s->gain->Position())));
        s->phase->SetDown(unit->GetPolarity(ch));
        s->phase->SetCaption(PhaseCaption(s->phase->Down()));
        s->mute->SetDown(unit->GetMute(ch));
    }
}

// ---- levels ----

void StripPage::SetLevelPoll(bool on)
{
    tmInLevelDet.SetEnabled(on);
    // The poll stops when the link closes and around transfers: no stale levels stay lit.
    if (!on)
        ResetLevelMeters();
}

void StripPage::tmInLevelDetTimer()
{
    // The tick only invokes the callback; with none assigned the timer runs but requests nothing.
    if (OnLevelPoll)
        OnLevelPoll();
}

void StripPage::ShowLevels(std::span<const uint8_t> payload)
{
    const std::optional<proto::LevelReading> r = proto::DecodeLevelReply(payload);
    if (!r)
        return; // a short reply leaves every meter as it was
    // Each dynamics page names the channel it shows; the page's shared meters follow only that
    // channel.
    const DynamicsPage& dyn = FDynamics;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Channel& c = FChannels[std::size_t(ch)];
        const bool input = ch < 3;
        // Inputs read levels[ch] and outputs read levels[ch + 1], so reply slot 3 is skipped:
        // channel 3 reads slot 4 and channel 8 reads slot 9. The segment count from MeterSegments
        // goes to every bound level bar of the channel.
        const int k = MeterSegments(r->levels[std::size_t(input ? ch : ch + 1)], input);
        for (eq::LProgressBar* m : c.levels)
            SetMeter(m, k);
        if (input) {
            if (dyn.GateChannel() == ch)
                SetMeter(FPageMeters.gateLevel, k);
            continue;
        }
        // Lamps come from the reply's flags together with the model's compressor ratio and limit
        // threshold.
        const OutputLamps lamps = LampsFromModel(FCtx.Unit(), r->flags, ch);
        // The channel page's lamp and the Gain page's lamp both show the combined state; the
        // compressor and limiter lamps each show their own.
        SetMeter(c.lamps[0], lamps.either);
        SetMeter(c.lamps[1], lamps.either);
        SetMeter(c.lamps[2], lamps.comp);
        SetMeter(c.lamps[3], lamps.limit);
        if (dyn.CompChannel() == ch) {
            SetMeter(FPageMeters.compLamp, lamps.comp);
            SetMeter(FPageMeters.compLevel, k);
        }
        if (dyn.LimitChannel() == ch) {
            SetMeter(FPageMeters.limitLamp, lamps.limit);
            SetMeter(FPageMeters.limitLevel, k);
        }
    }
}

void StripPage::ResetLevelMeters()
{
    // Zeroes every level bar and lamp of each channel, then the dynamics pages' shared meters;
    // SetMeter skips the unbound ones.
    for (Channel& c : FChannels) {
        for (eq::LProgressBar* m : c.levels)
            SetMeter(m, 0);
        for (eq::LProgressBar* m : c.lamps)
            SetMeter(m, 0);
    }
    for (eq::LProgressBar* m : {FPageMeters.gateLevel, FPageMeters.compLevel, FPageMeters.compLamp,
                                FPageMeters.limitLevel, FPageMeters.limitLamp})
        SetMeter(m, 0);
}

} // namespace app
