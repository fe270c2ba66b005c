// libFuzzer target of the metafile renderer, the DIB checks and the RTF
// reader: data that begin with "{\rtf" are read as rich text, data that
// begin with "BM" are checked as a BMP file, anything else is parsed and
// drawn as a metafile into a small picture.
#include "formats/dib.h"
#include "formats/metafile.h"
#include "formats/rtf_reader.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libfreetype\nleak:FcConfig\nleak:libglib\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (formats::LooksLikeRtf(bytes)) {
        QTextDocument document;
        formats::ReadRtf(bytes, document);
        (void)document.toPlainText();
        return 0;
    }
    if (bytes.startsWith("BM")) {
        (void)formats::BmpPixelsComplete(bytes);
        return 0;
    }
    if (auto metafile = formats::Metafile::parse(bytes)) {
        metafile->setMemoryBudgetBytes(std::size_t(16) << 20);
        (void)metafile->toImage(QSize(64, 48));
    }
    return 0;
}
