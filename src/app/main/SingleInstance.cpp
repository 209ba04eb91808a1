#include "app/main/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace app
{

namespace
{

QString SocketPath(const QString& key)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + u'/' + key + QStringLiteral("-%1.sock").arg(getuid());
}

} // namespace

SingleInstance::SingleInstance(const QString& key, int answerMs)
{
    const QString path = SocketPath(key);
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.write("raise\n");
        probe.waitForBytesWritten(500);
        FRaised = ReadRaiseAnswer(probe, answerMs);
        probe.disconnectFromServer();
        FOtherRunning = true;
        return;
    }
    // Nobody answers: a socket file left by a crashed copy is stale.
    QLocalServer::removeServer(path);
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    FServer->listen(path);
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] {
        while (QLocalSocket* s = FServer->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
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
