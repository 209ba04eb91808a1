#include "app/main/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app
{

namespace
{

// A folder of this user's alone: a real folder (not a link) owned by the user, with no access for others.
bool PrivateFolder(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The user's runtime folder when it is private; otherwise a folder of the user's own in the temporary
// folder, made 0700 (one left with wider access is closed first). Empty when neither can be had (the
// temporary folder holds another user's folder of that name).
QString SocketFolder(const QString& key)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && PrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + u'/' + key + QStringLiteral("-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return {};
    return PrivateFolder(own) ? own : QString();
}

} // namespace

bool PeerIsUser(qintptr fd, uid_t uid)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == uid;
}

QString SingleInstanceSocketPath(const QString& key)
{
    const QString folder = SocketFolder(key);
    return folder.isEmpty() ? QString() : folder + u'/' + key + QStringLiteral("-%1.sock").arg(::getuid());
}

SingleInstance::SingleInstance(const QString& key, int answerMs)
{
    const QString path = SingleInstanceSocketPath(key);
    // No folder of the user's own: nothing another user made is believed, and this copy runs.
    if (path.isEmpty())
        return;
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500) && PeerIsUser(probe.socketDescriptor(), ::getuid())) {
        probe.write("raise\n");
        probe.waitForBytesWritten(500);
        FRaised = ReadRaiseAnswer(probe, answerMs);
        probe.disconnectFromServer();
        FOtherRunning = true;
        return;
    }
    probe.abort();
    // Nobody of this user answers: a socket file left by a crashed copy is stale.
    QLocalServer::removeServer(path);
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(path)) {
        FListenError = QStringLiteral("cannot listen on '%1': %2").arg(path, FServer->errorString());
        FServer.reset();
        return;
    }
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] {
        while (QLocalSocket* s = FServer->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Only a start of the same user raises the window.
            if (!PeerIsUser(s->socketDescriptor(), ::getuid())) {
                s->abort();
                continue;
            }
            if (OnRaise)
                OnRaise();
            s->write("raised\n");
            s->flush();
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool ReadRaiseAnswer(QIODevice& probe, int answerMs)
{
    // The running copy answers once it has raised its window, which may be while the request is
    // still going out: that answer is buffered already and no further data comes.
    const QDeadlineTimer deadline(answerMs);
    while (!probe.canReadLine() && probe.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return probe.readAll().startsWith("raised");
}

} // namespace app
