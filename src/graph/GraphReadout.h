// The response graph's readout texts: the selected band's parameter text and filled curve, the
// parameter texts of the shown bands, the free text, the marker line and the mouse coordinates.
// UI thread only.
#pragma once

#include "graph/GraphParts.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "graph/PlotRaster.h"

namespace graph
{

class TGraphReadout
{
  public:
    explicit TGraphReadout(LMyFFTDrawHpLp6dB& g);
    void ShowParam(int typeIndex, double gain, double x, float frequency, double q, fw::TColor colour);
    void DrawParam(int typeIndex, double gain, double x, float frequency, double q, fw::TColor colour);
    void DrawCurveFill(const double* curve, int count);
    void CuveDisplayPaint();
    void DrawTextA(int x, int y, int size, fw::TColor colour, const QString& fontName, const QString& text);
    void TextPaint();
    void DrawLine(double x, fw::TColor colour, bool marker);
    void LinePaint();
    void DrawMouseCoord();
    void DrawParamText(TParamLines lines, double gain, double x, float frequency, double q, fw::TColor colour,
                       const fw::TFont& font, const TOverlayClip* clip, bool moved);
    QRect ParamTextArea(TParamLines lines, double gain, double x, float frequency, double q,
                        const fw::TFont& font, bool moved) const;
    // The plot page's font takes the free text's name, size and colour (the markers drawn next use it).
    void ApplyFreeTextFont();
    // The states of the marker line, the free text and the selected band's text, in that order.
    void States(TOverlayState* out, const TPaintPage& page) const;
    // The area of one of those (0, 1, 2) as States gave it.
    QRect Area(int which, const TOverlayState& s, const TPaintPage& page) const;
    // Draws those of them that are drawn and reach the damage.
    void Redraw(const TOverlayState* states, const TPaintPage& page, const TOverlayClip& clip,
                const TTileMask& damage);
    // The selected band's fill outline and cover again when its key changed, with the damage.
    void UpdateSelectedFill(const TPaintPage& page, TTileMask& damage);
    // The selected band's fill over the page (where `only` says), when it is shown.
    void BlendFill(QImage& image, int passes, const TTileMask* only) const;

    bool FSelDisplay = false;
    int FSelType = 0;
    double FSelGain = 0, FSelX = 0, FSelQ = 0;
    float FSelFreq = 0;
    fw::TColor FSelColor = 0;
    bool FParamDisplay = false;
    QString FText;

  private:
    struct TFillKey {
        bool Shown = false;
        int Type = 0;
        bool Negative = false;
        unsigned Curve = 0;
        TAxisMap Map;
        bool operator==(const TFillKey&) const = default;
    };
    TOverlayState ParamTextState(TParamLines lines, double gain, double x, float frequency, double q,
                                 fw::TColor colour, const fw::TFont& font) const;
    std::vector<TPointF> SelectedFillPath(int count, std::size_t& outline) const;
    void FillSelectedCurve(bool outlineBeforeClosing, int count);
    void DrawFreeText(const TOverlayClip* clip);
    void DrawMarkerLine(const TOverlayClip* clip);

    LMyFFTDrawHpLp6dB& G;
    std::vector<double> FSelCurve;
    unsigned FSelCurveVersion = 0;
    int FTextX = 0, FTextY = 0, FTextSize = 0;
    fw::TColor FTextColor = 0;
    QString FTextFont;
    double FLineX = 0;
    fw::TColor FLineColor = 0;
    bool FLineMarker = false, FLineShown = false;
    int FLineColumn = 0;
    TFillKey FFillKey;
    bool FFillKnown = false;
    std::vector<TPointF> FFillPath;
    std::size_t FFillOutline = 0;
    TCover FFillCover;
};

} // namespace graph
