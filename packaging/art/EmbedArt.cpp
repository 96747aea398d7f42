// Turns the committed PNG artwork into a C++ header of raw pixels, at build time, so that the
// program shows its pictures without decoding anything: reading a PNG at run time makes Qt
// look through every image-format plugin on each start.
//
// usage: korvella_embed_art OUTPUT.h NAME=PICTURE.png...
// For each NAME the header defines korvella::art::NAMEImage(), a QImage over compiled-in
// pixels (no copy, nothing decoded): 24-bit pictures as RGB888 bytes, palette pictures as
// 8-bit indexes with their colour table. Both are byte-order independent.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

namespace {

bool Fail(const QString& message) {
    std::fputs(qPrintable(QStringLiteral("korvella_embed_art: %1\n").arg(message)), stderr);
    return false;
}

// Writes `bytes` as a brace list, `perLine` values a line.
void WriteBytes(QTextStream& out, const std::vector<uchar>& bytes, std::size_t perLine) {
    out << "{\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % perLine == 0 ? "    " : " ") << "0x"
            << QString::number(bytes[i], 16).rightJustified(2, u'0') << ',';
        if (i % perLine == perLine - 1 || i == bytes.size() - 1) out << '\n';
    }
    out << '}';
}

bool Embed(QTextStream& out, const QString& name, const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) return Fail(path + ": " + reader.errorString());
    const char* format = nullptr;
    if (image.format() == QImage::Format_Indexed8) {
        format = "QImage::Format_Indexed8";
    } else if (image.depth() == 32 && !image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB888);
        format = "QImage::Format_RGB888";
    } else {
        return Fail(path + ": only 24-bit and palette pictures are embedded");
    }
    // Rows padded with zeros to whole 32-bit words, as QImage lays them out itself.
    const auto used = static_cast<std::size_t>(image.width() * image.depth() / 8);
    const std::size_t rowBytes = (used + 3) / 4 * 4;
    std::vector<uchar> pixels;
    for (int y = 0; y < image.height(); ++y) {
        const std::span<const uchar> row(image.constScanLine(y), used);
        pixels.insert(pixels.end(), row.begin(), row.end());
        pixels.resize(pixels.size() + rowBytes - used, 0);
    }

    out << "\n// " << QFileInfo(path).fileName() << ": " << image.width() << " x " << image.height()
        << (image.format() == QImage::Format_Indexed8 ? ", palette indexes" : ", RGB bytes")
        << ".\nalignas(4) inline constexpr uchar k" << name << "Pixels[] = ";
    WriteBytes(out, pixels, std::min<std::size_t>(rowBytes, 16));
    out << ";\n";
    if (image.format() == QImage::Format_Indexed8) {
        out << "inline constexpr QRgb k" << name << "Colors[] = {";
        const QList<QRgb> colors = image.colorTable();
        for (qsizetype i = 0; i < colors.size(); ++i)
            out << (i == 0 ? "" : ", ") << "0x"
                << QString::number(colors[i], 16).rightJustified(8, u'0') << 'u';
        out << "};\n";
    }
    out << "\ninline QImage " << name << "Image() {\n"
        << "    QImage image(k" << name << "Pixels, " << image.width() << ", " << image.height()
        << ", " << rowBytes << ", " << format << ");\n";
    if (image.format() == QImage::Format_Indexed8)
        out << "    image.setColorTable(QList<QRgb>(std::begin(k" << name << "Colors), std::end(k"
            << name << "Colors)));\n";
    out << "    return image;\n}\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: korvella_embed_art OUTPUT.h NAME=PICTURE.png...\n", stderr);
        return 2;
    }
    QString text;
    QTextStream out(&text);
    out << "// Made at build time from the committed artwork by packaging/art/EmbedArt.cpp.\n"
        << "#pragma once\n\n#include <QImage>\n#include <QList>\n\n#include <iterator>\n\n"
        << "namespace korvella::art {\n";
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = argument.indexOf(u'=');
        if (equals <= 0) {
            Fail("expected NAME=PICTURE.png, got " + argument);
            return 2;
        }
        if (!Embed(out, argument.left(equals), argument.mid(equals + 1))) return 1;
    }
    out << "\n}  // namespace korvella::art\n";
    out.flush();
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        Fail("cannot write " + file.fileName());
        return 1;
    }
    return 0;
}
