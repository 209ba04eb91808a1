/*
 * Connects a non-blocking TCP socket to a dotted IPv4 address and moves bytes over it. Connect
 * sets no-delay and a small receive buffer, then starts the connect, whose outcome FinishConnect
 * reads once the socket is writable. FLock guards the descriptor wherever it is replaced or
 * checked in Connect, Close, Active and Send; Read and FinishConnect use it unlocked on the
 * owner's thread.
 */
#include "platform/TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{

bool TcpClient::Connect(const std::string& address, uint16_t port)
{
    Close();
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    // inet_pton accepts only a dotted IPv4 address, so host names are refused here without any
    // lookup.
    if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
        FError = "connect '" + address + "': not an IPv4 address";
        return false;
    }
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        FError = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int one = 1;
    ::setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A device's frames are short: a small receive window keeps what a device sends unasked from
    // piling up by the megabyte ahead of the answer the editor waits for.
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVBUF, &kReceiveBufferBytes, sizeof kReceiveBufferBytes);
    // EINPROGRESS means the connect is still under way; the caller waits for the socket to become
    // writable and then calls FinishConnect.
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
        FError = "connect '" + address + "': " + std::strerror(errno);
        return false;
    }
    std::lock_guard g(FLock);
    FFd = std::move(fd);
    FAddress = address;
    return true;
}

bool TcpClient::FinishConnect()
{
    int err = 0;
    socklen_t len = sizeof err;
    // SO_ERROR holds the pending connect's result; when getsockopt itself fails, its own errno is
    // reported instead.
    if (::getsockopt(FFd.Get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    if (err != 0) {
        FError = "connect '" + FAddress + "': " + std::strerror(err);
        return false;
    }
    return true;
}

void TcpClient::Close()
{
    std::lock_guard g(FLock);
    FFd.Reset();
    // Clearing FReadError means a later connection does not start with the old one's failure.
    FReadError = 0;
}

bool TcpClient::Active() const
{
    std::lock_guard g(FLock);
    return FFd.Valid();
}

int TcpClient::Read(uint8_t* buf, size_t max)
{
    ssize_t n = ::recv(FFd.Get(), buf, max, MSG_DONTWAIT);
    if (n >= 0)
        return static_cast<int>(n);
    // EINTR counts as nothing waiting, so the caller simply tries again on its next poll.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return -1;
    FReadError = errno;
    FError = "read '" + FAddress + "': " + std::strerror(errno);
    return -2;
}

int TcpClient::Send(const uint8_t* buf, size_t len)
{
    std::lock_guard g(FLock);
    if (!FFd.Valid())
        return -1;
    // With MSG_NOSIGNAL a peer that has gone gives -1 instead of a SIGPIPE; a partial send returns
    // the smaller count and leaves the rest to the caller.
    ssize_t n = ::send(FFd.Get(), buf, len, MSG_NOSIGNAL | MSG_DONTWAIT);
    return n < 0 ? -1 : static_cast<int>(n);
}

} // namespace platform
