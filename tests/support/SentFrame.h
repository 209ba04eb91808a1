// A command as a sink was handed it, for the tests that check what goes out.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace testapp
{

struct SentFrame {
    int code;
    std::vector<uint8_t> payload;
    bool noCoalesce = false;
    bool operator==(const SentFrame&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SentFrame& s)
{
    os << "{" << s.code << ", [";
    for (uint8_t b : s.payload)
        os << int(b) << " ";
    return os << "], " << (s.noCoalesce ? "appended" : "coalesced") << "}";
}

} // namespace testapp
