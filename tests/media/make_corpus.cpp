// Writes the seed corpus of the picture decoding fuzz target (fuzz/media/
// corpus): media-corpus <corpus folder>
#include "support/media_samples.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

namespace {

bool write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(corpus);
    const QImage photo = mediatest::PhotoLikePicture(48, 32);
    const QImage odd = mediatest::PhotoLikePicture(37, 21);
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    bool ok = write(corpus, "baseline.jpg", mediatest::EncodeJpeg(photo, 75)) &&
              write(corpus, "progressive.jpg", mediatest::EncodeJpeg(photo, 75, true)) &&
              write(corpus, "odd-sides.jpg", mediatest::EncodeJpeg(odd, 60)) &&
              write(corpus, "grey.jpg", mediatest::EncodeJpeg(grey, 75)) &&
              write(corpus, "header-only.jpg", mediatest::JpegHeaderClaiming(4000, 3000)) &&
              write(corpus, "small.bmp", mediatest::EncodeWithQt(odd, "BMP"));
    if (!ok) {
        std::fprintf(stderr, "cannot write the corpus into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
