/*
 * Drawing helpers: a canvas on an image with an optional clip, text metrics, a band's parameter
 * lines and a font's state packed into doubles.
 */
#include "graph/GraphParts.h"

#include "framework/Fonts.h"

namespace graph
{

PageCanvas::PageCanvas(QImage& image, const fw::TFont& font, fw::TColor background, const QRegion* clip)
{
    // A null image leaves the canvas empty.
    if (image.isNull())
        return;
    P.emplace(&image);
    if (clip)
        P->setClipRegion(*clip);
    C.emplace(*P);
    C->Font.Assign(font);
    C->Brush.Color = background;
}

int TextHeightOf(const fw::TFont& f, const QString& text)
{
    (void)text;
    // The height depends on the font only.
    return fw::CurrentTextMetrics().Height(f.ToQFont());
}

int TextWidthOf(const fw::TFont& f, const QString& text)
{
    return fw::CurrentTextMetrics().Width(f.ToQFont(), text);
}

std::vector<QString> ParamTexts(TParamLines lines, double gain, float frequency, double q)
{
    std::vector<QString> texts;
    // plQFreqGain gives Q, frequency and gain lines; plQFreq gives Q and frequency; plNone gives
    // none; any other value gives just frequency.
    if (lines == plQFreqGain || lines == plQFreq)
        texts.push_back(Q(QualityLine(q)));
    if (lines != plNone)
        texts.push_back(Q(FreqLine(frequency)));
    if (lines == plQFreqGain)
        texts.push_back(Q(GainLine(gain)));
    return texts;
}

void SetFontState(std::array<double, 16>& v, std::size_t at, const fw::TFont& f)
{
    v[at] = f.Style();
    v[at + 1] = f.Charset();
    v[at + 2] = f.Orientation();
}

} // namespace graph
