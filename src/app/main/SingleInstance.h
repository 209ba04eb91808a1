// One running editor per user: the first start listens on a socket in the user's runtime directory;
// a second start of the same user asks it to raise its window and ends. Another user's editor or any
// other window never counts. UI thread only.
#pragma once

#include <QString>
#include <functional>
#include <memory>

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

  private:
    bool FOtherRunning = false;
    bool FRaised = false;
    std::unique_ptr<QLocalServer> FServer;
};

// Reads the running copy's answer from probe, counting what has come in already and waiting at most
// answerMs for the rest: true when it says its window was raised.
bool ReadRaiseAnswer(QIODevice& probe, int answerMs);

} // namespace app
