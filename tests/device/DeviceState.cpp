/*
 * Keeps a simulated device's parameter set as raw bytes and answers each editor command by code,
 * reading or changing that set, the stored presets, a small byte store, the lock state and the
 * level readings. Parameter commands are decoded into a ParamImage copy, written to every channel
 * the command reaches, and copied back only when every store succeeds. Reach follows the link
 * words inside the image itself. So a link change alters how later edits spread. Bytes past the
 * image in a set are carried along untouched.
 */
#include "DeviceState.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "DefaultImageBytes.h"

namespace morvex_device
{

namespace
{

// Reads a little-endian 16-bit value at at and at + 1: bytes 0x2C, 0x01 give 300. The caller must
// have checked that both bytes exist.
int Word(const BSTM& p, size_t at)
{
    return p[at] | (p[at + 1] << 8);
}

void SetBit(uint16_t& mask, int bit, bool on)
{
    if (on) {
        mask = static_cast<uint16_t>(mask | (1u << bit));
    } else {
        mask = static_cast<uint16_t>(mask & ~(1u << bit));
    }
}

// A channel number is an input when below kInputCount and an output up to kChannelCount. Any other
// value, including the -1 that ApplySetter uses for an empty payload, is neither.
bool IsInput(int ch)
{
    return ch >= 0 && ch < kInputCount;
}
bool IsOutput(int ch)
{
    return ch >= kInputCount && ch < kChannelCount;
}

Reply Ack()
{
    return Reply{kAckCode, {}};
}

// Each channel's link word is a mask over channels of its own kind, indexed by KindBit.
uint16_t LinkWord(const ParamImage& image, int ch)
{
    return IsInput(ch) ? image.inputs[ch].link : image.outputs[ch - kInputCount].link;
}

// The channel's bit in the masks of its kind.
int KindBit(int ch)
{
    return IsInput(ch) ? ch : ch - kInputCount;
}

// The link group an edit of ch goes to: ch's own word when it holds ch's bit, else the word of the
// first lower channel of its kind that holds it, else the word of the channel just below ch; always
// with ch itself.
uint16_t EditGroup(const ParamImage& image, int ch)
{
    // Worked case: for input 2 whose own word lacks bit 2, the loop checks inputs 0 and 1 and
    // stops at the first holding bit 2. If neither does, word is left as input 1's word. For the
    // first channel of a kind the loop never runs, so its own word is used.
    const int bit = KindBit(ch);
    uint16_t word = LinkWord(image, ch);
    if (((word >> bit) & 1u) == 0) {
        for (int c = IsInput(ch) ? 0 : kInputCount; c < ch; ++c) {
            word = LinkWord(image, c);
            if (((word >> bit) & 1u) != 0) {
                break;
            }
        }
    }
    return static_cast<uint16_t>(word | (1u << bit));
}

// The group a PEQ bypass of ch goes to: the same, but a channel whose bit no word before it holds
// stands alone.
uint16_t BypassGroup(const ParamImage& image, int ch)
{
    // Unlike EditGroup, no word from another channel is borrowed unless it holds ch's bit. Every
    // result still includes ch, since each returned value has that bit.
    const uint16_t bit = static_cast<uint16_t>(1u << KindBit(ch));
    if ((LinkWord(image, ch) & bit) != 0) {
        return LinkWord(image, ch);
    }
    for (int c = IsInput(ch) ? 0 : kInputCount; c < ch; ++c) {
        if ((LinkWord(image, c) & bit) != 0) {
            return LinkWord(image, c);
        }
    }
    return bit;
}

// The channels of ch's kind a command for ch changes: the whole link group for what a group shares,
// ch alone for routing, mix, name and link word.
uint16_t Reach(const ParamImage& image, uint8_t code, int ch)
{
    // Any code not listed, unknown codes included, reaches the addressed channel only.
    switch (code) {
    case CM_MCS_GATE::Code:
    case CM_MCS_COMP::Code:
    case CM_MCS_LIMIT::Code:
    case CM_MCS_PEQ::Code:
    case CM_MCS_GEQ::Code:
    case CM_MCS_HIGH_PASS::Code:
    case CM_MCS_LOW_PASS::Code:
    case CM_MCS_GAIN::Code:
    case CM_MCS_DELAY::Code:
    case CM_MCS_POLARITY::Code:
    case CM_MCS_MUTE::Code:
    case proto::kGeqBypass:
        return EditGroup(image, ch);
    case proto::kPeqBypass:
        return BypassGroup(image, ch);
    default:
        return static_cast<uint16_t>(1u << KindBit(ch));
    }
}

// Stores a channel's bit of a mask that a link group shares: mute, EQ bypass, GEQ bypass.
bool StoreSharedBit(ParamImage& image, uint8_t code, const BSTM& p, int ch)
{
    // Byte 0 is the channel and byte 1 the on/off flag; any nonzero byte counts as on.
    if (p.size() < 2 || (!IsInput(ch) && !IsOutput(ch))) {
        return false;
    }
    const bool in = IsInput(ch);
    switch (code) {
    case CM_MCS_MUTE::Code:
        SetBit(in ? image.inputMute : image.outputMute, KindBit(ch), p[1] != 0);
        return true;
    case proto::kPeqBypass:
        SetBit(in ? image.inputEqBypass : image.outputEqBypass, KindBit(ch), p[1] != 0);
        return true;
    case proto::kGeqBypass:
        // Only inputs have a GEQ bypass bit, and input numbers are already their own kind bit.
        if (!in) {
            return false;
        }
        SetBit(image.geqBypass, ch, p[1] != 0);
        return true;
    default:
        return false;
    }
}

// Stores the parameters that a link group shares into channel ch; false when the payload does not fit.
bool StoreShared(ParamImage& image, uint8_t code, const BSTM& p, int ch)
{
    // Exactly one of in and out is set for a valid channel; both are null otherwise. Each case
    // checks the pointer its field needs, so a command for the wrong kind is refused instead of
    // dereferencing null.
    const size_t n = p.size();
    InputBlock* in = IsInput(ch) ? &image.inputs[ch] : nullptr;
    OutputBlock* out = IsOutput(ch) ? &image.outputs[ch - kInputCount] : nullptr;
    // Payload words are read as signed 16-bit values, so 0xFFFF stores as -1.
    auto word = [&](size_t at) { return static_cast<int16_t>(Word(p, at)); };
    switch (code) {
    case CM_MCS_GATE::Code:
        if (n < 9 || !in) {
            return false;
        }
        in->gate = GateParam{word(1), word(3), word(5), word(7)};
        return true;
    case CM_MCS_COMP::Code:
        if (n < 11 || !out) {
            return false;
        }
        out->comp = CompParam{word(1), word(3), word(5), word(7), word(9)};
        return true;
    case CM_MCS_LIMIT::Code:
        if (n < 9 || !out) {
            return false;
        }
        out->limit = LimitParam{word(1), word(3), word(5), word(7)};
        return true;
    case CM_MCS_LOW_PASS::Code:
    case CM_MCS_HIGH_PASS::Code: {
        if (n < 4 || (!in && !out)) {
            return false;
        }
        // Layout: byte 0 channel, bytes 1..2 frequency, byte 3 slope; one command sets either the
        // low-pass or the high-pass half.
        XoverParam& x = in ? in->xover : out->xover;
        (code == CM_MCS_LOW_PASS::Code ? x.lpFreq : x.hpFreq) = word(1);
        (code == CM_MCS_LOW_PASS::Code ? x.lpSlope : x.hpSlope) = p[3];
        return true;
    }
    case CM_MCS_PEQ::Code: {
        // Layout: band at 1, two words at 2 and 4, two bytes at 6 and 7, bypass flag at 8. The
        // band limit depends on the channel's kind, so an input is refused for a band only outputs
        // have.
        const int bands = in ? kInputPeqBands : kOutputPeqBands;
        if (n < 9 || (!in && !out) || p[1] >= bands) {
            return false;
        }
        (in ? in->peq[p[1]] : out->peq[p[1]]) = PeqBand{word(2), word(4), p[6], p[7]};
        // Band bypass masks are indexed by the absolute channel number, not by the kind bit.
        SetBit(image.bandBypass[ch], p[1], p[8] != 0);
        return true;
    }
    case CM_MCS_GEQ::Code:
        if (n < 4 || !in || p[1] >= kGeqBands) {
            return false;
        }
        in->geq[p[1]] = word(2);
        return true;
    case CM_MCS_GAIN::Code:
    case CM_MCS_POLARITY::Code:
    case CM_MCS_DELAY::Code: {
        // Polarity takes one byte at p[1], so two bytes are enough. Gain and delay take a word at
        // 1..2 and need three.
        if (n < 2 || (!in && !out) || (code != CM_MCS_POLARITY::Code && n < 3)) {
            return false;
        }
        const uint16_t value = code == CM_MCS_POLARITY::Code ? p[1] : static_cast<uint16_t>(Word(p, 1));
        uint16_t& field = code == CM_MCS_GAIN::Code    ? (in ? in->gain : out->gain)
                          : code == CM_MCS_DELAY::Code ? (in ? in->delay : out->delay)
                                                       : (in ? in->polarity : out->polarity);
        field = value;
        return true;
    }
    default:
        return StoreSharedBit(image, code, p, ch);
    }
}

// Stores a parameter command as it reaches channel ch (the set itself for those that name no channel);
// false when the payload does not fit.
bool StoreSetter(ParamImage& image, uint8_t code, const BSTM& p, int ch)
{
    // Setters that name no channel read p[0] as their value, so they work whether or not that byte
    // happens to look like a channel.
    const size_t n = p.size();
    InputBlock* in = IsInput(ch) ? &image.inputs[ch] : nullptr;
    OutputBlock* out = IsOutput(ch) ? &image.outputs[ch - kInputCount] : nullptr;
    switch (code) {
    case CM_MCS_DELAYUNIT::Code:
        if (n < 1) {
            return false;
        }
        image.delayUnit = p[0];
        return true;
    case CM_MCS_WORK_MODE::Code:
        if (n < 2) {
            return false;
        }
        image.workMode = p[0];
        image.sineIndex = p[1];
        return true;
    case CM_MCS_MATRIX::Code:
        if (n < 2 || !out) {
            return false;
        }
        out->routeMask = p[1];
        return true;
    case proto::kLink:
        if (n < 2 || (!in && !out)) {
            return false;
        }
        (in ? in->link : out->link) = p[1];
        return true;
    case CM_MCS_CHANNEL_NAME::Code:
        if (n < 1 + static_cast<size_t>(kChannelNameSize) || (!in && !out)) {
            return false;
        }
        // Copies exactly kChannelNameSize bytes after the channel byte; a longer payload is cut
        // and a shorter one refused.
        std::copy_n(p.begin() + 1, kChannelNameSize, in ? in->name : out->name);
        return true;
    case CM_MCS_MIX::Code:
        // p[1] selects which input feeds this output's mix slot; the level is the word at 2..3.
        if (n < 4 || !out || p[1] >= kInputCount) {
            return false;
        }
        out->mix[p[1]] = static_cast<uint16_t>(Word(p, 2));
        return true;
    default:
        return StoreShared(image, code, p, ch);
    }
}

} // namespace

ParamImage DefaultImage()
{
    // Value-initialised first, so if the default bytes are shorter than the image, the remaining
    // fields stay zero.
    ParamImage image{};
    const std::vector<uint8_t>& bytes = DefaultImageBytes();
    static_assert(sizeof image == 1082);
    std::memcpy(&image, bytes.data(), std::min(bytes.size(), sizeof image));
    return image;
}

SetBytes SetFromImage(const ParamImage& image)
{
    SetBytes set{};
    // set is zeroed first, so bytes 1082..1099 of a fresh set are always zero.
    std::memcpy(set.data(), &image, sizeof image);
    return set;
}

ParamImage ImageFromSet(const SetBytes& set)
{
    ParamImage image;
    std::memcpy(&image, set.data(), sizeof image);
    return image;
}

DeviceState::DeviceState()
{
    // Every preset starts as a copy of the default set with byte 0 cleared. So an unstored preset
    // still reads back the default name and blocks, while Stored stays false.
    const ParamImage image = DefaultImage();
    Current = SetFromImage(image);
    for (StoredPreset& preset : Presets) {
        preset.Body = Current;
        preset.Body[0] = 0;
    }
}

void DeviceState::StorePreset(int number, const ParamImage& image)
{
    // Preset numbers are 1-based here (1..kPresetCount map to index 0..19); anything else is
    // ignored.
    if (number < 1 || number > kPresetCount) {
        return;
    }
    StoredPreset& preset = Presets[number - 1];
    preset.Body = SetFromImage(image);
    preset.Body[0] = kStoredMark;
    preset.Stored = true;
}

BSTM DeviceState::EncodeLevels(const std::array<float, kLevelSlots>& levels, uint16_t flags)
{
    BSTM out;
    for (float level : levels) {
        // Each level keeps three of its four float bytes, in the order bits 16..23, 24..31, 8..15;
        // the lowest byte is dropped. 1.0f (0x3F800000) becomes 0x80, 0x3F, 0x00. Twelve slots
        // give 36 bytes, followed by the flags with the low byte first.
        const uint32_t bits = std::bit_cast<uint32_t>(level);
        out.push_back(static_cast<uint8_t>(bits >> 16));
        out.push_back(static_cast<uint8_t>(bits >> 24));
        out.push_back(static_cast<uint8_t>(bits >> 8));
    }
    out.push_back(static_cast<uint8_t>(flags & 0xFF));
    out.push_back(static_cast<uint8_t>(flags >> 8));
    return out;
}

std::optional<Reply> DeviceState::Answer(const LCmd& request)
{
    const BSTM& p = request.GetPayload();
    const size_t n = p.size();
    switch (request.GetCode()) {
    case 16:
        // A connect request ends any unlock from an earlier password.
        Unlocked = false;
        return Reply{16, {}};
    case 19:
        return Reply{19, BSTM(Identity.begin(), Identity.end())};
    case 20:
        return Reply{20, {static_cast<uint8_t>(PresetNumber)}};
    case 25: {
        if (n < 3) {
            return Ack();
        }
        // Store read: address word at 0..1 and count at 2. Reading stops at the store's end, so
        // address 250 with count 18 returns 6 bytes.
        const int address = Word(p, 0);
        const int count = std::min<int>(p[2], kMaxFramePayload);
        BSTM data;
        for (int i = 0; i < count && address + i < kStoreSize; ++i) {
            data.push_back(Store[static_cast<size_t>(address + i)]);
        }
        return Reply{25, data};
    }
    case 26:
        if (n >= 3) {
            const int address = Word(p, 0);
            // The count is also capped by the data bytes actually present after the 3-byte header,
            // so a short write never reads past the payload.
            const int count = std::min<int>(p[2], static_cast<int>(n) - 3);
            for (int i = 0; i < count && address + i < kStoreSize; ++i) {
                Store[static_cast<size_t>(address + i)] = p[3 + static_cast<size_t>(i)];
            }
        }
        return Ack();
    case 32:
        // 0 recalls the factory image. A number whose preset was never stored leaves Current as it
        // is but still becomes PresetNumber. Clearing byte 0 keeps the stored mark out of the
        // current set.
        if (n >= 1 && p[0] <= kPresetCount) {
            if (p[0] == 0) {
                Current = SetFromImage(DefaultImage());
            } else if (Presets[p[0] - 1].Stored) {
                Current = Presets[p[0] - 1].Body;
                Current[0] = 0;
            }
            PresetNumber = p[0];
        }
        return Ack();
    case 33:
        if (n >= 1 && p[0] >= 1 && p[0] <= kPresetCount) {
            StorePreset(p[0], Image());
            PresetNumber = p[0];
        }
        return Ack();
    case 34: {
        BSTM flags;
        for (const StoredPreset& preset : Presets) {
            flags.push_back(preset.Stored ? 255 : 0);
        }
        return Reply{34, flags};
    }
    case 35:
        Current = SetFromImage(DefaultImage());
        PresetNumber = 0;
        return Ack();
    case 36:
        if (n >= 1) {
            SelectedPreset = p[0];
        }
        return Ack();
    case 37: {
        if (n < 2) {
            return Ack();
        }
        const int chunk = p[0];
        const int index = p[1];
        // Here the preset index is 0-based, unlike commands 32 and 33. A chunk beyond the store or
        // an index beyond the presets is still answered with the chunk number but changes nothing.
        if (chunk < kBlockCount && index < kPresetCount) {
            StoredPreset& preset = Presets[static_cast<size_t>(index)];
            const size_t count = std::min<size_t>(n - 2, kBlockSize);
            std::copy_n(p.begin() + 2, count, preset.Body.begin() + chunk * kBlockSize);
            // Stored is decided only when the last chunk arrives, from byte 0 of the assembled
            // body, so a download whose body lacks the mark leaves the preset unstored.
            if (chunk == kBlockCount - 1) {
                preset.Stored = preset.Body[0] == kStoredMark;
            }
        }
        return Reply{37, {static_cast<uint8_t>(chunk)}};
    }
    case 38:
        if (n >= static_cast<size_t>(kPresetNameSize)) {
            std::copy_n(p.begin(), kPresetNameSize, Current.begin() + 2);
        }
        return Ack();
    case 39:
    case 40: {
        if (n < 1 || p[0] >= kBlockCount) {
            return Ack();
        }
        // 39 reads the current set and is answered with code 36. 40 reads the preset chosen by
        // command 36, or the factory set when none in 1..20 is chosen.
        const int block = p[0];
        const SetBytes* set = &Current;
        SetBytes factory;
        if (request.GetCode() == 40) {
            if (SelectedPreset >= 1 && SelectedPreset <= kPresetCount) {
                set = &Presets[static_cast<size_t>(SelectedPreset - 1)].Body;
            } else {
                factory = SetFromImage(DefaultImage());
                set = &factory;
            }
        }
        BSTM data{static_cast<uint8_t>(block)};
        data.insert(data.end(), set->begin() + block * kBlockSize, set->begin() + (block + 1) * kBlockSize);
        return Reply{static_cast<uint8_t>(request.GetCode() == 39 ? 36 : 40), data};
    }
    case 41: {
        // The index is 0-based; the reply is the index followed by the name bytes 2.. of that
        // preset's body.
        if (n < 1 || p[0] >= kPresetCount) {
            return Ack();
        }
        const SetBytes& body = Presets[p[0]].Body;
        BSTM data{p[0]};
        data.insert(data.end(), body.begin() + 2, body.begin() + 2 + kPresetNameSize);
        return Reply{41, data};
    }
    case 42:
        if (n >= 2) {
            CopyChannel(p[0], p[1]);
        }
        return Ack();
    case 44:
        return Reply{44, {0, 0, 0, 0, 0, static_cast<uint8_t>(Locked ? 1 : 0)}};
    case 45: {
        // n >= 5 guarantees the four password bytes at 1..4 exist. A refused password does not
        // clear an earlier unlock.
        const bool accepted =
            n >= 5 && std::equal(Password.begin(), Password.end(), p.begin() + 1,
                                 [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
        if (accepted) {
            Unlocked = true;
        }
        return Reply{45, {0, static_cast<uint8_t>(accepted ? 1 : 0)}};
    }
    case 47:
        if (n >= 4) {
            std::copy_n(p.begin(), 4, Password.begin());
            Locked = true;
        }
        return Ack();
    case 64:
        ++LevelRequests;
        // Once the script is empty, Levels and LevelFlags keep whatever the last step set.
        if (!LevelScript.empty()) {
            Levels = LevelScript.front().Levels;
            LevelFlags = LevelScript.front().Flags;
            LevelScript.pop_front();
        }
        return Reply{64, EncodeLevels(Levels, LevelFlags)};
    default:
        // Parameter commands are always acknowledged, even when ApplySetter refuses them.
        ApplySetter(request.GetCode(), p);
        return Ack();
    }
}

bool DeviceState::ApplySetter(uint8_t code, const BSTM& p)
{
    ParamImage image = Image();
    // An empty payload gives -1, which is no channel, so the command is stored once with both
    // block pointers null.
    const int ch = p.empty() ? -1 : p[0];
    if (!IsInput(ch) && !IsOutput(ch)) {
        if (!StoreSetter(image, code, p, ch)) {
            return false;
        }
    } else {
        // Every channel the command reaches takes it as ch would, in ascending order.
        const uint16_t reach = Reach(image, code, ch);
        const int first = IsInput(ch) ? 0 : kInputCount;
        const int count = IsInput(ch) ? kInputCount : kOutputCount;
        // Bits of reach at or beyond count are ignored. If any reached channel refuses the
        // payload, the function returns before the copy back, so Current is left wholly unchanged.
        for (int i = 0; i < count; ++i) {
            if (((reach >> i) & 1u) != 0 && !StoreSetter(image, code, p, first + i)) {
                return false;
            }
        }
    }
    // Bytes past the image (1082..1099) are kept as they are.
    std::memcpy(Current.data(), &image, sizeof image);
    return true;
}

void DeviceState::CopyChannel(int src, int dst)
{
    // The same fields as the editor's own channel copy: the processing, the PEQ band bypasses, the mute
    // and EQ-bypass bits; never the name, the link word, an output's routing and mix, or the GEQ bypass.
    ParamImage image = Image();
    // A copy between an input and an output, in either direction, is ignored. A copy onto the same
    // channel rewrites identical values.
    if (IsInput(src) && IsInput(dst)) {
        InputBlock& target = image.inputs[dst];
        const InputBlock& source = image.inputs[src];
        target.gate = source.gate;
        std::copy_n(source.geq, kGeqBands, target.geq);
        std::copy_n(source.peq, kInputPeqBands, target.peq);
        target.xover = source.xover;
        target.gain = source.gain;
        target.polarity = source.polarity;
        target.delay = source.delay;
        // The source's bit is read before SetBit changes the target's, so the order of these two
        // masks does not matter.
        SetBit(image.inputMute, dst, (image.inputMute >> src) & 1);
        SetBit(image.inputEqBypass, dst, (image.inputEqBypass >> src) & 1);
    } else if (IsOutput(src) && IsOutput(dst)) {
        OutputBlock& target = image.outputs[dst - kInputCount];
        const OutputBlock& source = image.outputs[src - kInputCount];
        target.xover = source.xover;
        std::copy_n(source.peq, kOutputPeqBands, target.peq);
        target.comp = source.comp;
        target.limit = source.limit;
        target.gain = source.gain;
        target.polarity = source.polarity;
        target.delay = source.delay;
        SetBit(image.outputMute, dst - kInputCount, (image.outputMute >> (src - kInputCount)) & 1);
        SetBit(image.outputEqBypass, dst - kInputCount, (image.outputEqBypass >> (src - kInputCount)) & 1);
    } else {
        return;
    }
    // bandBypass is indexed by absolute channel, so this line serves both kinds.
    image.bandBypass[dst] = image.bandBypass[src];
    std::memcpy(Current.data(), &image, sizeof image);
}

} // namespace morvex_device
