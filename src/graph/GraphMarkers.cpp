/*
 * Keeps the graph's band marker slots (plot point, colour, shape, hidden flag, and the band's
 * frequency, gain, Q and type) and draws them. DrawBlock and SetBlockParameter fill a slot.
 * PlanTexts lays out labels and texts away from the other markers, and the moved flags read from
 * FPlan decide where DrawMarker, MarkerState and MarkerArea put them. BlockPaint draws straight
 * onto the plot page, while MarkerState and MarkerArea describe one marker for the overlay layer.
 */
#include "graph/GraphMarkers.h"

#include "graph/GraphImages.h"
#include "graph/GraphReadout.h"

#include <algorithm>

namespace graph
{

namespace
{
// Slot 0 with shape 0 or 1 gives "1"; shape 2 gives LPF, and any higher shape gives HPF.
QString MarkerLabel(int slot, int shape)
{
    return shape <= 1   ? QString::number(slot + 1)
           : shape == 2 ? QStringLiteral("LPF")
                        : QStringLiteral("HPF");
}
// Right and bottom are exclusive: QRect(10, 20, 5, 4) becomes {10, 20, 15, 24}, where
// QRect::right() would give 14.
TBox BoxOf(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
} // namespace

// The parameter text a circle marker gets from BlockPaint when the show-all switch is on.
bool TGraphMarkers::ShowsParamText(int slot) const
{
    // Only circles get it, only while param display is on, and never one at exactly the selected
    // band's X and gain.
    const TBlockSlot& b = FSlots[std::size_t(slot)];
    return b.Shape == 1 && G.FReadout->FParamDisplay &&
           (b.X != G.FReadout->FSelX || b.Y != G.FReadout->FSelGain);
}

void TGraphMarkers::DrawMarker(int slot, int penWidth, bool paintParams, const fw::TFont& font,
                               const TOverlayClip* clip)
{
    const TBlockSlot& b = FSlots[std::size_t(slot)];
    if (b.Shape < 0 || b.Shape > 3)
        return;
    QImage& img = G.FPages[Graph::PlotPage]->Bitmap;
    {
        // With a clip the marker goes to the clip's target, limited to its region; otherwise it
        // goes onto the plot page bitmap. A null image leaves nothing to draw.
        PageCanvas c(clip ? *clip->Target : img, font, G.Color(), clip ? &clip->Region : nullptr);
        if (!c)
            return;
        const int sx = Trunc(G.ScreenX(b.X)), sy = Trunc(G.ScreenY(b.Y));
        c->Pen.Color = b.Color;
        c->Pen.Width = penWidth;
        c->Brush.Style = fw::bsCross;
        c->Brush.Color = G.Color();
        // Shape 1 is a circle and shapes 0, 2 and 3 are squares, 6 pixels across the marker's
        // screen point and hatched in the graph colour.
        if (b.Shape == 1)
            c->Ellipse(sx - 3, sy - 3, sx + 3, sy + 3);
        else
            c->Rectangle(sx - 3, sy - 3, sx + 3, sy + 3);
        c->Brush.Style = fw::bsClear;
        c->Font.SetColor(fw::clWhite);
        if (b.Shape <= 1) {
            c->Font.SetSize(11);
            c->TextOut(sx - 3, sy - 23, QString::number(slot + 1));
        } else {
            // A corner label that would cover a band's number goes below its marker.
            c->Font.SetSize(8);
            c->TextOut(sx - 8, LabelMoved(slot) ? sy + 7 : sy - 20,
                       b.Shape == 2 ? QStringLiteral("LPF") : QStringLiteral("HPF"));
        }
    }
    // The canvas's block has ended by now, so its painter is gone before the parameter text is
    // drawn on the same image.
    if (paintParams && ShowsParamText(slot))
        G.FReadout->DrawParamText(G.ParamLinesFor(ShowAllTypeIndex(int(b.Type)), false), b.Gain, b.X,
                                  float(b.Freq), b.Q, fw::clWhite, font, clip, TextMoved(slot));
}

QSize TGraphMarkers::TextSize(const fw::TFont& font, int size, const QString& text) const
{
    // Sizes are kept for one font family and style at a time.
    if (font.Name() != FTextSizeFont || int(font.Style()) != FTextSizeStyle || FTextSizes.size() >= 2048) {
        FTextSizes.clear();
        FTextSizeFont = font.Name();
        FTextSizeStyle = int(font.Style());
    }
    // The point size as one character leads the key, so the same text at sizes 8 and 11 is kept
    // apart; reaching 2048 entries clears the cache.
    const QString key = QChar(ushort(size)) + text;
    auto it = FTextSizes.constFind(key);
    if (it != FTextSizes.constEnd())
        return *it;
    fw::TFont f;
    f.Assign(font);
    f.SetSize(size);
    return *FTextSizes.insert(key, QSize(TextWidthOf(f, text), TextHeightOf(f, text)));
}

TLabelPlan TGraphMarkers::PlanTexts(const fw::TFont& markerFont, const fw::TFont& textFont) const
{
    std::vector<TLabelSpot> spots(static_cast<std::size_t>(Graph::SlotCount));
    auto textBox = [&](TParamLines lines, double gain, double x, float frequency, double q,
                       const fw::TFont& font, bool moved) {
        // Each parameter line is measured at size 8 and placed 20 pixels left of the point, at its
        // line's top offset. The box is the union of the lines, and moved selects the other set of
        // offsets.
        const int sx = Trunc(G.ScreenX(x)), sy = Trunc(G.ScreenY(gain));
        const std::vector<QString> texts = ParamTexts(lines, gain, frequency, q);
        const std::vector<int> tops = ParamLineTops(lines, gain, moved);
        QRect r;
        for (std::size_t i = 0; i < texts.size(); ++i)
            r |= QRect(QPoint(sx - 20, sy + tops[i]), TextSize(font, 8, texts[i]));
        return BoxOf(r);
    };
    std::vector<int> own;
    for (int i = 0; i < Graph::SlotCount; ++i) {
        const TBlockSlot& b = FSlots[std::size_t(i)];
        TLabelSpot& s = spots[std::size_t(i)];
        // On an 800-pixel-wide page, a marker counts as shown for sx from -199 to 999.
        const int sx = Trunc(G.ScreenX(b.X)), sy = Trunc(G.ScreenY(b.Y));
        // A marker far off the page has nothing on it to meet.
        s.Shown = !b.Hidden && b.Shape >= 0 && b.Shape <= 3 && sx > -200 && sx < G.GetPlotWidth() + 200 &&
                  sy > -200 && sy < G.GetPlotHeight() + 200;
        if (!s.Shown)
            continue;
        // Body spans sx - 6 to sx + 7 exclusive: for sx = 100, columns 94 to 106.
        s.Body = {sx - 6, sy - 6, sx + 7, sy + 7};
        s.Corner = b.Shape >= 2;
        const QSize label = TextSize(markerFont, s.Corner ? 8 : 11, MarkerLabel(i, b.Shape));
        s.Label = s.Corner ? BoxOf(QRect(QPoint(sx - 8, sy - 20), label))
                           : BoxOf(QRect(QPoint(sx - 3, sy - 23), label));
        // Only corner labels get a place below the marker as an alternative.
        if (s.Corner)
            s.LabelBelow = BoxOf(QRect(QPoint(sx - 8, sy + 7), label));
        if (ShowsParamText(i)) {
            const TParamLines lines = G.ParamLinesFor(ShowAllTypeIndex(int(b.Type)), false);
            s.Text = textBox(lines, b.Gain, b.X, float(b.Freq), b.Q, markerFont, false);
            s.TextOther = textBox(lines, b.Gain, b.X, float(b.Freq), b.Q, markerFont, true);
        }
        // Markers at exactly the selected band's X and gain go in own, which is handed to the plan
        // with the selected text's two boxes.
        if (b.X == G.FReadout->FSelX && b.Y == G.FReadout->FSelGain)
            own.push_back(i);
    }
    TBox selected, selectedOther;
    if (G.FReadout->FSelDisplay) {
        const TParamLines lines = G.ParamLinesFor(G.FReadout->FSelType, true);
        selected = textBox(lines, G.FReadout->FSelGain, G.FReadout->FSelX, G.FReadout->FSelFreq,
                           G.FReadout->FSelQ, textFont, false);
        selectedOther = textBox(lines, G.FReadout->FSelGain, G.FReadout->FSelX, G.FReadout->FSelFreq,
                                G.FReadout->FSelQ, textFont, true);
    }
    return PlanLabels(spots, selected, selectedOther, own, {0, 0, G.GetPlotWidth(), G.GetPlotHeight()});
}

TOverlayState TGraphMarkers::MarkerState(int slot, const fw::TFont& font) const
{
    const TBlockSlot& b = FSlots[std::size_t(slot)];
    TOverlayState s;
    s.Drawn = !b.Hidden && b.Shape >= 0 && b.Shape <= 3;
    if (!s.Drawn)
        return s;
    // V[0..3] hold screen X, screen Y, colour and shape; V[4..6] hold the font's style, charset
    // and orientation.
    s.V = {double(Trunc(G.ScreenX(b.X))), double(Trunc(G.ScreenY(b.Y))), double(b.Color), double(b.Shape)};
    SetFontState(s.V, 4, font);
    if (ShowsParamText(slot)) {
        // V[7] flags the parameter text, and V[8..13] hold what it is drawn from, with V[9] the
        // screen Y of the gain it sits at.
        s.V[7] = 1;
        s.V[8] = G.ParamLinesFor(ShowAllTypeIndex(int(b.Type)), false);
        s.V[9] = Trunc(G.ScreenY(b.Gain));
        s.V[10] = b.Gain;
        s.V[11] = float(b.Freq);
        s.V[12] = b.Q;
        s.V[13] = TextMoved(slot);
    }
    // V[14] holds whether the corner label sits below; the font name is kept outside V.
    s.V[14] = LabelMoved(slot);
    s.Font = font.Name();
    return s;
}

QRect TGraphMarkers::MarkerArea(int slot, const fw::TFont& font) const
{
    const TBlockSlot& b = FSlots[std::size_t(slot)];
    const int sx = Trunc(G.ScreenX(b.X)), sy = Trunc(G.ScreenY(b.Y));
    // The wide pen reaches a few pixels past the 6-pixel box.
    QRect area(sx - 8, sy - 8, 17, 17);
    fw::TFont f;
    f.Assign(font);
    // The label is measured at the size and spot DrawMarker uses for this shape, so the area
    // covers the label as drawn.
    f.SetSize(b.Shape <= 1 ? 11 : 8);
    const QString label = MarkerLabel(slot, b.Shape);
    area |= b.Shape <= 1 ? TextBox(sx - 3, sy - 23, TextWidthOf(f, label), TextHeightOf(f, label))
                         : TextBox(sx - 8, LabelMoved(slot) ? sy + 7 : sy - 20, TextWidthOf(f, label),
                                   TextHeightOf(f, label));
    // The text's area is added only when DrawMarker would draw the text, at the plan's placement.
    if (ShowsParamText(slot))
        area |= G.FReadout->ParamTextArea(G.ParamLinesFor(ShowAllTypeIndex(int(b.Type)), false), b.Gain, b.X,
                                          float(b.Freq), b.Q, font, TextMoved(slot));
    return area;
}

void TGraphMarkers::DrawBlock(double y, double x, TColor colour, int slot, bool hidden, int shape)
{
    if (slot < 0 || slot >= Graph::SlotCount)
        return;
    TBlockSlot& b = FSlots[std::size_t(slot)];
    b.X = x;
    b.Y = y;
    b.Color = colour;
    // The screen position comes from the new plot point; slots out of range are ignored.
    SetBlockPosition(G.ScreenX(x), G.ScreenY(y), slot);
    b.Shape = shape;
    b.Hidden = hidden;
}

int TGraphMarkers::SetBlockParameter(int slot, double frequency, double gain, double q, int typeCode)
{
    // The slot is returned as given, even when it is out of range and nothing is stored.
    if (slot >= 0 && slot < Graph::SlotCount) {
        TBlockSlot& b = FSlots[std::size_t(slot)];
        b.Freq = frequency;
        b.Gain = gain;
        b.Q = q;
        b.Type = typeCode;
    }
    return slot;
}

void TGraphMarkers::SetBlockPosition(double px, double py, int slot)
{
    if (slot < 0 || slot >= Graph::SlotCount)
        return;
    TBlockSlot& b = FSlots[std::size_t(slot)];
    // PX and PY keep the unrounded screen position; Pos holds its Trunc for GetBlockPos.
    b.PX = px;
    b.PY = py;
    b.Pos = {Trunc(px), Trunc(py)};
}

fw::TPoint TGraphMarkers::GetBlockPos(int slot) const
{
    if (slot < 0 || slot >= Graph::SlotCount)
        return {};
    return FSlots[std::size_t(slot)].Pos;
}

void TGraphMarkers::BlockPaint()
{
    // Hidden slots are skipped; every other slot is drawn with pen width 5 and its parameter text.
    for (int i = 0; i < Graph::SlotCount; ++i)
        if (!FSlots[std::size_t(i)].Hidden)
            DrawMarker(i, 5, true, G.FPages[Graph::PlotPage]->Font, nullptr);
    // The page was drawn on directly, so it is marked not valid.
    G.FImages->FPageValid = false;
}

void TGraphMarkers::Place()
{
    for (int i = 0; i < Graph::SlotCount; ++i)
        SetBlockPosition(G.ScreenX(FSlots[std::size_t(i)].X), G.ScreenY(FSlots[std::size_t(i)].Y), i);
}

} // namespace graph
