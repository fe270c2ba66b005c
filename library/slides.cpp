#include "library/slides.h"

namespace library {

std::optional<int> SlideTimerMs(int intervalSeconds) {
    if (intervalSeconds <= 0) {
        return std::nullopt;
    }
    const long long ms = static_cast<long long>(intervalSeconds) * 1000;
    return ms > kLongestSlideMs ? kLongestSlideMs : static_cast<int>(ms);
}

int ShowHeightFor(int showWidth) {
    return static_cast<int>(static_cast<long long>(showWidth) * 480 / 640);
}

bool IsSlideVideo(const QString& ext) {
    return ext == u".AVI" || ext == u".MOV" || ext == u".MPG" || ext == u".MPEG";
}

bool IsSlideMedia(const QString& ext) {
    return IsSlideVideo(ext) || ext == u".WAV" || ext == u".MID";
}

}  // namespace library
