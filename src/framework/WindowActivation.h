// Where the activation among the program's windows may rest: on a window that takes keys. A window
// blocked by a modal window that gets the activation (a click on it, the window manager) hands it to
// the modal window on top; a hidden window that has it hands it to the modal window on top, else to
// the window it was opened from, else to the main form, whether or not the window manager moves its
// focus, and the keys the window system still sends the hidden window go there meanwhile. One filter
// over the whole application, which the first form installs; it covers every top-level window, ours
// or Qt's. UI thread only.
#pragma once

namespace fw
{

void InstallActivationRule();

} // namespace fw
