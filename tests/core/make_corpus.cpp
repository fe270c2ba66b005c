// Writes the seed corpora of the record-file and settings fuzz targets
// (fuzz/core/corpus/records, fuzz/core/corpus/settings):
//   core-corpus <records folder> <settings folder>
// A record-file input is one byte for the kind (0 element journal, 1 page
// table, 2 keyword file) and then the file.
#include "core/records.h"
#include "core/typed_file.h"
#include "record_samples.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

bool write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

template <class Rec>
QByteArray recordInput(char kind, const std::vector<Rec>& records) {
    return QByteArray(1, kind) + core::encodeRecordFile(records);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <records folder> <settings folder>\n", argv[0]);
        return 2;
    }
    const QString records = QString::fromLocal8Bit(argv[1]);
    const QString settings = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(records);
    QDir().mkpath(settings);
    bool ok = true;

    core::TElementRecord text = coretest::element(3, 2, QStringLiteral("Bonjour à tous"), 10, 20, 300, 40);
    text.Transition = QStringLiteral("Fondu");
    text.ActionParam1 = QStringLiteral("12");
    ok &= write(records, "journal.rec",
                recordInput<core::TElementRecord>(
                    0, {coretest::element(1, 1, QStringLiteral("C:\\images\\fond.jpg")), text,
                        coretest::element(7, 3, QStringLiteral("son.wav"), -5, -5, 0, 0)}));
    ok &= write(records, "journal-with-a-partial-record.rec",
                recordInput<core::TElementRecord>(0, {coretest::element(2, 1, QStringLiteral("a.gif"))}) +
                    QByteArray(100, 'x'));
    ok &= write(records, "page-table.rec",
                recordInput<core::TPageRecord>(1, {{1, QStringLiteral("Accueil")},
                                                   {2, QStringLiteral(" ")},
                                                   {3, QStringLiteral("Fin")}}));
    ok &= write(records, "page-table-empty-project.rec", recordInput<core::TPageRecord>(1, {}));
    ok &= write(records, "keywords.rec",
                recordInput<core::TKeywordRecord>(
                    2, {{QStringLiteral("volcan"), QStringLiteral("3"), QString()},
                        {QStringLiteral("île"), QStringLiteral("12"), QStringLiteral("4")}}));

    ok &= write(settings, "orvalis.ini",
                "C:\\orvalis\\base\r\n$\r\nD:\r\n800\r\n600\r\n$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n"
                "C:\\projets\\volcans.OVJ\r\n$\r\n$\r\nFRENCH\r\n");
    ok &= write(settings, "project.ini", "12\n2,5\n-3\n1.5E3\n$\n  7  \nabc\n");
    ok &= write(settings, "lang.asc", "0,\r\n1,Fichier\r\n2,Le fichier \"%s\" est introuvable.\r\nsans virgule\r\n"
                                      "4,\xe9t\xe9\r\n");
    ok &= write(settings, "mixed-line-ends.ini", "a\rb\r\n\nc\x81\x8d\x90");
    if (!ok) {
        std::fprintf(stderr, "could not write the corpus\n");
        return 1;
    }
    return 0;
}
