#pragma once

// Small media files made by the tests and the benchmarks: a WAV tone, a
// MIDI tune and a short Motion JPEG clip from GStreamer's test source.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>
#include <cmath>

namespace platform::testing {

// durationMs of a 440 Hz tone, 16-bit mono at 22050 Hz.
inline QByteArray MakeWav(int durationMs = 1000) {
    const int rate = 22050;
    const int samples = rate * durationMs / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const auto v = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        qToLittleEndian(v, pcm.data() + 2 * i);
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
    out.writeRawData(pcm.constData(), int(pcm.size()));
    return wav;
}

// A format-0 MIDI file: two notes of a beat each at the default 120 beats
// a minute (480 ticks a beat), one second in all.
inline QByteArray MakeMidi() {
    const QByteArray track = QByteArray::fromHex(
        "00c000"      // program 0
        "00903c64"    // C4 on
        "8360803c00"  // 480 ticks later, C4 off
        "00904064"    // E4 on
        "8360804000"  // 480 ticks later, E4 off
        "00ff2f00");  // end of track
    QByteArray midi = QByteArray::fromHex("4d546864000000060000000101e0") + "MTrk";
    char size[4];
    qToBigEndian(quint32(track.size()), size);
    return midi + QByteArray(size, 4) + track;
}

// A clip of frames at framesPerSecond, written to the native path by
// gst-launch-1.0; the error text, empty when it was made.
inline QString MakeClip(const QString& native, QSize size, int frames, int framesPerSecond = 15) {
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) {
        return QStringLiteral("gst-launch-1.0 (gstreamer1.0-tools) is not installed");
    }
    QProcess p;
    p.start(gst, {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                  QStringLiteral("num-buffers=%1").arg(frames), QStringLiteral("!"),
                  QStringLiteral("video/x-raw,width=%1,height=%2,framerate=%3/1")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(framesPerSecond),
                  QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"),
                  QStringLiteral("avimux"), QStringLiteral("!"), QStringLiteral("filesink"),
                  QStringLiteral("location=") + native});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return QStringLiteral("gst-launch-1.0 failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
    }
    return {};
}

}  // namespace platform::testing
