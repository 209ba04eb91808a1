// What a page may use outside its own controls: the model, the refresh state (read), its response
// computations, the text look-up, the dialogs the pages open and the screen's DPI. The window fills
// one for its pages; a test binds a page to one of its own.
#pragma once

#include <QString>

class LUnitControl;
class Plot;

namespace app
{

// Holds the refresh state raised while it lives and gives it back its previous value however the
// scope ends (nested scopes keep the outer setting).
class TQuietScope
{
  public:
    explicit TQuietScope(bool& flag) : FFlag(flag), FSaved(flag) { FFlag = true; }
    ~TQuietScope() { FFlag = FSaved; }
    TQuietScope(const TQuietScope&) = delete;
    TQuietScope& operator=(const TQuietScope&) = delete;

  private:
    bool& FFlag;
    bool FSaved;
};

class TPageContext
{
  public:
    virtual ~TPageContext() = default;

    // The model; nullptr until the session exists.
    virtual LUnitControl* Unit() const = 0;
    // The controls are being filled from the model: handlers store and send nothing.
    virtual bool Updating() const = 0;
    // The refresh state raised while a page writes its own controls from a value it already stored.
    [[nodiscard]] virtual TQuietScope Quiet() = 0;
    // Response computation i: 0..8 the channel pages, 9 and 10 the Gain page, 11..13 the GEQ pages.
    virtual Plot* Plots(int i) const = 0;
    // The text of a language key in the current language.
    virtual QString LookupText(const QString& key) const = 0;
    // The band reset confirmation for target (0..8 a PEQ channel, 9..11 a GEQ input); nothing while the
    // dialogs are not made.
    virtual void OpenBandReset(int target) = 0;
    // The screen's horizontal DPI.
    virtual int ScreenDpi() const = 0;
};

} // namespace app
