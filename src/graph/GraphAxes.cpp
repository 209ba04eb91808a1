/*
 * Lays out the response graph's pages, paints its grid, ticks and axis lines onto a cached
 * background image, and draws the axis labels and titles onto their own pages. Layout runs
 * LayoutOnce up to three times. Each retry drops the title and label parts that left the plot page
 * no room. Every drawing is tied to a TDrawKey, an array of the doubles it depends on, and is done
 * again only when that key changes. RefreshBackground must run before Background or
 * PaintBackground so that the kept image matches the current key and size. Label widths come from
 * function-local static caches, so all of this runs on one thread.
 */
#include "graph/GraphAxes.h"

#include "graph/LMyFFTDrawHpLp6dB.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace graph
{

namespace
{

// The labels of pi * 10^k, k = -100..100, in a format: the set whose widest sets the label column.
// Pure, and asked for on every relayout of every graph, so each format's set is made once (UI thread).
const std::vector<QString>& SpanLabels(const TLabelFormat& f)
{
    // Keyed by format, precision and digits. Each set is built on first use and kept for the life
    // of the process. The map has no lock.
    static std::map<std::tuple<int, int, int>, std::vector<QString>> made;
    auto [it, added] = made.try_emplace({f.Format, f.Precision, f.Digits});
    if (added)
        for (int k = -100; k <= 100; ++k)
            it->second.push_back(Q(LabelNumber(std::numbers::pi * std::pow(10.0, k), f)));
    return it->second;
}

// The widest of SpanLabels(f), each after prefix, in a font; with the fonts' own metrics measured
// once per format, prefix and font (UI thread).
int WidestSpanLabel(const TLabelFormat& f, const fw::TFont& font, const QString& prefix = {})
{
    const QFont q = font.ToQFont();
    auto measure = [&] {
        // The metrics are fetched inside the lambda, so an uncached call measures with whatever
        // metrics are current at that moment.
        const fw::TextMetrics& m = fw::CurrentTextMetrics();
        // In a face whose digits are all as wide (tabular figures, as interface faces have), labels
        // that differ only in their digits are as wide: one label of each digit pattern is measured.
        const int digit = m.Width(q, QStringLiteral("0"));
        bool tabular = true;
        // The loop stops at the first digit whose width differs from "0". In that case the pattern
        // skipping below is off and every label is measured.
        for (char16_t d = u'1'; d <= u'9' && tabular; ++d)
            tabular = m.Width(q, QString(QChar(d))) == digit;
        QSet<QString> patterns;
        int w = 0;
        for (const QString& label : SpanLabels(f)) {
            if (tabular) {
                QString pattern = label;
                // Every digit is replaced by 0, so labels such as "3.142" and "6.283" share one
                // pattern and only the first of them is measured.
                for (QChar& c : pattern)
                    if (c >= u'0' && c <= u'9')
                        c = u'0';
                if (patterns.contains(pattern))
                    continue;
                patterns.insert(pattern);
            }
            // The prefix is measured together with the label, so the width covers the whole string
            // as drawn, for example "x = " in the coordinate box.
            w = std::max(w, m.Width(q, prefix + label));
        }
        return w;
    };
    // The cache is used only when fw::DefaultTextMetrics() is true. Otherwise every call measures
    // again, because the key holds only the format, the font's key and the prefix.
    if (!fw::DefaultTextMetrics())
        return measure();
    static std::map<std::tuple<int, int, int, QString, QString>, int> measured;
    auto [it, added] = measured.try_emplace({f.Format, f.Precision, f.Digits, q.key(), prefix});
    if (added)
        it->second = measure();
    return it->second;
}

// Values of the horizontal grid lines and ticks.
std::vector<double> HorzValues(TMyAxisFormat format, double yMin, double yMax, double logMin, double logMax,
                               int n)
{
    std::vector<double> out;
    if (format == Linear) {
        // The n lines sit strictly between the ends. For yMin 0, yMax 10 and n 4, the step is 2
        // and the values are 2, 4, 6 and 8.
        const double step = (yMax - yMin) / (n + 1);
        for (int i = 1; i <= n; ++i)
            out.push_back(yMin + i * step);
        return out;
    }
    // Non-finite log bounds give no lines at all.
    if (!std::isfinite(logMin) || !std::isfinite(logMax))
        return out;
    // Each decade from floor(logMin) up to logMax gives its start plus n evenly spaced values
    // below the next power of ten. For logMin 0.5, logMax 2 and n 1 the values are 1, 5.5, 10 and
    // 55; values outside the range still land here. The 100000 cap bounds the list for very wide
    // spans.
    for (double d = std::floor(logMin); d < logMax && out.size() < 100000; d += 1) {
        const double a = std::pow(10.0, d), b = std::pow(10.0, d + 1);
        out.push_back(a);
        for (int i = 1; i <= n; ++i)
            out.push_back(a + i * (b - a) / (n + 1));
    }
    return out;
}

} // namespace

void TGraphAxes::LayoutOnce(int& left, int& plotTop, int& plotBottom, bool& fitsV, bool& fitsH)
{
    const int W = G.Width(), H = G.Height();
    // left collects the widths of the y label and y title columns on top of this starting offset,
    // and ends as the plot page's left edge.
    left = -30;
    int yTitleWidth = 0;
    plotBottom = H;
    int xLabelBottom = H;
    plotTop = 0;
    if (G.FShowXLabel) {
        G.FPages[Graph::XLabelPage]->SetFont(G.FAxisLabelFont);
        const int h = TextHeightOf(G.FAxisLabelFont, Q(LabelNumber(G.FXMin, G.FXLabel)));
        // The x labels take 1.2 times the height of the formatted FXMin off the bottom.
        plotBottom = H - int(1.2 * h);
    }
    if (G.FShowXTitle) {
        G.FPages[Graph::XTitlePage]->SetFont(G.FAxisTitleFont);
        const int h = TextHeightOf(G.FAxisTitleFont, G.FXTitle);
        // The x title takes twice its text height. It moves both the plot bottom and the x label
        // page's bottom, so the title page lies below the labels.
        plotBottom -= 2 * h;
        xLabelBottom -= 2 * h;
    }
    if (G.FShowYLabel) {
        G.FPages[Graph::YLabelPage]->SetFont(G.FAxisLabelFont);
        // The y label column is sized with the x label's format but the larger precision and digit
        // count of the two axes.
        const TLabelFormat f{G.FXLabel.Format, std::max(G.FXLabel.Precision, G.FYLabel.Precision),
                             std::max(G.FXLabel.Digits, G.FYLabel.Digits)};
        left += WidestSpanLabel(f, G.FAxisLabelFont) + 4;
    }
    int scratchW = 0, scratchH = 0;
    if (G.FShowYTitle) {
        G.FPages[Graph::YTitlePage]->SetFont(G.FAxisTitleFont);
        // The scratch page is sized to the unrotated title text, and DrawTitles writes the y title
        // there.
        G.FPages[Graph::YTitleScratch]->SetFont(G.FAxisTitleFont);
        const int h = TextHeightOf(G.FAxisTitleFont, G.FYTitle);
        left += 2 * h;
        yTitleWidth = 2 * h;
        scratchW = TextWidthOf(G.FAxisTitleFont, G.FYTitle);
        scratchH = h;
    }
    if (G.FShowPlotTitle) {
        G.FPages[Graph::PlotTitlePage]->SetFont(G.FPlotTitleFont);
        plotTop = 2 * TextHeightOf(G.FPlotTitleFont, G.FPlotTitle);
    } else {
        // Without a plot title, the plot starts 10 px down.
        plotTop = 10;
    }
    if (G.FShowCoordinates) {
        G.FPages[Graph::CoordPage]->SetFont(G.FMouseCoordFont);
        const int w = WidestSpanLabel(G.FYLabel, G.FMouseCoordFont, QStringLiteral("x = "));
        const int box = 2 * TextHeightOf(G.FMouseCoordFont, QStringLiteral("x = ")) + 10;
        // The coordinate box hangs 5 px in from the right edge, just under the plot top. It is as
        // wide as the widest y-format label after "x = " and two text lines tall plus padding.
        G.FPages[Graph::CoordPage]->SetRect(W - w - 5, plotTop + 4, W - 5, plotTop + box + 2);
    }
    // Pages move only when the plot has room; otherwise they keep their last rectangles and Layout
    // retries with fewer parts.
    if (plotTop < plotBottom && left < W) {
        G.FPages[Graph::PlotPage]->SetRect(left, plotTop, W - 10, plotBottom);
        G.FPages[Graph::XLabelPage]->SetRect(left, plotBottom, W - 10, xLabelBottom);
        G.FPages[Graph::XTitlePage]->SetRect(left, xLabelBottom, W - 10, H);
        G.FPages[Graph::YLabelPage]->SetRect(yTitleWidth, plotTop, left, H);
        G.FPages[Graph::YTitlePage]->SetRect(0, plotTop, yTitleWidth, H);
        G.FPages[Graph::YTitleScratch]->SetRect(0, 0, scratchW, scratchH);
        G.FPages[Graph::PlotTitlePage]->SetRect(0, 0, W - 10, plotTop);
        // The plot, x label and x title pages stop at W - 10, and this strip fills the last 10 px.
        G.FPages[Graph::RightStripPage]->SetRect(W - 10, 0, W, H);
    }
    // A plot bottom equal to the plot top still counts as fitting.
    fitsV = !(plotBottom < plotTop);
    fitsH = !(W < left);
}

bool TGraphAxes::RefreshBackground(QSize size)
{
    const TDrawKey key = BackgroundKey();
    // Only the key and size are compared here. The image itself is drawn lazily by Background, or
    // straight onto the caller's image through PaintBackground.
    if (key == FBackgroundKey && FBackgroundSize == size)
        return false;
    // Returning true after this reset makes UpdateLayer rebuild the whole plot layer.
    FBackground = QImage();
    FBackgroundKey = key;
    FBackgroundSize = size;
    return true;
}

void TGraphAxes::PaintBackground(QImage& img)
{
    // The axis lines are painted last, so they lie over the grid and ticks.
    img = QImage(FBackgroundSize, QImage::Format_RGB32);
    img.fill(fw::ToQColor(G.Color()));
    PaintGrid(img);
    PaintTicks(img);
    PaintAxis(img);
}

const QImage& TGraphAxes::Background()
{
    // PaintBackground on another image leaves FBackground empty, so the first call here after a
    // refresh paints it.
    if (FBackground.isNull() || FBackground.size() != FBackgroundSize)
        PaintBackground(FBackground);
    return FBackground;
}

void TGraphAxes::PaintAxis(QImage& img)
{
    PageCanvas c(img, G.FPages[Graph::PlotPage]->Font, G.Color());
    // A PageCanvas that converts to false draws nothing.
    if (!c)
        return;
    const int W = img.width(), H = img.height();
    c->Pen.Color = G.FAxisColor;
    c->Brush.Style = fw::bsSolid;
    c->Brush.Color = G.FAxisColor;
    auto frame = [&] { c->FrameRect(fw::Rect(0, 0, W, H)); };
    auto centred = [&] {
        // Each centred axis is placed at data value 0, and is skipped when its range is empty.
        if (G.FYMax != G.FYMin) {
            const int y = Trunc(G.ScreenY(0));
            c->MoveTo(0, y);
            c->LineTo(W, y);
        }
        if (G.FXMax != G.FXMin) {
            const int x = Trunc(G.ScreenX(0));
            c->MoveTo(x, 0);
            c->LineTo(x, H);
        }
    };
    switch (G.FAxisStyle) {
    case Box:
        frame();
        break;
    case Centered:
        centred();
        break;
    case CenteredBox:
        frame();
        centred();
        break;
    case LB:
        // The left and bottom edges are drawn, with the bottom at H - 1 so it stays inside the
        // image.
        c->MoveTo(0, 0);
        c->LineTo(0, H - 1);
        c->LineTo(W, H - 1);
        break;
    case None:
        break;
    }
}

void TGraphAxes::PaintGrid(QImage& img)
{
    PageCanvas c(img, G.FPages[Graph::PlotPage]->Font, G.Color());
    if (!c)
        return;
    const int W = img.width(), H = img.height();
    c->Pen.Color = G.FGridColor;
    if (G.FShowHorzGrid)
        for (double v :
             HorzValues(G.FYAxisFormat, G.FYMin, G.FYMax, G.FLogYMin, G.FLogYMax, G.FNumHorzGrid)) {
            const int y = Trunc(G.ScreenY(v));
            c->MoveTo(0, y);
            c->LineTo(W, y);
        }
    if (G.FShowVertGrid) {
        auto vline = [&](double x) {
            const int px = Trunc(x);
            // Lines more than one pixel outside the page are skipped.
            if (px < -1 || px > W)
                return;
            c->MoveTo(px, 0);
            c->LineTo(px, H);
        };
        if (G.FXAxisFormat == Linear) {
            // A linear x axis is in FFT bin indices, so lines go at m·10^e frequencies converted
            // by FrequencyIndex. 100 is reached at both e=1, m=10 (grid colour) and e=2, m=1 (axis
            // colour); the later line lies on top.
            for (int e = 1; e <= 14; ++e)
                for (int m = 1; m <= 10; ++m) {
                    c->Pen.Color = m == 1 ? G.FAxisColor : G.FGridColor;
                    vline(G.ScreenX(FrequencyIndex(m * std::pow(10.0, e), G.FFFTNumber, G.FSampleRate)));
                }
        } else if (std::isfinite(G.FLogXMin) && std::isfinite(G.FLogXMax)) {
            // A log x axis uses the same decade spacing as HorzValues.
            for (double d = std::floor(G.FLogXMin); d < G.FLogXMax; d += 1) {
                const double a = std::pow(10.0, d), b = std::pow(10.0, d + 1);
                vline(G.ScreenX(a));
                for (int i = 1; i <= G.FNumVertGrid; ++i)
                    vline(G.ScreenX(a + i * (b - a) / (G.FNumVertGrid + 1)));
            }
        }
    }
}

void TGraphAxes::PaintTicks(QImage& img)
{
    PageCanvas c(img, G.FPages[Graph::PlotPage]->Font, G.Color());
    if (!c)
        return;
    const int W = img.width(), H = img.height();
    c->Pen.Color = G.FAxisColor;
    if (G.FShowHorzTicks)
        for (double v :
             HorzValues(G.FYAxisFormat, G.FYMin, G.FYMax, G.FLogYMin, G.FLogYMax, G.FNumHorzGrid)) {
            const int y = Trunc(G.ScreenY(v));
            c->MoveTo(0, y);
            c->LineTo(G.FHorzTickLength, y);
        }
    if (G.FShowVertTicks) {
        auto tick = [&](double x, int length) {
            const int px = Trunc(x);
            if (px < -1 || px > W)
                return;
            c->MoveTo(px, H);
            c->LineTo(px, H - length);
        };
        if (G.FXAxisFormat == Linear) {
            // On a linear axis, ticks at the frequency steps are 2 px longer than the log-axis
            // ticks.
            for (int e = 1; e <= 14; ++e)
                for (int m = 1; m <= 10; ++m)
                    tick(G.ScreenX(FrequencyIndex(m * std::pow(10.0, e), G.FFFTNumber, G.FSampleRate)),
                         G.FVertTickLength + 2);
        } else if (std::isfinite(G.FLogXMin) && std::isfinite(G.FLogXMax)) {
            for (double d = std::floor(G.FLogXMin); d < G.FLogXMax; d += 1) {
                const double a = std::pow(10.0, d), b = std::pow(10.0, d + 1);
                tick(G.ScreenX(a), G.FVertTickLength);
                for (int i = 1; i <= G.FNumVertGrid; ++i)
                    tick(G.ScreenX(a + i * (b - a) / (G.FNumVertGrid + 1)), G.FVertTickLength);
            }
        }
    }
    (void)W;
}

void TGraphAxes::DrawXAxisLabels()
{
    if (!G.FShowXLabel || G.DeferDrawing())
        return;
    TPaintPage& page = *G.FPages[Graph::XLabelPage];
    page.SetFont(G.FAxisLabelFont);
    const TDrawKey key = LabelKey(false);
    // The page is redrawn only when its key changed, and UpdatePaintPage is told whether it stayed
    // the same.
    const bool same = key == FXLabelKey;
    if (!same) {
        page.Clear(G.Color());
        PageCanvas c(page.Bitmap, page.Font, G.Color());
        if (c) {
            const double N = CurveLength(G.FFFTNumber), F = std::log10(TopFrequency(G.FSampleRate));
            for (double t : XLabelLogs(G.Width())) {
                // t is a log10 frequency. It is mapped to index N·t/F, where F is log10 of the top
                // frequency, so t = F lands on N.
                const int x = Trunc(G.ScreenX(N * t / F));
                const QString text = Q(XLabelText(std::pow(10.0, t), G.FXLabel));
                // Each label is centred on its x position and starts 1 px from the top.
                c->TextOut(x - c->TextWidth(text) / 2, 1, text);
            }
        }
        FXLabelKey = key;
    }
    G.UpdatePaintPage(Graph::XLabelPage, same);
}

void TGraphAxes::DrawYAxisLabels()
{
    if (!G.FShowYLabel || G.DeferDrawing())
        return;
    TPaintPage& page = *G.FPages[Graph::YLabelPage];
    page.SetFont(G.FAxisLabelFont);
    const TDrawKey key = LabelKey(true);
    const bool same = key == FYLabelKey;
    if (!same) {
        page.Clear(G.Color());
        PageCanvas c(page.Bitmap, page.Font, G.Color());
        if (c) {
            const int pw = page.Width();
            const double s = G.FYLabelScale;
            auto number = [&](double v) { return Q(LabelNumber(v, G.FYLabel)); };
            auto put = [&](const QString& text, int top) {
                // Labels are right-aligned 2 px in from the page's right edge.
                c->TextOut(pw - c->TextWidth(text) - 2, top, text);
            };
            if (G.FYAxisFormat == Linear) {
                // The top label carries a "+" sign. The bottom label sits with its lower edge on
                // the FYMin line.
                put(QStringLiteral("+") + number(G.FYMax * s) + G.FYLabelText, 0);
                const QString bottom = number(G.FYMin * s) + G.FYLabelText;
                put(bottom, Trunc(G.ScreenY(G.FYMin)) - c->TextHeight(bottom));
                const double step = (G.FYMax - G.FYMin) / (G.FNumHorzGrid + 1);
                // Every second inner grid line is labelled; for FNumHorzGrid 5 that is k = 2 and
                // 4. The "+" sign is added only for positive values.
                for (int k = 2; k <= G.FNumHorzGrid; k += 2) {
                    const double v = G.FYMin + k * step;
                    const QString text = (v > 0 ? QStringLiteral("+") : QString()) +
                                         number(k * step * s + G.FYMin * s) + G.FYLabelText;
                    put(text, Trunc(G.ScreenY(v)) - c->TextHeight(text) / 2);
                }
            } else if (std::isfinite(G.FLogYMin) && std::isfinite(G.FLogYMax)) {
                // Labels go at each whole decade strictly inside the range, starting one above
                // floor(FLogYMin). FYLabelScale scales the exponent: the text shows 10^(d·s) at
                // the position of 10^d.
                for (double d = std::floor(G.FLogYMin) + 1; d < G.FLogYMax; d += 1) {
                    const QString text = number(std::pow(10.0, d * s)) + G.FYLabelText;
                    put(text, Trunc(G.ScreenY(std::pow(10.0, d))) - c->TextHeight(text) / 2);
                }
            }
        }
        FYLabelKey = key;
    }
    G.UpdatePaintPage(Graph::YLabelPage, same);
}

TGraphAxes::TDrawKey TGraphAxes::BackgroundKey() const
{
    const TAxisMap m = G.Map();
    TDrawKey k;
    k.Valid = true;
    // These 26 values fill TDrawKey::V exactly.
    k.V = {double(m.W),
           double(m.H),
           G.FXMin,
           G.FXMax,
           G.FYMin,
           G.FYMax,
           G.FLogXMin,
           G.FLogXMax,
           G.FLogYMin,
           G.FLogYMax,
           double(G.FXAxisFormat),
           double(G.FYAxisFormat),
           double(G.Color()),
           double(G.FAxisColor),
           double(G.FGridColor),
           double(G.FAxisStyle),
           double(G.FNumHorzGrid),
           double(G.FNumVertGrid),
           double(G.FVertTickLength),
           double(G.FHorzTickLength),
           double(G.FShowHorzGrid),
           double(G.FShowVertGrid),
           double(G.FShowHorzTicks),
           double(G.FShowVertTicks),
           double(G.FFFTNumber),
           double(G.FSampleRate)};
    return k;
}

TGraphAxes::TDrawKey TGraphAxes::LabelKey(bool y) const
{
    // Everything a label page's pixels depend on: unchanged, the page is not drawn again.
    const TAxisMap m = G.Map();
    const fw::TFont& f = G.FAxisLabelFont;
    const TPaintPage& page = *G.FPages[y ? Graph::YLabelPage : Graph::XLabelPage];
    TDrawKey k;
    k.Valid = true;
    k.Text = f.Name();
    k.Text2 = y ? G.FYLabelText : QString();
    // Nine shared values are followed by ten axis-specific ones; the rest of V stays zero. The
    // font name and the y suffix go into the text fields.
    const double shared[] = {double(m.W),           double(m.H),       double(page.Width()),
                             double(page.Height()), double(G.Width()), double(G.Color()),
                             double(f.Height()),    double(f.Color()), double(f.Style())};
    std::vector<double> own;
    if (y)
        own = {G.FYMin,
               G.FYMax,
               G.FLogYMin,
               G.FLogYMax,
               double(G.FYAxisFormat),
               G.FYLabelScale,
               double(G.FNumHorzGrid),
               double(G.FYLabel.Format),
               double(G.FYLabel.Precision),
               double(G.FYLabel.Digits)};
    else
        own = {G.FXMin,
               G.FXMax,
               G.FLogXMin,
               G.FLogXMax,
               double(G.FXAxisFormat),
               double(G.FXLabel.Format),
               double(G.FXLabel.Precision),
               double(G.FXLabel.Digits),
               double(G.FFFTNumber),
               double(G.FSampleRate)};
    std::copy(std::begin(shared), std::end(shared), k.V.begin());
    // The own values must fit after the shared ones, in 26 - 9 = 17 slots.
    std::copy(own.begin(), own.end(), k.V.begin() + std::size(shared));
    return k;
}

void TGraphAxes::DrawTitles()
{
    if (G.DeferDrawing())
        return;
    const TColor bg = G.Color();
    TPaintPage& title = *G.FPages[Graph::PlotTitlePage];
    // The title page is cleared even when no title is shown, so a hidden title leaves plain
    // background.
    title.Clear(bg);
    if (G.FShowPlotTitle) {
        title.SetFont(G.FPlotTitleFont);
        PageCanvas c(title.Bitmap, title.Font, bg);
        if (c) {
            const int th = c->TextHeight(G.FPlotTitle), tw = c->TextWidth(G.FPlotTitle);
            const TPaintPage& plot = *G.FPages[Graph::PlotPage];
            // The plot title is centred over the plot page, offset by its Dest.Left, with its top
            // 1.5 text heights above the page bottom.
            c->TextOut((plot.Width() - tw) / 2 + plot.Dest.Left, title.Height() - 3 * th / 2, G.FPlotTitle);
        }
    }
    G.UpdatePaintPage(Graph::PlotTitlePage);
    if (G.FShowXTitle) {
        TPaintPage& p = *G.FPages[Graph::XTitlePage];
        p.Clear(bg);
        p.SetFont(G.FAxisTitleFont);
        PageCanvas c(p.Bitmap, p.Font, bg);
        if (c) {
            const int th = c->TextHeight(G.FXTitle), tw = c->TextWidth(G.FXTitle);
            c->TextOut((p.Width() - tw) / 2, p.Height() - 3 * th / 2, G.FXTitle);
        }
        G.UpdatePaintPage(Graph::XTitlePage);
    }
    if (G.FShowYTitle) {
        TPaintPage& p = *G.FPages[Graph::YTitlePage];
        TPaintPage& s = *G.FPages[Graph::YTitleScratch];
        p.Clear(bg);
        s.Clear(bg);
        p.SetFont(G.FAxisTitleFont);
        s.SetFont(G.FAxisTitleFont);
        {
            // The canvas is in its own scope, so it ends before the y title page's canvas is
            // opened.
            PageCanvas cs(s.Bitmap, s.Font, bg);
            if (cs)
                cs->TextOut(0, 0, G.FYTitle);
        }
        PageCanvas c(p.Bitmap, p.Font, bg);
        if (c) {
            const int th = c->TextHeight(G.FYTitle), tw = c->TextWidth(G.FYTitle);
            // The y title is drawn half a text height in from the left. It is centred against the
            // plot page's height using the title's width.
            c->TextOut(th / 2, (G.FPages[Graph::PlotPage]->Height() - tw) / 2, G.FYTitle);
        }
        G.UpdatePaintPage(Graph::YTitlePage);
    }
    // The right strip is cleared and copied on every call.
    G.FPages[Graph::RightStripPage]->Clear(bg);
    G.UpdatePaintPage(Graph::RightStripPage);
}

void TGraphAxes::Layout()
{
    // Start from the switches asked for, so that labels hidden at a small size come back.
    G.FShowXLabel = G.FWantXLabel;
    G.FShowYLabel = G.FWantYLabel;
    G.FShowXTitle = G.FWantXTitle;
    G.FShowYTitle = G.FWantYTitle;
    G.FShowPlotTitle = G.FWantPlotTitle;
    int left = 0, top = 0, bottom = 0;
    bool fitsV = true, fitsH = true;
    // The first pass uses every part asked for. If it lacks height, the plot title, x labels and x
    // title are dropped and the layout is redone. If it then lacks width, the y label and y title
    // go too.
    LayoutOnce(left, top, bottom, fitsV, fitsH);
    if (!fitsV) {
        G.FShowPlotTitle = G.FShowXLabel = G.FShowXTitle = false;
        LayoutOnce(left, top, bottom, fitsV, fitsH);
    }
    if (!fitsH) {
        G.FShowYLabel = G.FShowYTitle = false;
        LayoutOnce(left, top, bottom, fitsV, fitsH);
    }
}

void TGraphAxes::ForgetLabels()
{
    // Default keys have Valid false, so they never equal a key from LabelKey and the next draw
    // repaints.
    FXLabelKey = {};
    FYLabelKey = {};
}

void TGraphAxes::Drop()
{
    FBackground = QImage();
    FBackgroundKey = {};
    // An empty size makes the next RefreshBackground report a change.
    FBackgroundSize = {};
    ForgetLabels();
}

} // namespace graph
