// The user's input while the program waits in a loop of its own: what the window system delivers
// meanwhile (pointer, wheel, keys, close requests) is kept from the windows it was aimed at, but for
// the window the wait admits (its own box, from when it shows). Input made before a window showed was
// aimed at the windows under it, so it never reaches that window. Release() hands what was held to
// its windows, in its order, once the loop that holds it has returned; a hold ended otherwise drops it.
// UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

class QEvent;

namespace fw
{

class TInputHold : public QObject
{
  public:
    TInputHold();
    ~TInputHold() override;
    TInputHold(const TInputHold&) = delete;
    TInputHold& operator=(const TInputHold&) = delete;

    // Input aimed at this window reaches it from now on.
    void Admit(QWindow* window);
    // Ends the hold. From the event loop, after the handler running now: each event held goes to its
    // window where that window is still shown and no modal window stands over it; the rest is dropped.
    void Release();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    struct THeld {
        QPointer<QWindow> window;
        std::shared_ptr<QEvent> event;
    };
    void Stop();
    std::vector<THeld> FHeld;
    QPointer<QWindow> FAdmitted;
    bool FOn = true;
};

} // namespace fw
