// Makes the sample project shipped beside the authoring tool: three pages
// of a small garden tour with drawn pictures (JPEG and BMP), texts, a chime,
// a gradient and hot zones, and a keyword table.
//
//     orvalis_make_sample <sample folder> [<program folder as it will run>]
//
// Media paths are stored drive-less and found on the drives at run time, so
// they name the folder the sample will lie in: the program folder as it will
// run (by default the parent of the sample folder; an installation made
// into a staging root gives the final one). The records use the keywords of
// the language that the program folder's orvalis.ini chooses.
#include "core/element_pack.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "media/comma_list.h"
#include "platform/drives.h"
#include "platform/errors.h"
#include "platform/fs.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using core::TElementRecord;
using platform::VPath;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kChimeMs = 1600;

[[noreturn]] void fail(const QString& text) {
    std::fprintf(stderr, "orvalis_make_sample: %s\n", qPrintable(text));
    std::exit(1);
}

// A Windows colour value: red in the low byte.
std::int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Pictures ------------------------------------------------------------------

void drawFlower(QPainter& p, QPointF at, const QColor& petals, qreal size) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 120, 40));
    p.drawRect(QRectF(at.x() - 1.5, at.y(), 3, size * 2.2));
    p.setBrush(petals);
    for (int i = 0; i < 6; ++i) {
        const qreal a = i * M_PI / 3;
        p.drawEllipse(at + QPointF(std::cos(a), std::sin(a)) * size * 0.7, size * 0.55, size * 0.55);
    }
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(at, size * 0.45, size * 0.45);
}

QImage garden() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(110, 170, 235));
    sky.setColorAt(1, QColor(205, 230, 250));
    p.fillRect(image.rect(), sky);
    // Hills.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 90));
    p.drawEllipse(QRectF(-120, 230, 520, 260));
    p.setBrush(QColor(95, 160, 75));
    p.drawEllipse(QRectF(260, 250, 520, 240));
    // Lawn and path.
    p.setBrush(QColor(80, 150, 60));
    p.drawRect(QRectF(0, 330, kWidth, 150));
    QPainterPath path;
    path.moveTo(260, 480);
    path.cubicTo(300, 420, 360, 390, 330, 330);
    path.lineTo(350, 330);
    path.cubicTo(400, 390, 380, 430, 420, 480);
    path.closeSubpath();
    p.setBrush(QColor(215, 190, 140));
    p.drawPath(path);
    // A tree.
    p.setBrush(QColor(110, 75, 40));
    p.drawRect(QRectF(90, 220, 26, 130));
    p.setBrush(QColor(50, 125, 50));
    p.drawEllipse(QRectF(40, 140, 130, 120));
    p.setBrush(QColor(65, 145, 60));
    p.drawEllipse(QRectF(70, 120, 100, 90));
    // Flowers.
    const QColor colours[] = {QColor(230, 60, 80), QColor(240, 240, 250), QColor(170, 90, 210),
                              QColor(250, 150, 40)};
    for (int i = 0; i < 18; ++i) {
        const qreal x = 30 + (i * 97) % 590;
        const qreal y = 370 + (i * 53) % 90;
        drawFlower(p, QPointF(x, y), colours[i % 4], 7 + i % 3);
    }
    return image;
}

// The sun on white: the picture layer shows it with white made transparent.
QImage sun() {
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(245, 170, 20), 6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(80, 80);
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * 50, c + d * 72);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 30));
    p.drawEllipse(c, 42, 42);
    return image;
}

QImage eveningSky() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(40, 40, 110));
    sky.setColorAt(0.55, QColor(210, 100, 90));
    sky.setColorAt(1, QColor(250, 190, 90));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 150));
    p.drawEllipse(QPointF(470, 380), 60, 60);
    // Clouds.
    p.setBrush(QColor(250, 220, 220, 170));
    for (const QRectF& r : {QRectF(60, 90, 220, 50), QRectF(150, 70, 150, 50),
                            QRectF(380, 150, 200, 45), QRectF(430, 130, 120, 45)}) {
        p.drawEllipse(r);
    }
    // Stars and a far hill line.
    p.setBrush(QColor(255, 255, 230));
    for (int i = 0; i < 30; ++i) {
        p.drawEllipse(QPointF((i * 137) % kWidth, (i * 29) % 120), 1.3, 1.3);
    }
    p.setBrush(QColor(40, 30, 50));
    QPainterPath hills;
    hills.moveTo(0, kHeight);
    hills.lineTo(0, 420);
    hills.cubicTo(160, 380, 260, 440, 400, 410);
    hills.cubicTo(500, 390, 580, 420, kWidth, 405);
    hills.lineTo(kWidth, kHeight);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

// A chime: two partials with a soft attack and an exponential decay, 16-bit
// mono PCM at 22050 Hz.
QByteArray chime() {
    constexpr int rate = 22050;
    const int samples = rate * kChimeMs / 1000;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double attack = std::min(1.0, t / 0.01);
        const double v = attack * (0.55 * std::exp(-3.0 * t) * std::sin(2 * M_PI * 880 * t) +
                                   0.30 * std::exp(-4.5 * t) * std::sin(2 * M_PI * 1320 * t) +
                                   0.15 * std::exp(-6.0 * t) * std::sin(2 * M_PI * 1760 * t));
        const auto s = static_cast<qint16>(std::lround(v * 26000));
        pcm.append(char(s & 0xFF));
        pcm.append(char((s >> 8) & 0xFF));
    }
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
    return wav;
}

// Records ---------------------------------------------------------------------

struct Sample {
    core::LangTable lang;
    QString mediaFolder;  // drive-less, "\...\sample"

    QString msg(int n) const { return lang.text(n); }

    TElementRecord base(int kind, int column) const {
        TElementRecord r;
        r.Kind = kind;
        r.Column = column;
        r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
        r.Action = msg(280);
        r.Effect = msg(200);
        r.Transition = msg(220);
        r.Speed = 100;
        return r;
    }
    TElementRecord picture(int kind, int column, const QString& file, QRect rect, int transition,
                           int speed, double pause, int filter = 200) const {
        TElementRecord r = base(kind, column);
        r.FileName = mediaFolder + QStringLiteral("\\images\\") + file;
        r.Left = rect.x();
        r.Top = rect.y();
        r.Width = rect.width();
        r.Height = rect.height();
        r.Transition = msg(transition);
        r.Speed = speed;
        r.Pause = pause;
        r.Effect = msg(filter);
        return r;
    }
    TElementRecord gradient(int column, int gradientKind, std::int32_t from, std::int32_t to) const {
        TElementRecord r = base(3, column);
        r.FileName = msg(121);
        r.Width = kWidth;
        r.Height = kHeight;
        r.Text = msg(gradientKind);
        r.Colour1 = from;
        r.Colour2 = to;
        r.Transition = msg(247);
        r.Speed = 40;
        return r;
    }
    TElementRecord text(int kind, int column, const QStringList& lines, QRect rect, int size,
                        std::int32_t colour, int transition, double pause) const {
        TElementRecord r = base(kind, column);
        r.FileName = media::EncodeCommaList(lines);
        r.Text = media::EncodeCommaList({msg(142), msg(131), QString::number(size)});
        r.Effect = media::EncodeCommaList(
            {msg(147), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("2")});
        r.Left = rect.x();
        r.Top = rect.y();
        r.Width = rect.width();
        r.Height = rect.height();
        r.Colour1 = colour;
        r.Colour2 = rgb(30, 30, 30);
        r.Transition = msg(transition);
        r.Speed = 60;
        r.Pause = pause;
        return r;
    }
    TElementRecord sound(int column, const QString& file) const {
        TElementRecord r = base(1, column);
        r.FileName = mediaFolder + QStringLiteral("\\sons\\") + file;
        r.Text = msg(380);
        r.Speed = 0;
        r.Extra2 = 0;
        r.Colour1 = 0;
        r.Colour2 = kChimeMs;
        r.Transition.clear();
        r.Effect.clear();
        r.AutoDisappear.clear();
        r.ToBackground.clear();
        return r;
    }
    TElementRecord zone(int number, int column, QRect rect, int action, const QString& param) const {
        TElementRecord r = base(49 + number, column);
        r.FileName = msg(168) + u' ' + QString::number(number);
        r.Left = rect.x();
        r.Top = rect.y();
        r.Width = rect.width();
        r.Height = rect.height();
        r.Action = msg(action);
        r.ActionParam1 = param;
        r.OnClick = QStringLiteral("oui");
        r.Transition.clear();
        r.Effect.clear();
        r.Speed = 0;
        return r;
    }
};

// A journal in play order: step by step, within a step kind by kind.
std::vector<TElementRecord> playOrder(std::vector<TElementRecord> records) {
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return std::pair(a.Column, a.Kind) < std::pair(b.Column, b.Kind);
    });
    return records;
}

VPath virtualOf(const platform::FileSystem& fs, const QString& native) {
    auto v = fs.toVirtual(platform::NativePath(QFileInfo(native).absoluteFilePath()));
    if (!v) {
        fail(QStringLiteral("\"%1\" lies on no drive.").arg(native));
    }
    return *v;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: orvalis_make_sample <sample folder> [<program folder as it will run>]\n");
        return 2;
    }
    const QString outFolder = QFileInfo(args[1]).absoluteFilePath();
    const QString programOnDisk = QFileInfo(outFolder).absolutePath();
    const QString programAtRun =
        args.size() == 3 ? QFileInfo(args[2]).absoluteFilePath() : programOnDisk;

    try {
        auto drives = std::make_shared<platform::DriveTable>(platform::DriveTable::detect());
        platform::FileSystem fs(drives);

        // The language of the tool that will open the sample.
        const VPath programDir = virtualOf(fs, programOnDisk);
        const VPath ini = programDir.child(QStringLiteral("orvalis.ini"));
        const QString language = fs.isFile(ini)
                                     ? core::ToolLanguage(core::SettingsLines::load(fs, ini))
                                     : core::kDefaultLanguage;
        Sample s;
        s.lang = core::LangTable::load(fs, core::LanguageTablePath(programDir, language));

        const VPath sampleAtRun = virtualOf(fs, programAtRun + QStringLiteral("/sample"));
        s.mediaFolder = sampleAtRun.withoutDrive();
        if (s.mediaFolder.size() + 20 > TElementRecord::kFileNameCap) {
            fail(QStringLiteral("the folder \"%1\" is too long for the paths of the records.")
                     .arg(sampleAtRun.text()));
        }

        // Media.
        for (const char* sub : {"images", "sons"}) {
            if (!QDir().mkpath(outFolder + u'/' + QLatin1String(sub))) {
                fail(QStringLiteral("cannot make \"%1\".").arg(outFolder));
            }
        }
        if (!garden().save(outFolder + QStringLiteral("/images/jardin.jpg"), "JPEG", 90) ||
            !eveningSky().save(outFolder + QStringLiteral("/images/ciel.jpg"), "JPEG", 90) ||
            !sun().save(outFolder + QStringLiteral("/images/soleil.bmp"), "BMP")) {
            fail(QStringLiteral("cannot write the pictures (is the JPEG image plugin installed?)"));
        }
        QFile wav(outFolder + QStringLiteral("/sons/carillon.wav"));
        const QByteArray chimeBytes = chime();
        if (!wav.open(QIODevice::WriteOnly) || wav.write(chimeBytes) != chimeBytes.size()) {
            fail(QStringLiteral("cannot write \"%1\".").arg(wav.fileName()));
        }
        wav.close();

        // Pages.
        const QRect full(0, 0, kWidth, kHeight);
        const QRect sunRect(450, 30, 160, 160);
        std::vector<std::pair<core::TPageRecord, std::vector<TElementRecord>>> pages;
        pages.push_back(
            {{1, QStringLiteral("Bienvenue au jardin")},
             {s.sound(1, QStringLiteral("carillon.wav")),
              s.picture(3, 1, QStringLiteral("jardin.jpg"), full, 247, 30, 0.5),
              s.picture(4, 1, QStringLiteral("soleil.bmp"), sunRect, 251, 50, 0.5, 201),
              s.text(30, 2, {QStringLiteral("Bienvenue"), QStringLiteral("au jardin")},
                     QRect(150, 40, 300, 110), 30, rgb(255, 255, 255), 230, 1.0),
              s.text(31, 2, {QStringLiteral("Cliquez sur le soleil")}, QRect(170, 420, 300, 40), 16,
                     rgb(255, 250, 200), 222, 0.0),
              s.zone(1, 2, sunRect, 281, QStringLiteral("2"))}});
        TElementRecord sky = s.picture(3, 1, QStringLiteral("ciel.jpg"), full, 239, 40, 0.5);
        sky.Extra2 = 8;  // strips
        pages.push_back(
            {{2, QStringLiteral("Le ciel du soir")},
             {sky,
              s.text(30, 1, {QStringLiteral("Le ciel du soir")}, QRect(120, 30, 400, 60), 28,
                     rgb(255, 240, 200), 251, 1.0),
              s.text(31, 2, {QStringLiteral("Retour au jardin")}, QRect(20, 430, 200, 36), 14,
                     rgb(255, 255, 255), 220, 0.0),
              s.text(32, 2, {QStringLiteral("La suite")}, QRect(480, 430, 140, 36), 14,
                     rgb(255, 255, 255), 220, 0.0),
              s.zone(1, 2, QRect(20, 430, 200, 36), 281, QStringLiteral("1")),
              s.zone(2, 2, QRect(480, 430, 140, 36), 281, QStringLiteral("3"))}});
        pages.push_back(
            {{3, QStringLiteral("Au revoir")},
             {s.gradient(1, 181, rgb(20, 90, 60), rgb(200, 230, 170)),
              s.text(30, 1, {QStringLiteral("Merci de votre visite")}, QRect(80, 170, 480, 70), 30,
                     rgb(255, 255, 255), 247, 1.0),
              s.text(31, 2, {QStringLiteral("Cliquez pour quitter")}, QRect(170, 300, 300, 40), 16,
                     rgb(240, 250, 230), 220, 0.0),
              s.zone(1, 2, full, 291, QString())}});

        // The project files, made the way a save makes them: journals and
        // tables in a scratch folder, packed beside the project.
        QTemporaryDir scratchDir;
        if (!scratchDir.isValid()) {
            fail(QStringLiteral("cannot make a temporary folder."));
        }
        const VPath scratch = virtualOf(fs, scratchDir.path());
        std::vector<core::TPageRecord> table;
        for (auto& [page, records] : pages) {
            table.push_back(page);
            core::writeRecordFile(fs, scratch.child(QString::number(page.PageNumber) + ".Jou"),
                                  playOrder(records));
        }
        core::writeRecordFile(fs, scratch.child(QStringLiteral("PAGES.TAE")), table);
        core::writeRecordFile(fs, scratch.child(QStringLiteral("MOTS.PMG")),
                              std::vector<core::TKeywordRecord>{
                                  {QStringLiteral("jardin"), QStringLiteral("1"), QString()},
                                  {QStringLiteral("soleil"), QStringLiteral("1"), QStringLiteral("2")},
                                  {QStringLiteral("ciel"), QStringLiteral("2"), QString()},
                                  {QStringLiteral("au revoir"), QStringLiteral("3"), QString()}});

        const VPath out = virtualOf(fs, outFolder);
        const core::PackEnvironment env{
            fs, s.lang, [](const QString& text) { fail(text); }};
        if (!core::PackPresentation(env, scratch.child(QStringLiteral("PAGES.TAE")),
                                         out.child(QStringLiteral("Sample.OVP")), scratch)) {
            fail(QStringLiteral("the sample has no page."));
        }
        fs.copyFile(scratch.child(QStringLiteral("PAGES.TAE")), out.child(QStringLiteral("Sample.OVJ")),
                    true);

        core::SettingsLines settings(QStringList(16, core::SettingsLines::kUnset));
        const VPath settingsTemplate = programDir.child(QStringLiteral("$ini.ini"));
        if (fs.isFile(settingsTemplate)) {
            settings = core::SettingsLines::load(fs, settingsTemplate);
        }
        settings.setLine(0, sampleAtRun.child(QStringLiteral("Sample.OVP")).text());
        settings.setLine(1, QString::number(kWidth));
        settings.setLine(2, QString::number(kHeight));
        settings.setLine(3, QStringLiteral("1"));
        settings.save(fs, out.child(QStringLiteral("Sample.ini")));
    } catch (const platform::Error& e) {
        fail(e.message());
    }
    return 0;
}
