#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The slide show's rules without widgets.
namespace library {

// What the settings dialog hands the show.
struct SlideSettings {
    int SlideInterval = -1;  // -1: the next slide on a click; else seconds
    bool SlideLoop = false;
    bool SlideFullSize = false;
    bool SlideShowNames = false;
    QColor SlideColour = Qt::black;
};

// The longest wait between slides: about 24 days, what a timer holds.
inline constexpr int kLongestSlideMs = 2'000'000'000;

// The timer's interval for a number of seconds between slides: nothing for
// 0, a negative number or click mode (such a timer never fires), and a huge
// number clamped to kLongestSlideMs.
std::optional<int> SlideTimerMs(int intervalSeconds);

// The show's height for its width: a 4:3 height, width * 480 div 640.
int ShowHeightFor(int showWidth);

// Files the show plays through the media player: videos and sounds, not
// ".MP3", which stays a blank slide.
bool IsSlideMedia(const QString& upperExtension);
bool IsSlideVideo(const QString& upperExtension);

}  // namespace library
