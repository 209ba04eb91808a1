// A page of the main window: the handlers of its controls and their state. The window composes the
// pages; each page finds its controls once, right after they are built, into typed per-channel
// structs, and reaches what lies outside them (model, refresh state, graphs) through its context.
#pragma once

#include "app/pages/PageContext.h"
#include "framework/Control.h"

#include <QString>

// The pages' value rules (src/pages/) are the window's own vocabulary.
namespace pages
{
}

namespace app
{

using namespace pages;

// Resolves controls by name. The first name that is missing (or of another type) is kept: the
// window stops its creation there and reports that name.
class TControlBinder
{
  public:
    explicit TControlBinder(fw::TForm& form) : FForm(form) {}

    template <class T> void Bind(T*& slot, const QString& name)
    {
        slot = FForm.Find<T>(name);
        if (!slot && FMissing.isEmpty())
            FMissing = name;
    }
    bool Complete() const { return FMissing.isEmpty(); }
    const QString& Missing() const { return FMissing; }

  private:
    fw::TForm& FForm;
    QString FMissing;
};

class TPage
{
  public:
    explicit TPage(TPageContext& context) : FCtx(context) {}
    virtual ~TPage() = default;
    TPage(const TPage&) = delete;
    TPage& operator=(const TPage&) = delete;

    // Finds the page's controls (after the controls are built, before any handler is wired).
    virtual void Bind(TControlBinder& b) = 0;
    // Wires the handlers to the bound controls.
    virtual void Connect() = 0;

  protected:
    TPageContext& FCtx;
};

} // namespace app
