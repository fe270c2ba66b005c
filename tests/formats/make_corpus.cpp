// Writes the seed corpus of the metafile and RTF fuzz target (fuzz/formats/
// corpus) and the hostile files of the regression table (tests/formats/
// fixtures/fuzz): formats-corpus <corpus folder> <fixture folder>
#include "format_samples.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

using namespace formatstest;

namespace {

bool write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> <fixture folder>\n", argv[0]);
        return 2;
    }
    const QString corpus = QString::fromLocal8Bit(argv[1]);
    const QString fixtures = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(corpus);
    QDir().mkpath(fixtures);
    bool ok = true;
    ok &= write(corpus, "shapes.wmf",
                WmfBuilder(100, 100).windowOrg(0, 0).windowExt(100, 100)
                    .createPen(0, 2, qRgb(255, 0, 0)).createBrush(2, qRgb(0, 0, 255), 3)
                    .selectObject(0).selectObject(1).rectangle(5, 5, 50, 50).ellipse(40, 40, 90, 90)
                    .polygon({{0, 0}, {20, 80}, {90, 10}}).polyline({{1, 1}, {99, 99}})
                    .moveTo(0, 50).lineTo(100, 50).record(0x061C, {10, 10, 90, 90, 60, 60})
                    .record(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 50, 50, 60, 50, 50, 60})
                    .record(0x001E, {}).record(0x0127, {-1}).deleteObject(0).bytes());
    ok &= write(corpus, "text.wmf",
                WmfBuilder(200, 100).windowExt(200, 100).createFont(-20, "Arial", 700).selectObject(0)
                    .textColour(qRgb(0, 128, 0)).backgroundMode(2).textOut(10, 10, "Hello")
                    .record(0x012E, {6}).record(0x0A32, {50, 100, 3, 0, 0x4241, 0x43}).bytes());
    ok &= write(corpus, "dib.wmf", WmfBuilder(100, 100).windowExt(100, 100).stretchDib(0, 0, 100, 100, QuadrantsPicture()).bytes());
    ok &= write(corpus, "shapes.emf",
                EmfBuilder(80, 60).createBrush(1, 0, qRgb(0, 0, 255)).createPen(2, 0, 3, qRgb(255, 0, 0))
                    .selectObject(1).selectObject(2).polygon16({{0, 0}, {30, 0}, {30, 30}})
                    .ellipse(40, 20, 80, 60).polyline16({{0, 50}, {30, 50}}).rectangle(1, 1, 9, 9)
                    .selectObject(0x80000005).selectObject(0x80000008).windowOrg(-5, -5).bytes());
    ok &= write(corpus, "text-dib.emf",
                EmfBuilder(100, 100).stretchDiBits(0, 0, 50, 50, QuadrantsPicture()).createFont(1, -16, "Arial")
                    .selectObject(1).textColour(qRgb(128, 0, 0)).backgroundMode(1)
                    .textOutW(10, 60, QStringLiteral("Texte été")).bytes());
    ok &= write(corpus, "formats.rtf",
                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times New Roman;}}"
                "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator x;}{\\info{\\title t}}"
                "\\qc\\f0\\fs24 A{\\b B}{\\i I}{\\ul U}{\\strike S}{\\cf1 R}\\par\\pard\\qr "
                "\\'e9\\u8364?\\tab x\\line y{\\pict 0a0b}\\bin2 ab\\ldblquote\\~\\par}");
    ok &= write(corpus, "plain.rtf", "{\\rtf1 Hello world\\par}");

    // Hostile files, each named after the fault it would have caused.
    QByteArray deep = "{\\rtf1 text";
    deep += QByteArray(5000, '{');
    ok &= write(fixtures, "rtf-nesting-without-end.rtf", deep);
    ok &= write(fixtures, "rtf-bin-count-past-the-end.rtf", "{\\rtf1 a\\bin999999999 b}");
    ok &= write(fixtures, "rtf-cut-in-hex-escape.rtf", "{\\rtf1 \\'4");
    ok &= write(fixtures, "wmf-record-size-past-the-end.wmf",
                WmfBuilder(10, 10).rawRecord(le32(0x7FFFFFFF) + le16(0x041B)).bytes(false));
    ok &= write(fixtures, "wmf-polygon-count-past-the-record.wmf",
                WmfBuilder(10, 10).record(0x0324, {30000, 1, 1}).bytes());
    ok &= write(fixtures, "wmf-text-count-past-the-record.wmf",
                WmfBuilder(10, 10).record(0x0A32, {1, 1, 30000, 6, 0, 0, 9, 9}).bytes());
    ok &= write(fixtures, "emf-text-offset-outside-the-record.emf",
                EmfBuilder(10, 10).record(84, QByteArray(36, '\0') + le32(5) + le32(99999) + QByteArray(24, '\0')).bytes());
    ok &= write(fixtures, "emf-dib-offset-outside-the-record.emf",
                EmfBuilder(10, 10).record(81, QByteArray(40, '\0') + le32(10000) + le32(40) + le32(0) +
                                                  le32(0) + le32(0) + le32(0x00CC0020) + le32(5) + le32(5)).bytes());
    ok &= write(fixtures, "emf-header-size-past-the-end.emf", [] {
        QByteArray b = EmfBuilder(10, 10).bytes();
        b.replace(4, 4, le32(100000));
        return b;
    }());
    return ok ? 0 : 1;
}
