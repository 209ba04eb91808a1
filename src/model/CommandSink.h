// What the parameter model needs from its owner: the send path and the device id (CommandSink), and
// the one notice of a change it gives its view (LUnitView, which the window implements). The model
// knows nothing of how or when the view shows itself. Called on the user-interface thread only.
#pragma once

#include <string>
#include <utility>

class LCmd;

// What changed in the model.
struct LChange {
    enum class What {
        Image,      // the whole parameter image
        Channel,    // a channel's parameter group
        PresetName, // the name of a user preset
    };
    // The parameters of a channel by what shows them.
    enum class Group {
        Response, // equaliser, crossover and GEQ: the channel's response curve
    };
    What what = What::Image;
    int channel = -1;              // Channel: 0..8
    Group group = Group::Response; // Channel
    int preset = 0;                // PresetName: 1..20
    std::string name;              // PresetName

    static LChange WholeImage() { return {}; }
    static LChange OfChannel(int ch, Group g) { return {What::Channel, ch, g, 0, {}}; }
    static LChange OfPresetName(int p, std::string text)
    {
        return {What::PresetName, -1, Group::Response, p, std::move(text)};
    }
};

class LUnitView
{
  public:
    virtual ~LUnitView() = default;

    // The one notice the model gives: what it stored has changed.
    virtual void Changed(const LChange& what) = 0;
};

class CommandSink : public LUnitView
{
  public:
    // Frames the command (mode 1) and queues it on the open transport; drops it when none is open.
    // noCoalesce: always append instead of letting the queue replace a waiting frame of the same kind.
    virtual void SendCommand(const LCmd& cmd, bool noCoalesce) = 0;
    // The current device id; its low byte addresses every command.
    virtual int GetDeviceId() const = 0;
};
