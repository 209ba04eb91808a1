// The response graph's mouse handlers: pan and zoom by drag, the zoom band, the double click that
// fits the plots, and the coordinates read out while the mouse moves. UI thread only.
#pragma once

#include "framework/Events.h"
#include "framework/Types.h"

#include <QPainter>

namespace graph
{

class LMyFFTDrawHpLp6dB;

class TGraphNavigation
{
  public:
    explicit TGraphNavigation(LMyFFTDrawHpLp6dB& g) : G(g) {}
    void MouseDown(fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp();
    void DblClick();
    // The zoom band over what is drawn, while it is shown.
    void DrawBand(QPainter& p) const;
    bool BandShown() const { return FBandShown; }

  private:
    LMyFFTDrawHpLp6dB& G;
    int FLastX = 0, FLastY = 0;
    bool FPan = false, FZoom = false, FBandZoom = false;
    bool FBandShown = false;
    fw::TRect FBand;
    fw::TPoint FAnchor;
};

} // namespace graph
