/*
 * Gives tests a raw link to the test device and a way to run the device as a child process.
 * TestLink owns one descriptor, which is a TCP socket, a raw pseudo-terminal or an adopted HID
 * report descriptor. It feeds the bytes it reads through a FrameReader into a queue of pending
 * frames, and ReadFrames and Request take from the front of that queue. ChildProcess forks and
 * execs a program with stdout and stderr on pipes, reads stdout line by line and reaps the process
 * with a time-out. Both classes share the Remaining and WaitReadable helpers for deadlines and
 * polling.
 */
#include "DeviceLinkHelpers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace morvex_device
{

namespace
{

// Returns the milliseconds left until the deadline, floored at 0, because poll would treat a
// negative time-out as waiting forever.
int Remaining(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Retries when a signal interrupts poll. It returns true only when poll reports the descriptor
// ready, and false on time-out or error.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    int got;
    do {
        got = ::poll(&p, 1, timeoutMs);
    } while (got < 0 && errno == EINTR);
    return got > 0;
}

} // namespace

TestLink::~TestLink()
{
    Close();
}

bool TestLink::ConnectTcp(int port, uint32_t host)
{
    // Closing first drops any earlier descriptor and any frames still buffered from it.
    Close();
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(host);
    if (FFd < 0 || ::connect(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Close();
        return false;
    }
    return true;
}

bool TestLink::OpenPty(const std::string& path)
{
    Close();
    // Raw mode keeps the terminal's line handling from changing or holding back frame bytes.
    FFd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (FFd < 0 || ::tcgetattr(FFd, &tio) != 0) {
        Close();
        return false;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(FFd, TCSANOW, &tio);
    return true;
}

void TestLink::AdoptHid(int fd, int reportLength)
{
    // The descriptor becomes this link's and is closed by Close. A reportLength above 0 switches
    // Send and ReadOnce to report framing.
    Close();
    FFd = fd;
    FReportLength = reportLength;
}

void TestLink::Close()
{
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    // Clearing the reader and the queue keeps half-read frames from one link from mixing into the
    // next.
    FReader.Clear();
    FPending.clear();
}

bool TestLink::Send(const BSTM& frame)
{
    BSTM bytes = frame;
    // A HID report starts with report id 0 and is padded with zeros up to the report length. For
    // example, a 10-byte frame with length 64 becomes 1 + 10 bytes, then 64.
    if (FReportLength > 0) {
        bytes.insert(bytes.begin(), 0);
        bytes.resize(std::max<size_t>(bytes.size(), static_cast<size_t>(FReportLength)), 0);
    }
    // send works only on sockets, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. On a
    // pty or HID descriptor send fails, and write carries the bytes.
    return ::send(FFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()) ||
           ::write(FFd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

BSTM TestLink::ReadOnce(int timeoutMs, bool* eof)
{
    if (eof) {
        *eof = false;
    }
    if (FFd < 0 || !WaitReadable(FFd, timeoutMs)) {
        return {};
    }
    uint8_t buffer[4096];
    const ssize_t got = ::read(FFd, buffer, sizeof buffer);
    // A read of 0 bytes or a failed read both count as the peer having closed.
    if (got <= 0) {
        if (eof) {
            *eof = true;
        }
        return {};
    }
    // Drops the report id byte that leads each HID report.
    const size_t skip = FReportLength > 0 ? 1 : 0;
    return BSTM(buffer + std::min<size_t>(skip, static_cast<size_t>(got)), buffer + got);
}

std::vector<BSTM> TestLink::ReadFrames(size_t count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reads until count frames are queued, the peer closes or the deadline passes. Frames beyond
    // count stay queued for the next call.
    while (FPending.size() < count) {
        bool eof = false;
        const BSTM bytes = ReadOnce(Remaining(deadline), &eof);
        if (bytes.empty()) {
            if (eof || Remaining(deadline) == 0) {
                break;
            }
            continue;
        }
        if (FReportLength > 0) {
            // Each report is decoded on its own, so the zero padding after one frame cannot run
            // into the next.
            FReader.Clear(); // the padding of a report is not part of the stream
        }
        FReader.Feed(bytes.data(), bytes.size(), FPending);
    }
    const size_t take = std::min(count, FPending.size());
    std::vector<BSTM> out(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(take));
    FPending.erase(FPending.begin(), FPending.begin() + static_cast<std::ptrdiff_t>(take));
    return out;
}

BSTM TestLink::Request(const LCmd& command, int timeoutMs)
{
    if (!Send(BuildFrame(command))) {
        return {};
    }
    // The reply is the first queued frame, which can be one left over from an earlier ReadFrames.
    auto frames = ReadFrames(1, timeoutMs);
    return frames.empty() ? BSTM{} : frames.front();
}

ChildProcess::~ChildProcess()
{
    // Asks the child to stop and waits up to 5 seconds; if it is still running, it is killed and
    // reaped.
    Terminate();
    WaitExit(5000);
    if (FPid > 0) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
    }
}

bool ChildProcess::Start(const std::vector<std::string>& args)
{
    int out[2], err[2];
    // O_CLOEXEC keeps these pipes out of other programs; dup2 below gives the child copies without
    // that flag, so only stdout and stderr survive execve.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& a : args) {
        // The pointers point into args, which stay alive until execve has used them. argv[0] must
        // be a path, because execve does not search PATH.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // The child ends with the thread that started it, even when the test is killed; only calls safe
    // after a fork run in it.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would come, so the child
        // exits at once.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    FOut = out[0];
    FErr = err[0];
    // The read ends are kept even when fork failed; the parent's write ends are already closed, so
    // reads see end of file once the child exits.
    if (pid < 0) {
        return false;
    }
    FPid = pid;
    return true;
}

std::string ChildProcess::ReadLine(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A line already buffered is returned before any new read. Text after the newline stays in
        // FOutBuffer for the next call.
        const size_t nl = FOutBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FOutBuffer.substr(0, nl);
            FOutBuffer.erase(0, nl + 1);
            return line;
        }
        if (FOut < 0 || !WaitReadable(FOut, Remaining(deadline))) {
            return {};
        }
        char buffer[256];
        const ssize_t got = ::read(FOut, buffer, sizeof buffer);
        if (got <= 0) {
            return {};
        }
        FOutBuffer.append(buffer, static_cast<size_t>(got));
    }
}

int ChildProcess::WaitExit(int timeoutMs, std::string* errorText)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (FErr >= 0) {
        char buffer[512];
        // stderr is drained until end of file or the deadline before waiting on the process, so a
        // child blocked on a full stderr pipe can still finish.
        while (WaitReadable(FErr, Remaining(deadline))) {
            const ssize_t got = ::read(FErr, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            if (errorText) {
                errorText->append(buffer, static_cast<size_t>(got));
            }
        }
    }
    int code = -1;
    while (FPid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(FPid, &status, WNOHANG);
        if (done == FPid) {
            // Exit status, or 128 plus the signal number: a child ended by SIGTERM (15) gives 143.
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            FPid = -1;
            break;
        }
        if (Remaining(deadline) == 0) {
            break;
        }
        ::usleep(10000);
    }
    // The pipes are closed only once the child has been reaped, so a call that timed out can be
    // followed by another.
    for (int* fd : {&FOut, &FErr}) {
        if (FPid < 0 && *fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    return code;
}

void ChildProcess::Terminate()
{
    // Only sends the signal; WaitExit collects the process.
    if (FPid > 0) {
        ::kill(FPid, SIGTERM);
    }
}

} // namespace morvex_device
