#pragma once

#include "gif_writer.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// Sample GIF files built with the test encoder.
namespace giftest {

// Black, white, red and blue: the palette of the small test files.
extern const std::vector<QRgb> kFour;

// A 256-colour palette of varied colours.
std::vector<QRgb> rainbowPalette();

// A width × height image of the colour index given, its top-left corner at
// (left, top).
Image solidImage(int width, int height, int index, int left = 0, int top = 0);

// A single-frame picture with gradients, edges and noisy areas, as a scanned
// or rendered picture reduced to 256 colours would have.
QByteArray stillPicture(int width, int height);

// An animation of full-size frames: the first frame whole, the next ones
// changing a moving area and leaving the rest transparent (disposal 1), loop
// count 0.
QByteArray movingAnimation(int frames, int width, int height);

// Three 4 × 4 frames of solid colours red, green, blue, each with the delay
// given in hundredths of a second; loopCount < 0 writes no loop extension.
QByteArray threeFrames(int loopCount, int delayCs = 10);

// The seed corpus of the fuzz target: small files that reach every block
// kind, interlacing, transparency and each disposal.
std::vector<std::pair<QString, QByteArray>> seedCorpus();

}  // namespace giftest
