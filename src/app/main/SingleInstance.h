// One running editor per user: the first start listens on a socket in a folder of the user's own (the
// runtime directory when it is private, else a 0700 folder in the temporary folder); a second start of
// the same user asks it to raise its window and ends. Only a peer of the same user is believed: another
// user's socket or editor never counts. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

class QIODevice;
class QLocalServer;

namespace app
{

class SingleInstance
{
  public:
    // key: the socket name (one per user is made from it).
    // answerMs: how long a second start waits for the running copy's answer (one still building its
    // window on a busy machine answers late; the second start has nothing else to do).
    explicit SingleInstance(const QString& key, int answerMs = 5000);
    ~SingleInstance();
    // True when another copy for this user runs; it has then been asked to raise its window.
    bool OtherRunning() const { return FOtherRunning; }
    // True when that copy answered that its window was raised.
    bool Raised() const { return FRaised; }
    // Called in the running copy when a second start asks for its window.
    std::function<void()> OnRaise;
    // Why this copy cannot be found by a second start (the socket's path and the reason it could not
    // listen there); empty when it listens or another copy runs.
    const QString& ListenError() const { return FListenError; }

  private:
    bool FOtherRunning = false;
    bool FRaised = false;
    QString FListenError;
    std::unique_ptr<QLocalServer> FServer;
};

// The socket's path for this key and user; empty when no folder of the user's own can be had.
QString SingleInstanceSocketPath(const QString& key);
// The peer of the connected local socket fd runs as uid.
bool PeerIsUser(qintptr fd, uid_t uid);

// Reads the running copy's answer from probe, counting what has come in already and waiting at most
// answerMs for the rest: true when it says its window was raised.
bool ReadRaiseAnswer(QIODevice& probe, int answerMs);

} // namespace app
