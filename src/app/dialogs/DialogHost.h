// What every dialog asks of the window it opens over. UI thread only.
#pragma once

#include <QString>

class QWidget;

namespace app
{

class TDialogHost
{
  public:
    virtual ~TDialogHost() = default;
    // The window a dialog opens over when no other dialog is active.
    virtual QWidget* DialogOwner() = 0;
    virtual QString LookupText(const QString& key) const = 0;
};

} // namespace app
