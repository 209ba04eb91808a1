// What the response graph's parts share: a canvas over a page's bitmap, text measures, the parameter
// text lines and the state of an overlay drawn on the plot page. UI thread only.
#pragma once

#include "framework/Canvas.h"
#include "graph/GraphGeometry.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace graph
{

class LMyFFTDrawHpLp6dB;
// The graph's page numbers and sizes in the parts' own files.
using Graph = LMyFFTDrawHpLp6dB;

// A canvas over a page's bitmap with the page's font; nothing when the page has no pixels.
struct PageCanvas {
    explicit PageCanvas(QImage& image, const fw::TFont& font, fw::TColor background,
                        const QRegion* clip = nullptr);
    explicit operator bool() const { return C.has_value(); }
    fw::TCanvas* operator->() { return &*C; }
    fw::TCanvas& operator*() { return *C; }
    std::optional<QPainter> P;
    std::optional<fw::TCanvas> C;
};

int TextHeightOf(const fw::TFont& f, const QString& text);
int TextWidthOf(const fw::TFont& f, const QString& text);
inline QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}
// Room around a text for glyphs reaching past their advance.
inline QRect TextBox(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).adjusted(-3, -3, 3, 3);
}
// The lines of a parameter text, top to bottom.
std::vector<QString> ParamTexts(TParamLines lines, double gain, float frequency, double q);
void SetFontState(std::array<double, 16>& v, std::size_t at, const fw::TFont& f);

// What an overlay drew at the last copy of the plot page: enough to tell whether it changed, and
// the area it covers.
struct TOverlayState {
    bool Drawn = false;
    std::array<double, 16> V{};
    QString Font, Text;
    QRect Area;
    bool Same(const TOverlayState& o) const
    {
        return Drawn == o.Drawn && V == o.V && Font == o.Font && Text == o.Text;
    }
};

// Where the overlays draw while the plot page is repaired (none: anywhere on the plot page).
struct TOverlayClip {
    QImage* Target = nullptr;
    QRegion Region;
};

} // namespace graph
