/*
 * A simulated device for tests that answers a framed request/reply protocol over one of three
 * links: a loopback TCP listener, a pseudo-terminal, or a Unix sequenced-packet socket pair
 * carrying fixed-length reports. Each Start method opens a wake pipe and then spawns one worker
 * thread that runs Serve on the link. Stop writes to that pipe so any poll in WaitFor returns,
 * then joins the thread and closes every descriptor. Serve splits incoming bytes into frames with
 * FrameReader and hands each frame to HandleFrame, which records it, asks FState for a reply and
 * applies the DeviceFaults settings (loss, silence, delay, hold, chunking, garbage, doubling,
 * flood, half-close, drop). FMutex guards the state shared with test threads, and FChanged wakes
 * waiters in WaitForFrames and WaitForConnections.
 */
#include "TestDevice.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "FrameReader.h"

namespace morvex_device
{

namespace
{

// Formats "what: <strerror(errno)>" into error only when a sink is given, so errno must still hold
// the failing call's value.
void SetError(std::string* error, const std::string& what)
{
    if (error) {
        *error = what + ": " + std::strerror(errno);
    }
}

// Resetting to -1 makes a second call a no-op, which matters because error paths, RunSingle and
// the destructor can all reach Stop.
void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Adds O_NONBLOCK while keeping the other status flags; returns false if either fcntl call fails.
bool SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

TestDevice::TestDevice(uint8_t id) : FId(id) {}

// The worker thread uses this object, so it must be stopped and joined before any member is
// destroyed.
TestDevice::~TestDevice()
{
    Stop();
}

// Every Start method goes through this first. A running thread makes a second start fail. A fresh
// wake pipe and a cleared FStopping let a stopped device be started again.
bool TestDevice::OpenWake(std::string* error)
{
    if (FThread.joinable()) {
        if (error) {
            *error = "test device already started";
        }
        return false;
    }
    if (::pipe2(FWake, O_NONBLOCK | O_CLOEXEC) != 0) {
        SetError(error, "pipe");
        return false;
    }
    FStopping = false;
    return true;
}

// host is in host byte order, and only a top byte of 127 is accepted; for example, 0x7F000001 is
// 127.0.0.1. Port 0 lets the kernel pick a port, which is read back into FPort. Every failure
// after OpenWake calls Stop to release what was opened.
bool TestDevice::StartTcp(uint16_t port, std::string* error, uint32_t host)
{
    if ((host >> 24) != 127) {
        SetError(error, "not a loopback address");
        return false;
    }
    if (!OpenWake(error)) {
        return false;
    }
    FListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FListenFd < 0) {
        SetError(error, "socket");
        Stop();
        return false;
    }
    // SO_REUSEADDR lets a test bind a port still held in TIME_WAIT by an earlier connection.
    const int one = 1;
    ::setsockopt(FListenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(host);
    if (::bind(FListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
        SetError(error, std::string("bind ") + text + ":" + std::to_string(port));
        Stop();
        return false;
    }
    // RunTcp serves one connection at a time, so further clients wait in this backlog of 4.
    if (::listen(FListenFd, 4) != 0) {
        SetError(error, "listen");
        Stop();
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(FListenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    // The thread starts only once every descriptor is ready. From here on, joinable() rejects
    // another start until Stop.
    FThread = std::thread([this] { RunTcp(); });
    return true;
}

// The master side becomes the device's link, and the slave path in FPtyPath is what the editor
// opens. The device also keeps its own slave descriptor, which it uses for terminal settings and,
// in RunSingle, to inspect the input queue.
bool TestDevice::StartPty(std::string* error)
{
    if (!OpenWake(error)) {
        return false;
    }
    FLinkFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FLinkFd < 0 || ::grantpt(FLinkFd) != 0 || ::unlockpt(FLinkFd) != 0) {
        SetError(error, "posix_openpt");
        Stop();
        return false;
    }
    char path[128];
    if (::ptsname_r(FLinkFd, path, sizeof path) != 0) {
        SetError(error, "ptsname");
        Stop();
        return false;
    }
    FPtyPath = path;
    FSlaveFd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FSlaveFd < 0) {
        SetError(error, "open '" + FPtyPath + "'");
        Stop();
        return false;
    }
    // Raw mode turns off echo, line editing and byte translation so frame bytes pass unchanged.
    termios tio{};
    if (::tcgetattr(FSlaveFd, &tio) != 0) {
        SetError(error, "tcgetattr '" + FPtyPath + "'");
        Stop();
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    // Only the master is made nonblocking; Serve reads it only after WaitFor reports it ready.
    if (::tcsetattr(FSlaveFd, TCSANOW, &tio) != 0 || !SetNonBlocking(FLinkFd)) {
        SetError(error, "raw mode '" + FPtyPath + "'");
        Stop();
        return false;
    }
    FThread = std::thread([this] { RunSingle(FLinkFd); });
    return true;
}

// Returns the other end of the pair for the caller to use as its link, or -1 on failure; the
// caller owns and closes that descriptor. SOCK_SEQPACKET keeps message boundaries, so each read in
// Serve sees exactly one report. Report lengths below 2 are raised to 2, which leaves room for the
// id byte and one data byte. A positive FReportLength switches Serve, SendReply, FloodOnce and
// NoiseOnce into report mode.
int TestDevice::StartHidPair(int reportLength, std::string* error)
{
    if (!OpenWake(error)) {
        return -1;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        SetError(error, "socketpair");
        Stop();
        return -1;
    }
    FLinkFd = pair[0];
    SetNonBlocking(FLinkFd);
    FReportLength = std::max(reportLength, 2);
    FThread = std::thread([this] { RunSingle(FLinkFd); });
    return pair[1];
}

// FStopping is set before the wake byte so a loop sees it either way. The wake byte is never read
// back, so every later WaitFor returns Stopped until OpenWake makes a new pipe. The join comes
// before the closes because the worker still uses the descriptors.
void TestDevice::Stop()
{
    FStopping = true;
    if (FWake[1] >= 0) {
        const char byte = 'x';
        [[maybe_unused]] ssize_t ignored = ::write(FWake[1], &byte, 1);
    }
    if (FThread.joinable()) {
        FThread.join();
    }
    CloseFd(FListenFd);
    CloseFd(FLinkFd);
    CloseFd(FSlaveFd);
    CloseFd(FWake[0]);
    CloseFd(FWake[1]);
    SetLinkOpen(false);
    FChanged.notify_all();
}

// A negative fd polls only the wake pipe, which turns this into an interruptible sleep, and a
// negative timeoutMs waits without limit. Ready also covers error or hang-up events on fd. A poll
// error other than EINTR counts as Stopped.
TestDevice::Wait TestDevice::WaitFor(int fd, short events, int timeoutMs) const
{
    pollfd fds[2] = {{FWake[0], POLLIN, 0}, {fd, events, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (FStopping) {
            return Wait::Stopped;
        }
        // The remaining time is recomputed on each pass, so an EINTR retry never extends the wait.
        // For example, a 100 ms wait interrupted at 30 ms polls again for about 70 ms.
        int wait = -1;
        if (timeoutMs >= 0) {
            // Rounded up: a pause of 1 ms lasts at least 1 ms.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        const int got = ::poll(fds, fd >= 0 ? 2 : 1, wait);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (FStopping || (got > 0 && fds[0].revents != 0)) {
            return Wait::Stopped;
        }
        if (got > 0) {
            return Wait::Ready;
        }
        return got == 0 ? Wait::Timeout : Wait::Stopped;
    }
}

// Returns true only if the whole pause elapsed, or at once when ms <= 0; false means a stop cut it
// short, and callers then give up their work.
bool TestDevice::Pause(int ms) const
{
    return ms <= 0 || WaitFor(-1, 0, ms) == Wait::Timeout;
}

// MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. A pty master is not a socket,
// so send fails with ENOTSOCK and write is used instead. A partial write advances the buffer,
// EAGAIN waits for POLLOUT until stop, and any other failure or zero-byte write returns false.
bool TestDevice::WriteAll(int fd, const uint8_t* data, size_t size) const
{
    while (size > 0) {
        const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL);
        const ssize_t done = put < 0 && errno == ENOTSOCK ? ::write(fd, data, size) : put;
        if (done > 0) {
            data += done;
            size -= static_cast<size_t>(done);
            continue;
        }
        if (done < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (WaitFor(fd, POLLOUT, -1) != Wait::Ready) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

// A failed accept, such as a client that left before being accepted, only loops back to wait. The
// loop ends once WaitFor reports a stop.
void TestDevice::RunTcp()
{
    while (WaitFor(FListenFd, POLLIN, -1) == Wait::Ready) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // TCP_NODELAY sends each small reply at once instead of holding it back to be combined
        // with later data.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // A device holds a few kilobytes to send, not the megabytes a loopback socket would queue.
        const int sendBuffer = 8192;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        Serve(fd);
        ::close(fd);
    }
}

// A pty or socket pair has a single link with no reconnect. When Serve ends on its own rather than
// through Stop, the link is closed so the editor sees the device disappear.
void TestDevice::RunSingle(int fd)
{
    Serve(fd);
    if (!FStopping) {
        // A pty's hang-up discards what the editor has not read yet: let it read the last reply first.
        // The bytes reach the terminal's input queue a moment after the write.
        Pause(FSlaveFd >= 0 ? 50 : 0);
        // Waits in 10 ms steps, at most 100 of them (about one second), while the slave input
        // queue still holds unread bytes. It stops early on an ioctl failure, an empty queue or a
        // stop.
        for (int i = 0; FSlaveFd >= 0 && i < 100; ++i) {
            int pending = 0;
            if (::ioctl(FSlaveFd, TIOCINQ, &pending) != 0 || pending == 0 || !Pause(10)) {
                break;
            }
        }
        // Dropped or closed by the peer: the device is gone for the editor.
        std::lock_guard lock(FMutex);
        ::close(FLinkFd);
        // Setting -1 under the lock keeps Stop's CloseFd from closing these numbers a second time
        // after they may have been reused.
        FLinkFd = -1;
        if (FSlaveFd >= 0) {
            ::close(FSlaveFd);
            FSlaveFd = -1;
        }
    }
}

// Opening a link counts a new connection and resets the per-link frame count and the half-close
// flag, so link-based faults start fresh. The notify wakes WaitForConnections.
void TestDevice::SetLinkOpen(bool open)
{
    std::lock_guard lock(FMutex);
    FLinkOpen = open;
    if (open) {
        ++FConnections;
        FLinkFrames = 0;
        FHalfClosed = false;
    }
    FChanged.notify_all();
}

void TestDevice::Serve(int fd)
{
    SetLinkOpen(true);
    FrameReader reader;
    int count = 0;
    BSTM previous; // the link's frame before (a frame the same is one written again)
    // In report mode each read returns one packet whose first byte is the report id.
    const bool packets = FReportLength > 0;
    std::vector<uint8_t> buffer(4096);
    size_t floodLeft = 0;
    bool floodStarted = false;
    // A pty has no connect: the editor opens its end and discards what was written before. The link
    // starts with the editor's first bytes there.
    bool heard = FSlaveFd < 0;
    for (;;) {
        // Faults are read again on every pass so a test can change them while the link is live.
        const DeviceFaults faults = Faults();
        const bool stream = faults.Flood || faults.Noise;
        // The flood waits until the peer has been heard and count has reached FloodFrom;
        // FloodBytes 0 means no limit (SIZE_MAX). Turning both Flood and Noise off resets
        // floodStarted, so turning one back on starts a new budget.
        if (stream && !floodStarted && heard && count >= faults.FloodFrom) {
            floodStarted = true;
            floodLeft = faults.FloodBytes > 0 ? faults.FloodBytes : SIZE_MAX;
        } else if (!stream) {
            floodStarted = false;
        }
        const bool flood = floodStarted && floodLeft > 0;
        // While flooding, the read check does not wait, so incoming frames still go ahead of flood
        // output.
        const Wait wait = WaitFor(fd, POLLIN, flood ? 0 : -1);
        if (wait == Wait::Timeout && flood) {
            // As fast as the line takes it: while the editor has not read what went out before, the
            // device goes on hearing its frames instead of waiting in a write.
            if (WaitFor(fd, POLLOUT, 0) != Wait::Ready) {
                // The link cannot take more yet, so the loop listens for input for 1 ms and tries
                // again.
                if (WaitFor(fd, POLLIN, 1) == Wait::Stopped) {
                    break;
                }
                continue;
            }
            const bool paced = faults.FloodPauseMs > 0;
            // A paced flood sends smaller batches per step: 16 noise bytes or 1 frame, instead of
            // 64 bytes or 8 frames.
            const bool sent = faults.Noise ? NoiseOnce(fd, floodLeft, paced ? 16 : 64)
                                           : FloodOnce(fd, floodLeft, paced ? 1 : 8);
            if (!sent || !Pause(faults.FloodPauseMs)) {
                break;
            }
            continue;
        }
        if (wait != Wait::Ready) {
            break;
        }
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // A read of 0 means the peer closed; other read errors also end the link.
        if (got <= 0) {
            break;
        }
        heard = true;
        std::vector<BSTM> frames;
        if (packets) {
            // Report id first; the padding after the frame is skipped by the reader.
            reader.Clear();
            if (got > 1) {
                reader.Feed(buffer.data() + 1, static_cast<size_t>(got - 1), frames);
            }
        } else {
            reader.Feed(buffer.data(), static_cast<size_t>(got), frames);
        }
        bool keep = true;
        for (size_t i = 0; i < frames.size(); ++i) {
            const bool again = frames[i] == previous;
            previous = frames[i];
            // count runs across the whole link. nextIn tells HandleFrame that another frame from
            // the same read follows, which rules out holding.
            if (!HandleFrame(fd, frames[i], ++count, i + 1 < frames.size(), again)) {
                keep = false;
                break;
            }
        }
        if (!keep || FStopping) {
            break;
        }
    }
    SetLinkOpen(false);
}

// Returns false to end the link. A frame lost through LoseFrame (matched against the link's frame
// count; 2 drops the second frame) or through the Lose predicate is never recorded, passed to
// OnFrame or answered.
bool TestDevice::HandleFrame(int fd, const BSTM& frame, int count, bool nextIn, bool again)
{
    {
        std::unique_lock lock(FMutex);
        if (count == FFaults.LoseFrame || (FFaults.Lose && FFaults.Lose(frame))) {
            lock.unlock();
            Tell(Answering::Never, 0, again);
            return true;
        }
    }
    if (OnFrame) {
        OnFrame(frame);
    }
    // Everything the reply needs is copied under one lock, so the reply is built and sent without
    // holding FMutex.
    const LCmd request(frame);
    DeviceFaults faults;
    std::optional<Reply> reply;
    uint8_t id;
    bool halfClosed;
    int link;
    {
        std::lock_guard lock(FMutex);
        FReceived.push_back(frame);
        ++FLinkFrames;
        faults = FFaults;
        id = FId;
        // Answer may return no reply; the device then stays silent and reports Never.
        reply = FState.Answer(request);
        halfClosed = FHalfClosed;
        link = FConnections;
        FChanged.notify_all();
    }
    // With SilentAfter 2, frames 1 and 2 are answered and later frames are not; a negative value
    // turns this off.
    const bool silent = halfClosed || (faults.SilentAfter >= 0 && count > faults.SilentAfter);
    if (reply && !silent) {
        if (!Answer(fd, request, std::move(*reply), faults, {id, link, count, nextIn, again})) {
            return false;
        }
    } else {
        Tell(Answering::Never, 0, again);
    }
    // The half-close follows this frame's reply. Later frames still arrive, but FHalfClosed
    // silences them and makes floods idle.
    if (count == faults.HalfCloseAfter) {
        // The device stops sending (a TCP FIN; a socket pair's reads end) and keeps listening.
        ::shutdown(fd, SHUT_WR);
        std::lock_guard lock(FMutex);
        FHalfClosed = true;
    }
    // With DropAfter 3, the link closes right after the third frame is handled; a negative value
    // never drops.
    return !FStopping && (faults.DropAfter < 0 || count < faults.DropAfter);
}

bool TestDevice::Answer(int fd, const LCmd& request, Reply reply, const DeviceFaults& faults,
                        const Incoming& in)
{
    const int count = in.count;
    // The payload is truncated only for the matching code and only on the first ShortReplyLinks
    // connections (negative means all), so a reconnect can receive the full reply.
    if (reply.Code == faults.ShortReplyCode &&
        (faults.ShortReplyLinks < 0 || in.link <= faults.ShortReplyLinks) &&
        reply.Payload.size() > static_cast<size_t>(faults.ShortReplyBytes)) {
        reply.Payload.resize(static_cast<size_t>(faults.ShortReplyBytes));
    }
    const uint8_t source = faults.ReplyId >= 0 ? static_cast<uint8_t>(faults.ReplyId) : in.id;
    BSTM bytes = BuildReplyFrame(source, reply.Code, reply.Payload);
    if (faults.BrokenFrames) {
        bytes[bytes.size() - 3] = 0x00;
        bytes[bytes.size() - 2] = 0x00;
    }
    bool rewritten = false;
    if (faults.Rewrite) {
        BSTM made = faults.Rewrite(request, bytes);
        // Only a rewrite that changed the bytes counts; such a reply counts as an answer only when
        // RewriteAnswers is set.
        rewritten = made != bytes;
        bytes = std::move(made);
    }
    // Only the last frame of a read can be held. Its reply waits up to HoldMs or until the peer
    // sends more, whichever comes first.
    const bool hold = !in.nextIn && std::find(faults.HoldFrames.begin(), faults.HoldFrames.end(), count) !=
                                        faults.HoldFrames.end();
    // ReplyDelayMs 20 plus LateMs 100 on the LateFrame gives 120 ms. A 10-byte stream reply with
    // ChunkSize 4 and ChunkPauseMs 5 adds 10 ms, so late is 130.
    const int delay = faults.ReplyDelayMs + (count == faults.LateFrame ? faults.LateMs : 0);
    const int late = delay + PiecesPause(bytes.size(), faults);
    const bool answers = !bytes.empty() && source == in.id && !faults.BrokenFrames &&
                         faults.Garbage.empty() && (!rewritten || faults.RewriteAnswers);
    // The plan is reported before any waiting, so observers know in advance whether and when a
    // valid reply will come.
    Tell(!answers ? Answering::Never
         : hold   ? Answering::Held
         : late   ? Answering::Later
                  : Answering::Now,
         late, in.again);
    // A stop during the delay or the hold ends the link with nothing sent; a hold ending in Ready
    // or Timeout goes on to send.
    if (!Pause(delay)) {
        return false;
    }
    if (hold && WaitFor(fd, POLLIN, faults.HoldMs) == Wait::Stopped) {
        return false;
    }
    if (!faults.Garbage.empty()) {
        SendReply(fd, faults.Garbage, faults, false);
    }
    // An observer that was told Held or Later also gets Sent when the last reply bytes go out.
    bool tellSent = answers && (hold || late > 0);
    if (!bytes.empty() && std::find(faults.DoubleFrames.begin(), faults.DoubleFrames.end(), count) !=
                              faults.DoubleFrames.end()) {
        // In report mode the copy goes out as a separate first report that carries the Sent
        // notice; std::exchange clears it for the second. In stream mode the frame is appended to
        // itself.
        if (FReportLength > 0) {
            SendReply(fd, bytes, faults, std::exchange(tellSent, false));
        } else {
            bytes.insert(bytes.end(), bytes.begin(), bytes.end());
        }
    }
    if (!bytes.empty()) {
        SendReply(fd, bytes, faults, tellSent);
    }
    return true;
}

// Builds an unsolicited code-64 reply holding the current levels. It takes the same ReplyId
// override as Answer.
BSTM TestDevice::FloodFrame() const
{
    std::lock_guard lock(FMutex);
    const uint8_t id = FFaults.ReplyId >= 0 ? static_cast<uint8_t>(FFaults.ReplyId) : FId;
    return BuildReplyFrame(id, 64, DeviceState::EncodeLevels(FState.Levels, FState.LevelFlags));
}

// While half-closed this sends nothing and sleeps 5 ms, returning false only on stop.
bool TestDevice::FloodOnce(int fd, size_t& bytesLeft, size_t most)
{
    {
        std::lock_guard lock(FMutex);
        if (FHalfClosed) {
            return Pause(5);
        }
    }
    const BSTM bytes = FloodFrame();
    // Whole replies only: a bounded flood ends with the last one that fits.
    const size_t count = std::min(most, bytesLeft / bytes.size());
    if (count == 0) {
        bytesLeft = 0;
        return true;
    }
    bytesLeft -= count * bytes.size();
    if (FReportLength > 0) {
        for (size_t i = 0; i < count; ++i) {
            BSTM report{0};
            report.insert(report.end(), bytes.begin(), bytes.end());
            // Each frame becomes its own report with id 0, zero-padded to FReportLength; a longer
            // frame keeps its size.
            report.resize(std::max(report.size(), static_cast<size_t>(FReportLength)), 0);
            ++FFloodWritten; // counted first: the peer may read it before the write returns
            if (!WriteAll(fd, report.data(), report.size())) {
                return false;
            }
        }
        return true;
    }
    // Stream mode joins the frames into one buffer, counts them before writing, and sends it with
    // one WriteAll.
    BSTM batch;
    for (size_t i = 0; i < count; ++i) {
        batch.insert(batch.end(), bytes.begin(), bytes.end());
    }
    FFloodWritten += count;
    return WriteAll(fd, batch.data(), batch.size());
}

bool TestDevice::NoiseOnce(int fd, size_t& bytesLeft, size_t most)
{
    // No 0x10: nothing in it can begin a frame.
    static constexpr uint8_t kNoise[] = {0x55, 0xAA, 0x00, 0xFF, 0x03, 0x11, 0x13, 0x0A,
                                         0x0D, 0x02, 0x01, 0x40, 0x7E, 0x81, 0xC3, 0x3C};
    {
        std::lock_guard lock(FMutex);
        if (FHalfClosed) {
            return Pause(5);
        }
    }
    // A report holds FReportLength - 1 noise bytes after its id and is not padded. For example,
    // 64, 64 and 1000 give 63 bytes. A count of 0 writes nothing and returns true.
    const size_t room = FReportLength > 0 ? static_cast<size_t>(FReportLength - 1) : most;
    const size_t count = std::min({most, room, bytesLeft});
    bytesLeft -= count;
    BSTM bytes;
    if (FReportLength > 0) {
        bytes.push_back(0); // the report id
    }
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(kNoise[i % sizeof kNoise]);
    }
    FNoiseWritten += count;
    return count == 0 || WriteAll(fd, bytes.data(), bytes.size());
}

// Report mode sends one zero-padded report with id 0 and ignores chunking. Stream mode splits the
// bytes into ChunkSize pieces separated by ChunkPauseMs, and a stop during a pause abandons the
// rest.
void TestDevice::SendReply(int fd, const BSTM& bytes, const DeviceFaults& faults, bool tellSent)
{
    if (FReportLength > 0) {
        BSTM report{0};
        report.insert(report.end(), bytes.begin(), bytes.end());
        if (report.size() < static_cast<size_t>(FReportLength)) {
            report.resize(static_cast<size_t>(FReportLength), 0);
        }
        if (tellSent) {
            Tell(Answering::Sent);
        }
        WriteAll(fd, report.data(), report.size());
        return;
    }
    const size_t piece = faults.ChunkSize > 0 ? static_cast<size_t>(faults.ChunkSize) : bytes.size();
    for (size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0 && !Pause(faults.ChunkPauseMs)) {
            return;
        }
        // A 10-byte reply in 4-byte pieces is written at offsets 0, 4 and 8, and Sent is reported
        // just before the piece at 8.
        if (tellSent && at + piece >= bytes.size()) {
            Tell(Answering::Sent); // with its last piece the reply is whole
        }
        if (!WriteAll(fd, bytes.data() + at, std::min(piece, bytes.size() - at))) {
            return;
        }
    }
}

// Rounds up to whole pieces and counts one pause between each pair, matching SendReply; it is 0 in
// report mode or without chunking.
int TestDevice::PiecesPause(size_t size, const DeviceFaults& faults) const
{
    if (FReportLength > 0 || faults.ChunkSize <= 0 || size == 0) {
        return 0;
    }
    const size_t pieces =
        (size + static_cast<size_t>(faults.ChunkSize) - 1) / static_cast<size_t>(faults.ChunkSize);
    return static_cast<int>(pieces - 1) * faults.ChunkPauseMs;
}

// Runs the observer on the calling thread, outside FMutex in every caller here.
void TestDevice::Tell(Answering how, int lateMs, bool again) const
{
    if (OnAnswering) {
        OnAnswering(how, lateMs, again);
    }
}

// The accessors below take FMutex, so test threads can call them while the worker runs.
uint8_t TestDevice::Id() const
{
    std::lock_guard lock(FMutex);
    return FId;
}

void TestDevice::SetId(uint8_t id)
{
    std::lock_guard lock(FMutex);
    FId = id;
}

DeviceFaults TestDevice::Faults() const
{
    std::lock_guard lock(FMutex);
    return FFaults;
}

void TestDevice::SetFaults(const DeviceFaults& faults)
{
    std::lock_guard lock(FMutex);
    FFaults = faults;
}

ParamImage TestDevice::Image() const
{
    std::lock_guard lock(FMutex);
    return FState.Image();
}

void TestDevice::SetImage(const ParamImage& image)
{
    std::lock_guard lock(FMutex);
    FState.SetImage(image);
}

void TestDevice::SetIdentity(const std::string& identity)
{
    std::lock_guard lock(FMutex);
    FState.Identity = identity;
}

// Copies exactly four characters, so password4 must point to at least four; null leaves the
// password unchanged.
void TestDevice::SetLock(bool locked, const char* password4)
{
    std::lock_guard lock(FMutex);
    FState.Locked = locked;
    if (password4) {
        std::copy_n(password4, 4, FState.Password.begin());
    }
}

void TestDevice::SetLevels(const std::array<float, kLevelSlots>& levels, uint16_t flags)
{
    std::lock_guard lock(FMutex);
    FState.Levels = levels;
    FState.LevelFlags = flags;
}

void TestDevice::SetLevelScript(const std::vector<LevelStep>& steps)
{
    std::lock_guard lock(FMutex);
    FState.LevelScript.assign(steps.begin(), steps.end());
}

bool TestDevice::LevelScriptDone() const
{
    std::lock_guard lock(FMutex);
    return FState.LevelScript.empty();
}

int TestDevice::LevelRequests() const
{
    std::lock_guard lock(FMutex);
    return FState.LevelRequests;
}

std::vector<BSTM> TestDevice::ReceivedFrames() const
{
    std::lock_guard lock(FMutex);
    return FReceived;
}

std::vector<uint8_t> TestDevice::ReceivedCodes() const
{
    std::lock_guard lock(FMutex);
    std::vector<uint8_t> codes;
    for (const BSTM& frame : FReceived) {
        codes.push_back(LCmd(frame).GetCode());
    }
    return codes;
}

void TestDevice::ClearReceived()
{
    std::lock_guard lock(FMutex);
    FReceived.clear();
}

// Counts all recorded frames, including those from earlier links unless ClearReceived was called.
// Returns false on timeout; HandleFrame notifies after each recorded frame.
bool TestDevice::WaitForFrames(size_t count, int timeoutMs) const
{
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return FReceived.size() >= count; });
}

int TestDevice::Connections() const
{
    std::lock_guard lock(FMutex);
    return FConnections;
}

// FConnections grows with each opened link, and nothing in this class resets it.
bool TestDevice::WaitForConnections(int count, int timeoutMs) const
{
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return FConnections >= count; });
}

bool TestDevice::LinkOpen() const
{
    std::lock_guard lock(FMutex);
    return FLinkOpen;
}

// Counts frames handled on the current or most recent link, excluding lost frames.
int TestDevice::LinkFrames() const
{
    std::lock_guard lock(FMutex);
    return FLinkFrames;
}

} // namespace morvex_device
