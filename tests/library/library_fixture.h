#pragma once

#include "gif_writer.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"
#include "support/media_samples.h"

#include <QImage>

namespace library::testing {

// The fixtures of the folder D:\F: a.jpg 640 x 480, b.bmp 32 x 32, C.GIF
// 100 x 300 of two frames, d.WAV, e.txt and "my pic.jpg"; and the program
// folder C:\prog with its stand-in pictures.
inline QByteArray twoFrameGif(int width, int height) {
    giftest::Image frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(std::size_t(width) * std::size_t(height), 1);
    return giftest::GifWriter()
        .header()
        .screen(width, height, {qRgb(255, 0, 0), qRgb(0, 0, 255)})
        .control(0, 10)
        .image(frame)
        .control(0, 10)
        .image(frame)
        .trailer()
        .bytes();
}

inline QByteArray bmpOf(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return mediatest::EncodeWithQt(picture, "bmp");
}

inline void writeLibraryFixtures(platform::testing::TempRoot& root, bool standIns = true) {
    root.addDrive(u'D', platform::DriveKind::Fixed);
    const QString f = QStringLiteral("drive-d/F/");
    root.writeFile(f + "a.jpg", mediatest::EncodeJpeg(mediatest::PhotoLikePicture(640, 480)));
    root.writeFile(f + "b.bmp", bmpOf(32, 32, Qt::red));
    root.writeFile(f + "C.GIF", twoFrameGif(100, 300));
    root.writeFile(f + "d.WAV", QByteArray("RIFF\0\0\0\0WAVE", 12));
    root.writeFile(f + "e.txt", "text");
    root.writeFile(f + "my pic.jpg", mediatest::EncodeJpeg(mediatest::PhotoLikePicture(64, 64)));
    root.writeFile("c/prog/gene01.jpg", mediatest::EncodeJpeg(mediatest::PhotoLikePicture(8, 8)));
    if (standIns) {
        root.writeFile("c/prog/video.bmp", bmpOf(16, 16, Qt::blue));
        root.writeFile("c/prog/son.bmp", bmpOf(16, 16, Qt::green));
    }
}

}  // namespace library::testing
