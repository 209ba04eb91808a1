// morvex-splash-picture OUT.cpp: draws the splash background and writes it as a C++ source holding its
// ARGB32 pixels (app::SplashPicturePixels). Run by the build.
#include "app/main/SplashPicture.h"

#include <QFile>
#include <cstdio>

// Draws the picture and converts it to ARGB32, so each pixel is one QRgb word read straight from a
// scan line. It then writes a C++ source that defines SplashPicturePixels over a static array.
// Returns 2 on wrong usage and 1 when the file cannot be written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvex-splash-picture OUT.cpp\n");
        return 2;
    }
    const QImage picture = app::SplashPicture().convertToFormat(QImage::Format_ARGB32);
    QByteArray out =
        "// Written by morvex-splash-picture when the program was built.\n"
        "#include \"app/main/SplashPicture.h\"\n\n#include <cstdint>\n\nnamespace app\n{\nnamespace\n{\n"
        "const std::uint32_t kPixels[] = {";
    // n counts pixels across all rows, so a new line starts every tenth value.
    int n = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x, ++n) {
            out += n % 10 == 0 ? "\n    " : " ";
            out += "0x" + QByteArray::number(line[x], 16) + "u,";
        }
    }
    // The generated QImage wraps kPixels without copying it; the array is static, so it stays
    // valid for the program's life.
    out += "\n};\n} // namespace\n\nQImage SplashPicturePixels()\n{\n"
           "    return QImage(reinterpret_cast<const uchar*>(kPixels), " +
           QByteArray::number(picture.width()) + ", " + QByteArray::number(picture.height()) +
           ", QImage::Format_ARGB32);\n}\n\n"
           "} // namespace app\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    // A short write or a failed flush also fails, so the build never takes a cut-off source.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "morvex-splash-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
