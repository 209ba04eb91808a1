// Helpers shared by the model tests: a recording sink and hex byte tables.
#pragma once

#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/CommandSink.h"
#include "proto/LCmd.h"

// One command as it reached the send path.
struct Sent {
    // The command's device id and code, its payload bytes, and the flag given to SendCommand; the
    // defaulted equality compares all four, so a whole recorded sequence can be checked with one
    // EXPECT_EQ.
    uint8_t id;
    uint8_t code;
    std::vector<uint8_t> payload;
    bool noCoalesce;

    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    // Lets gtest print a Sent on failure; the id, the code and each payload byte go through int,
    // so they print as numbers instead of characters.
    os << "{id " << int(s.id) << ", code " << int(s.code) << ", [";
    for (size_t i = 0; i < s.payload.size(); ++i)
        os << (i ? " " : "") << int(s.payload[i]);
    return os << "], " << (s.noCoalesce ? "append" : "coalesce") << "}";
}

class RecordingSink : public CommandSink
{
  public:
    void SendCommand(const LCmd& cmd, bool noCoalesce) override
    {
        // Records instead of sending: each call appends one Sent, so the vector keeps the exact
        // order of the commands.
        sent.push_back({cmd.GetId(), cmd.GetCode(), cmd.GetPayload(), noCoalesce});
    }
    int GetDeviceId() const override { return deviceId; }
    void Changed(const LChange& what) override
    {
        // Only channel and preset-name changes are kept; any other kind of change is dropped.
        if (what.what == LChange::What::Channel)
            marked.push_back(what.channel);
        else if (what.what == LChange::What::PresetName)
            names.emplace_back(what.preset, what.name);
    }

    // Returned by GetDeviceId; tests that compare recorded device ids rely on this default of 1.
    int deviceId = 1;
    std::vector<Sent> sent;
    std::vector<int> marked;
    std::vector<std::pair<int, std::string>> names;
};

// Bytes from hex text; blanks between digit pairs are ignored.
inline std::vector<uint8_t> Hex(std::initializer_list<const char*> parts)
{
    std::vector<uint8_t> out;
    auto digit = [](char c) {
        // Maps 0-9 and a-f in either case to 0..15; other characters are not checked.
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    };
    for (const char* p : parts) {
        std::string s;
        for (; *p; ++p)
            if (!std::isspace(static_cast<unsigned char>(*p)))
                s.push_back(*p);
        // Pairs are taken within each part after its blanks are removed, so a pair never spans two
        // parts and a lone trailing digit is dropped, e.g. {"0a 1"} gives only {0x0A}.
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            out.push_back(static_cast<uint8_t>(digit(s[i]) * 16 + digit(s[i + 1])));
    }
    return out;
}

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}
