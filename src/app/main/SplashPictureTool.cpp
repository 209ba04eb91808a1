// morvex-splash-picture OUT.cpp: draws the splash background and writes it as a C++ source holding its
// PNG bytes (app::SplashPicturePng). Run by the build.
#include "app/main/SplashPicture.h"

#include <QBuffer>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: morvex-splash-picture OUT.cpp\n");
        return 2;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!app::SplashPicture().convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG", 0)) {
        std::fprintf(stderr, "morvex-splash-picture: the picture cannot be encoded as PNG\n");
        return 1;
    }
    QByteArray out = "// Written by morvex-splash-picture when the program was built.\n"
                     "#include \"app/main/SplashPicture.h\"\n\nnamespace app\n{\nnamespace\n{\n"
                     "const unsigned char kPng[] = {";
    for (qsizetype i = 0; i < png.size(); ++i) {
        out += i % 24 == 0 ? "\n    " : " ";
        out += QByteArray::number(static_cast<unsigned char>(png[i])) + ',';
    }
    out += "\n};\n} // namespace\n\nQByteArray SplashPicturePng()\n{\n"
           "    return QByteArray::fromRawData(reinterpret_cast<const char*>(kPng), sizeof kPng);\n}\n\n"
           "} // namespace app\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "morvex-splash-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
