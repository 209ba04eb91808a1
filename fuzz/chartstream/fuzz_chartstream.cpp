// Arbitrary bytes as the chart's property stream, read into a new chart that then paints once. With
// the first byte odd, the rest is the data of an image list inside a well-formed stream, so that the
// image-list reader meets bytes of every shape, not only those a stream of random names reaches.
#include "ChartFuzzPaint.h"
#include "chart/core/ChartError.h"
#include "chart/core/PropertyStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    chartfuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray stream = rest;
    if (data[0] & 1) {
        chart::TcWriter writer;
        writer.WritePropName(QStringLiteral("ImageList0"));
        writer.WriteBinary(rest);
        writer.WriteListEnd();
        stream = writer.Data();
    }
    chart::TcXYPlot plot;
    plot.SetBounds(0, 0, 320, 240);
    chart::TcReader reader(stream);
    try {
        plot.ReadFromStream(reader);
    } catch (const chart::EChartError&) {
        return 0;
    }
    (void)plot.PaintToImage();
    return 0;
}
