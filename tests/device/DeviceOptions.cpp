/*
 * Parses the command line of the test device into DeviceOptions, including the fault settings that
 * make the device misbehave on purpose. ParseDeviceOptions walks the arguments with an ArgReader,
 * which holds the index and the error text. Each argument is offered first to ParseLinkOption and
 * then to ParseFaultOption, and each of these takes its own values by advancing the shared index.
 * A parser that knows an option but fails on it has already written the error. An unknown option,
 * or a missing --tcp or --pty without --help, gets an error here. DeviceUsage returns the matching
 * help text.
 */
#include "DeviceOptions.h"

#include <arpa/inet.h>
#include <charconv>

namespace morvex_device
{

namespace
{

bool ParseInt(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    // from_chars accepts no leading space or plus sign, and ptr must reach the end, so "12x"
    // fails. "-1" parses but fails a low bound of 0.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

bool ParseHex(const std::string& text, BSTM& bytes)
{
    // Each byte takes exactly two hex digits, so "0aFF" gives 0x0A and 0xFF, and an odd length is
    // rejected at once.
    if (text.empty() || text.size() % 2 != 0) {
        return false;
    }
    // Clearing first means a repeated --garbage replaces the bytes of an earlier one.
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || ptr != text.data() + i + 2) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

} // namespace

const char* DeviceUsage()
{
    return "usage: morvex-test-device (--tcp PORT | --pty) [options]\n"
           "  --tcp PORT        listen on 127.0.0.1:PORT (0 picks a port); prints \"PORT <n>\"\n"
           "  --host ADDR       listen on this loopback address (127.x.y.z) in place of 127.0.0.1\n"
           "  --log FILE        append each frame to FILE as the device takes it up, one line of hex each\n"
           "  --pty             open a pseudo-terminal in raw mode; prints \"PTY <path>\"\n"
           "  --id N            device id, 0..255 (default 1)\n"
           "  --identity TEXT   identity text answered to request 19\n"
           "  --lock PASS       start panel-locked with this 4-character password\n"
           "  --silent          never answer\n"
           "  --silent-after N  answer N frames of each link, then none\n"
           "  --delay MS        wait MS milliseconds before each reply\n"
           "  --delay-on-signal MS  from SIGUSR1 on, wait MS milliseconds before each reply\n"
           "  --chunk N         write replies in pieces of N bytes\n"
           "  --reply-id N      answer with source id N\n"
           "  --garbage HEX     write these bytes before every reply\n"
           "  --broken          damage the end markers of every reply\n"
           "  --drop-after N    close the link after answering N frames\n"
           "  --late N MS       answer frame N of each link MS milliseconds later\n"
           "  --double N        answer frame N of each link twice in one write (may be repeated)\n"
           "  --half-close N    after answering N frames, stop sending (half close) and keep listening\n"
           "  --flood           send level replies nobody asked for whenever no request waits\n"
           "  --noise           send line noise (bytes of no frame) whenever no request waits\n"
           "  --short-reply CODE BYTES LINKS  cut the payload of replies with code CODE to BYTES bytes on\n"
           "                    the first LINKS links (0: on every link)\n"
           "  --help            show this text\n"
           "Runs until SIGINT or SIGTERM.\n";
}

namespace
{

// The arguments read one option at a time: its values follow it.
struct ArgReader {
    const std::vector<std::string>& args;
    std::string& error;
    size_t i = 0;
    std::string arg; // the option being read

    // Consumes the next argument by advancing i, so the caller's loop increment then lands on the
    // next option.
    bool Value(std::string& out)
    {
        if (i + 1 >= args.size()) {
            error = "option " + arg + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    }
    // The error text names the option, the text given and the allowed range.
    bool Number(int low, int high, int& out)
    {
        std::string text;
        if (!Value(text)) {
            return false;
        }
        if (!ParseInt(text, low, high, out)) {
            error = "option " + arg + ": '" + text + "' is not a number from " + std::to_string(low) +
                    " to " + std::to_string(high);
            return false;
        }
        return true;
    }
};

// A fault option into faults; known is false when the option is none of them.
bool ParseFaultOption(ArgReader& r, DeviceFaults& faults, bool& known)
{
    const std::string& arg = r.arg;
    known = true;
    if (arg == "--silent") {
        // --silent is --silent-after 0: no frame is answered.
        faults.SilentAfter = 0;
        return true;
    }
    if (arg == "--silent-after") {
        return r.Number(0, 1000000, faults.SilentAfter);
    }
    if (arg == "--delay") {
        return r.Number(0, 600000, faults.ReplyDelayMs);
    }
    if (arg == "--chunk") {
        return r.Number(1, 4096, faults.ChunkSize);
    }
    if (arg == "--reply-id") {
        return r.Number(0, 255, faults.ReplyId);
    }
    if (arg == "--garbage") {
        std::string text;
        if (!r.Value(text)) {
            return false;
        }
        if (!ParseHex(text, faults.Garbage)) {
            r.error = "option --garbage: '" + text + "' is not an even number of hex digits";
            return false;
        }
        return true;
    }
    if (arg == "--broken") {
        faults.BrokenFrames = true;
        return true;
    }
    if (arg == "--drop-after") {
        return r.Number(1, 1000000, faults.DropAfter);
    }
    if (arg == "--late") {
        // The two values are read in order: the frame number first, then the delay.
        return r.Number(1, 1000000, faults.LateFrame) && r.Number(0, 600000, faults.LateMs);
    }
    if (arg == "--double") {
        int frame = 0;
        const bool ok = r.Number(1, 1000000, frame);
        // Each --double adds one frame number, so the option can be given several times.
        faults.DoubleFrames.push_back(frame);
        return ok;
    }
    if (arg == "--half-close") {
        return r.Number(1, 1000000, faults.HalfCloseAfter);
    }
    if (arg == "--flood" || arg == "--noise") {
        (arg == "--flood" ? faults.Flood : faults.Noise) = true;
        return true;
    }
    if (arg == "--short-reply") {
        int links = 0;
        const bool ok = r.Number(0, 255, faults.ShortReplyCode) && r.Number(0, 255, faults.ShortReplyBytes) &&
                        r.Number(0, 1000000, links);
        // A links count of 0 is stored as -1, which stands for every link. For example,
        // "--short-reply 5 2 0" gives code 5, 2 bytes and links -1.
        faults.ShortReplyLinks = links == 0 ? -1 : links;
        return ok;
    }
    known = false;
    return false;
}

// An option of the link and the device into options; known is false when the option is none of them.
bool ParseLinkOption(ArgReader& r, DeviceOptions& options, bool& known)
{
    const std::string& arg = r.arg;
    known = true;
    if (arg == "--help" || arg == "-h") {
        options.Help = true;
        return true;
    }
    if (arg == "--tcp" || arg == "--pty") {
        // Whichever of --tcp and --pty comes second is an error, even when it repeats the first.
        if (options.LinkMode != DeviceOptions::Mode::None) {
            r.error = "give only one of --tcp and --pty";
            return false;
        }
        options.LinkMode = arg == "--tcp" ? DeviceOptions::Mode::Tcp : DeviceOptions::Mode::Pty;
        // Only --tcp takes a port; 0 lets the device pick one.
        return arg != "--tcp" || r.Number(0, 65535, options.TcpPort);
    }
    if (arg == "--host") {
        std::string text;
        if (!r.Value(text)) {
            return false;
        }
        in_addr addr{};
        if (::inet_pton(AF_INET, text.c_str(), &addr) != 1 || (ntohl(addr.s_addr) >> 24) != 127) {
            r.error = "option --host: '" + text + "' is not a loopback address (127.x.y.z)";
            return false;
        }
        options.Host = ntohl(addr.s_addr);
        return true;
    }
    if (arg == "--lock") {
        if (!r.Value(options.LockPassword)) {
            return false;
        }
        // The password must be exactly 4 bytes long.
        if (options.LockPassword.size() != 4) {
            r.error = "option --lock: the password has 4 characters";
            return false;
        }
        return true;
    }
    if (arg == "--log" || arg == "--identity") {
        return r.Value(arg == "--log" ? options.LogPath : options.Identity);
    }
    if (arg == "--id" || arg == "--delay-on-signal") {
        return arg == "--id" ? r.Number(0, 255, options.Id) : r.Number(0, 600000, options.DelayOnSignalMs);
    }
    known = false;
    return false;
}

} // namespace

bool ParseDeviceOptions(const std::vector<std::string>& args, DeviceOptions& options, std::string& error)
{
    // Starts from defaults, so options from an earlier call do not carry over.
    options = DeviceOptions{};
    ArgReader r{args, error, 0, {}};
    for (; r.i < args.size(); ++r.i) {
        r.arg = args[r.i];
        bool known = false;
        if (ParseLinkOption(r, options, known)) {
            continue;
        }
        // A link option that was known but failed has already set the error through the reader.
        if (known) {
            return false;
        }
        if (ParseFaultOption(r, options.Faults, known)) {
            continue;
        }
        // A known fault option that failed has its error already; only an unknown option needs one
        // here.
        if (!known) {
            error = "unknown option '" + r.arg + "'";
        }
        return false;
    }
    // --help stands without a link mode, but the other arguments are still parsed, so "--help
    // --bogus" still fails.
    if (!options.Help && options.LinkMode == DeviceOptions::Mode::None) {
        error = "give --tcp PORT or --pty";
        return false;
    }
    return true;
}

} // namespace morvex_device
