// The user's input while the program waits in a loop of its own: what the window system delivers
// meanwhile (pointer, wheel, keys and the shortcuts they would press, close requests) is kept from the
// windows that were shown when the hold began, and from every hidden window. A window that shows over
// the wait (its own box, a message, a file dialog) takes the user's input: input made before it showed
// was aimed at the windows under it, so it never reaches it. Once a modal window (the wait's box) shows,
// Qt drops what is aimed at the windows it blocks before the hold sees it, as under any modal dialog:
// only what came before the box is held. Release() hands what was held to its windows, in its order,
// once the loop that holds it has returned; Drop() and the destructor drop it. UI thread only.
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

    // A window shown before the hold began takes the input aimed at it from now on.
    void Admit(QWindow* window);
    // Ends the hold. From the event loop, after the handler running now: each event held goes to its
    // window where that window is still shown and no modal window stands over it; the rest is dropped.
    void Release();
    // Ends the hold and drops what it held.
    void Drop();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    struct THeld {
        QPointer<QWindow> window;
        std::shared_ptr<QEvent> event;
    };
    // Input aimed at w waits (or goes) with the hold.
    bool Holds(const QWindow* w) const;
    void Stop();
    std::vector<THeld> FHeld;
    std::vector<QPointer<QWindow>> FBeneath; // shown when the hold began
    std::vector<QPointer<QWindow>> FAdmitted;
    bool FOn = true;
};

} // namespace fw
