// morvex-test-device: the device's side of the protocol on loopback TCP or a pseudo-terminal.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <vector>

#include "DeviceOptions.h"
#include "TestDevice.h"

using namespace morvex_device;

// Exits with 2 when the options do not parse, 1 when the log cannot be opened or the link cannot
// start, and 0 after a SIGINT or SIGTERM has stopped the device.
int main(int argc, char** argv)
{
    DeviceOptions options;
    std::string error;
    // Starts at argv + 1 so that the program name is not parsed as an option.
    if (!ParseDeviceOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "morvex-test-device: %s\n%s", error.c_str(), DeviceUsage());
        return 2;
    }
    if (options.Help) {
        std::fputs(DeviceUsage(), stdout);
        return 0;
    }

    // The device thread must not take the signals; the main thread waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    // The mask is set before the device is built or started, because threads inherit the mask of
    // the thread that creates them. The signals then stay pending until the sigwait below takes
    // them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // With SIGPIPE ignored, writing to a peer that has gone away fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // The cast keeps only the low eight bits of the id.
    TestDevice device(static_cast<uint8_t>(options.Id));
    device.SetFaults(options.Faults);
    if (!options.Identity.empty()) {
        device.SetIdentity(options.Identity);
    }
    if (!options.LockPassword.empty()) {
        device.SetLock(true, options.LockPassword.c_str());
    }
    FILE* log = nullptr;
    if (!options.LogPath.empty()) {
        log = std::fopen(options.LogPath.c_str(), "a");
        if (!log) {
            std::fprintf(stderr, "morvex-test-device: cannot open %s: %s\n", options.LogPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
        // Each frame becomes one line of two-digit hex bytes, flushed at once so the log can be
        // read while the device runs.
        device.OnFrame = [log](const BSTM& frame) {
            for (uint8_t b : frame) {
                std::fprintf(log, "%02X ", b);
            }
            std::fputc('\n', log);
            std::fflush(log);
        };
    }
    if (options.LinkMode == DeviceOptions::Mode::Tcp) {
        if (!device.StartTcp(static_cast<uint16_t>(options.TcpPort), &error, options.Host)) {
            std::fprintf(stderr, "morvex-test-device: %s\n", error.c_str());
            return 1;
        }
        std::printf("PORT %u\n", static_cast<unsigned>(device.Port()));
    } else {
        if (!device.StartPty(&error)) {
            std::fprintf(stderr, "morvex-test-device: %s\n", error.c_str());
            return 1;
        }
        std::printf("PTY %s\n", device.PtyPath().c_str());
    }
    // stdout may be fully buffered when it is a pipe, so the flush is what lets a launcher read
    // the PORT or PTY line before any signal comes.
    std::fflush(stdout);

    int signal = 0;
    // SIGUSR1 only updates the fault set and waits again, while SIGINT, SIGTERM or a failing
    // sigwait ends the loop. With DelayOnSignalMs 250, each SIGUSR1 sets ReplyDelayMs to 250. A
    // negative value leaves SIGUSR1 with no effect.
    while (sigwait(&signals, &signal) == 0 && signal == SIGUSR1) {
        if (options.DelayOnSignalMs >= 0) {
            DeviceFaults faults = device.Faults();
            faults.ReplyDelayMs = options.DelayOnSignalMs;
            device.SetFaults(faults);
        }
    }
    // The device is stopped before the log is closed, because OnFrame writes to that file.
    device.Stop();
    if (log) {
        std::fclose(log);
    }
    return 0;
}
