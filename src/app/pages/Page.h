// A page of the main window: the handlers of its controls and their state. The window composes the
// pages; each page finds its controls once, right after they are built, into typed per-channel
// structs, and reaches what lies outside them (model, refresh state, graphs) through its context.
#pragma once

#include "app/pages/PageContext.h"
#include "framework/Control.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

// The pages' value rules (src/rules/) are the window's own vocabulary.
namespace rules
{
}

namespace app
{

using namespace rules;

// Controls of the right type that stand for those not built yet: one hidden control per type, outside
// the window, written to and never shown. The window's later pages are bound to them until built.
class TStandIns
{
  public:
    TStandIns() : FHolder(std::make_unique<QWidget>()) {}

    template <class T> T* Get()
    {
        QWidget*& w = FMade[std::type_index(typeid(T))];
        if (!w)
            w = new T(FHolder.get());
        return static_cast<T*>(w);
    }

    bool Holds(const QObject* w) const { return w && w->parent() == FHolder.get(); }

  private:
    std::unique_ptr<QWidget> FHolder; // never shown: its children make no window
    std::map<std::type_index, QWidget*> FMade;
};

// Resolves controls by name. The first name that is missing (or of another type) is kept: the
// window stops its creation there and reports that name. With stand-ins, a missing control is bound
// to its type's stand-in instead and not reported, and so is a control outside `only` when given.
class TControlBinder
{
  public:
    explicit TControlBinder(fw::TForm& form, TStandIns* standIns = nullptr,
                            std::function<bool(const QWidget*)> only = {})
        : FForm(form), FStandIns(standIns), FOnly(std::move(only))
    {
    }

    template <class T> void Bind(T*& slot, const QString& name)
    {
        if (FStandIns) {
            // The controls built so far were all named through SetName.
            slot = dynamic_cast<T*>(FForm.FindNamed(name));
            if (!slot || (FOnly && !FOnly(slot)))
                slot = FStandIns->Get<T>();
            return;
        }
        slot = FForm.Find<T>(name);
        if (!slot && FMissing.isEmpty())
            FMissing = name;
    }
    // A control of the form (not a stand-in).
    bool Real(const QObject* c) const { return c && (!FStandIns || !FStandIns->Holds(c)); }
    bool Complete() const { return FMissing.isEmpty(); }
    const QString& Missing() const { return FMissing; }

  private:
    fw::TForm& FForm;
    TStandIns* FStandIns;
    std::function<bool(const QWidget*)> FOnly;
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
