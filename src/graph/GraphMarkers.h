// The response graph's band markers: the 50 slots the curve maths fill (bands, cuts), their drawing
// on the plot page and the plan that keeps their labels and texts off the other markers. UI thread only.
#pragma once

#include "graph/GraphParts.h"
#include "graph/LMyFFTDrawHpLp6dB.h"

#include <QHash>

namespace graph
{

class TGraphMarkers
{
  public:
    explicit TGraphMarkers(LMyFFTDrawHpLp6dB& g) : G(g) {}
    void DrawBlock(double y, double x, fw::TColor colour, int slot, bool hidden, int shape);
    int SetBlockParameter(int slot, double frequency, double gain, double q, int typeCode);
    void SetBlockPosition(double px, double py, int slot);
    fw::TPoint GetBlockPos(int slot) const;
    const TBlockSlot& Block(int slot) const { return FSlots[std::size_t(slot)]; }
    // The slots' screen positions again (after a relayout).
    void Place();
    void BlockPaint();
    void DrawMarker(int slot, int penWidth, bool paintParams, const fw::TFont& font,
                    const TOverlayClip* clip);
    TOverlayState MarkerState(int slot, const fw::TFont& font) const;
    QRect MarkerArea(int slot, const fw::TFont& font) const;
    // The texts around the markers placed so that none covers another marker (markers in the
    // first font, the selected band's text in the second).
    TLabelPlan PlanTexts(const fw::TFont& markerFont, const fw::TFont& textFont) const;
    TLabelPlan FPlan;

  private:
    bool ShowsParamText(int slot) const;
    QSize TextSize(const fw::TFont& font, int size, const QString& text) const;
    bool LabelMoved(int slot) const
    {
        return std::size_t(slot) < FPlan.LabelMoved.size() && FPlan.LabelMoved[std::size_t(slot)];
    }
    bool TextMoved(int slot) const
    {
        return std::size_t(slot) < FPlan.TextMoved.size() && FPlan.TextMoved[std::size_t(slot)];
    }

    LMyFFTDrawHpLp6dB& G;
    std::array<TBlockSlot, LMyFFTDrawHpLp6dB::SlotCount> FSlots{};
    mutable QHash<QString, QSize> FTextSizes;
    mutable QString FTextSizeFont;
    mutable int FTextSizeStyle = -1;
};

} // namespace graph
