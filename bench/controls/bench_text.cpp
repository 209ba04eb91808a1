// Texts at and past the renderers' caps: an RTF label painting a document of a megabyte (read up to its
// cap), and the mini-HTML renderer measuring and drawing a megabyte of markup (drawn up to its cap),
// each into an off-screen image.
#include "controls/smooth/HTMLText.h"
#include "controls/smooth/RTFLabel.h"
#include "framework/gdiplus/GDIPAPI.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kMegabyte = 1 << 20;

QByteArray Words(int bytes)
{
    static const QByteArray word = "level ";
    QByteArray out;
    out.reserve(bytes + word.size());
    while (out.size() < bytes)
        out += word;
    return out;
}

void BM_RtfLabelMegabyte(benchmark::State& state)
{
    fx::TRTFLabel label;
    label.SetBounds(0, 0, 400, 300);
    label.SetWordWrap(true);
    label.SetRichText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + Words(kMegabyte) + "}");
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        label.PaintTo(painter);
    }
}
BENCHMARK(BM_RtfLabelMegabyte)->Unit(benchmark::kMillisecond);

void BM_HtmlMegabyte(benchmark::State& state)
{
    const QString markup =
        QString::fromLatin1(Words(kMegabyte)).replace(QStringLiteral("level"), QStringLiteral("<B>lv</B>"));
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    fw::TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetSize(10);
    for (auto _ : state) {
        QPainter painter(&image);
        gp::TGPGraphics g(painter);
        fx::THTMLDrawParams p;
        fx::THTMLDrawResult r;
        fx::DrawHTMLText(&g, font, markup, fw::TRect{0, 0, 400, 300}, p, r);
        benchmark::DoNotOptimize(r.Height);
    }
}
BENCHMARK(BM_HtmlMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
