// The chart's file fuzzers go on to the paint: the bytes are loaded as a file into a new chart whose
// channels then get a few points, and the chart paints once, so that whatever a file can set reaches
// the layout and the drawing.
#pragma once

#include "chart/view/XYPlot.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace chartfuzz
{

// Starts the application and paints a chart once, so that the fonts are found before the first unit.
inline void StartApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    chart::TcXYPlot plot;
    plot.SetBounds(0, 0, 320, 240);
    (void)plot.PaintToImage();
}

enum class TFileKind { Properties, Annotations };

inline void LoadAndPaint(const QByteArray& bytes, TFileKind kind)
{
    static const QString path = QStringLiteral("/tmp/morvex-fuzz-chart-%1.cfg").arg(::getpid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return;
    }
    chart::TcXYPlot plot;
    plot.SetBounds(0, 0, 320, 240);
    const bool loaded = kind == TFileKind::Properties ? plot.LoadPropertiesFromFile(path)
                                                      : plot.LoadAnnotationsFromFile(path);
    if (!loaded)
        return;
    for (int c = 0; c < plot.ChannelCount(); ++c)
        for (int k = 0; k < 12; ++k)
            plot.GetChannel(c)->AddXY(k * 9.0 + c, (k * 37 + c * 11) % 100);
    (void)plot.PaintToImage();
}

} // namespace chartfuzz
