#include "transitions/transition_engine.h"

#include "transitions/effects.h"

#include <algorithm>
#include <limits>

namespace transitions {

namespace {

constexpr int kUnknownKeywordMessage = 40;

constexpr std::array<KeywordLine, 43> MakeKeywordLines() {
    std::array<KeywordLine, 43> t{};
    std::size_t i = 0;
    t[i++] = {220, 1};
    t[i++] = {125, 1};
    t[i++] = {221, 2};
    t[i++] = {222, 3};
    t[i++] = {223, 4};
    t[i++] = {225, 5};
    t[i++] = {224, 6};
    for (int line = 229; line <= 246; ++line) {
        t[i++] = {line, line - 229 + 7};
    }
    t[i++] = {226, 25};
    t[i++] = {227, 26};
    t[i++] = {228, 27};
    for (int line = 247; line <= 261; ++line) {
        t[i++] = {line, line - 247 + 28};
    }
    return t;
}
constexpr std::array<KeywordLine, 43> kKeywordLines = MakeKeywordLines();

// Keyword line -> line of the reverse effect, in the order tested.
constexpr std::array<std::pair<int, int>, 30> kCounterparts{{
    {221, 223}, {223, 221}, {222, 224}, {224, 222}, {225, 226}, {226, 225}, {227, 228}, {228, 227},
    {229, 230}, {230, 229}, {231, 232}, {232, 231}, {233, 234}, {234, 233}, {235, 236}, {236, 235},
    {237, 238}, {238, 237}, {239, 240}, {240, 239}, {241, 242}, {242, 241}, {243, 244}, {244, 243},
    {246, 245}, {245, 246}, {247, 248}, {248, 247}, {249, 250}, {250, 249},
}};
constexpr int kCounterpartDefaultLine = 225;

// Saturating p0 + s, so that no record value can overflow the progress.
int Advance(int p0, int s) {
    const std::int64_t p = std::int64_t{p0} + s;
    return static_cast<int>(std::clamp<std::int64_t>(p, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Pictures in a 32-bit format both: the page is converted in place when it
// has another format, the work picture is read through a converted copy.
QImage PreparedWork(const QImage& work, QImage& page) {
    const QImage::Format f = page.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied) {
        if (!page.isNull()) {
            page.convertTo(QImage::Format_RGB32);
        }
    }
    if (page.isNull() || work.isNull() || work.format() == page.format()) {
        return work;
    }
    return work.convertToFormat(page.format());
}

// The final copy: the whole of work onto (X, Y, X+W, Y+H).
void FinalCopy(const TransitionInputs& in, const QImage& work, QImage& page) {
    const std::int64_t X = in.X, Y = in.Y;
    raster::StretchWhole(page, raster::Rect{X, Y, X + in.W, Y + in.H}, work);
}

// The drawing of one picture transition (2..39) for progress p, once its
// ending rule has decided to draw; s is the increment, at least 1.
void DrawTransition(int number, std::int64_t p, int s, const TransitionInputs& in,
                    const QImage& work, QImage& page, RandomSource& random) {
    using namespace detail;
    if (page.isNull()) {
        return;
    }
    const Effect e{PixelView::of(page),
                   ConstPixelView::of(work),
                   in.X,
                   in.Y,
                   in.W,
                   in.H,
                   work.width(),
                   work.height(),
                   in.Param,
                   s,
                   random};
    switch (number) {
        case 2:
        case 3:
        case 4:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            DrawWipe(number, e, p);
            break;
        case 5:
            DrawRandomBlocks(e);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
            DrawCentreLines(number, e, p);
            break;
        case 15:
            DrawBoxOut(e, p);
            break;
        case 16:
            DrawBoxIn(e, p);
            break;
        case 17:
        case 18:
        case 19:
        case 20:
            DrawStrips(number, e, p);
            break;
        case 21:
        case 22:
        case 23:
        case 24:
            DrawRandomBands(number, e);
            break;
        case 25:
            DrawRandomSquares(e);
            break;
        case 26:
        case 27:
            DrawRandomLines(number, e);
            break;
        case 28:
            DrawZoomFromCentre(e, p);
            break;
        case 29:
            DrawBandsInward(e, p);
            break;
        case 30:
        case 31:
            DrawBandsAndCentre(number, e, p);
            break;
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 38:
        case 39:
            DrawMask(number, e, p);
            break;
        case 37:
            if (p <= 100) {
                DrawMask(number, e, p);
            } else {
                DrawHourglassBands(e, p);
            }
            break;
        default:
            break;
    }
}

}  // namespace

const std::array<KeywordLine, 43>& TransitionKeywordLines() {
    return kKeywordLines;
}

int CatalogueTransitionNumber(int index) {
    const int line = 220 + index;
    for (const KeywordLine& k : kKeywordLines) {
        if (k.line == line) {
            return k.number;
        }
    }
    return kUnknownTransition;
}

EndingRule EndingRuleOf(int number) {
    if (number == 1) {
        return EndingRule::None;
    }
    if ((number >= 2 && number <= 4) || (number >= 6 && number <= 14) ||
        (number >= 16 && number <= 24)) {
        return EndingRule::TestFirst;
    }
    if (number == 15) {
        return EndingRule::TestFirstNoCopy;
    }
    if (number >= 25 && number <= 27) {
        return EndingRule::TestFirstAt99;
    }
    if (number == 5 || (number >= 28 && number <= 35)) {
        return EndingRule::AddFirst;
    }
    if (number == 36 || number == 38 || number == 39) {
        return EndingRule::AddFirstPast100;
    }
    if (number == 37) {
        return EndingRule::Hourglass;
    }
    if (number >= 40 && number <= 42) {
        return EndingRule::FrameStrip;
    }
    return EndingRule::Unknown;
}

std::optional<int> MatchTransitionKeyword(const QString& keyword, const core::LangTable& lang,
                                          bool preview) {
    constexpr int kPlayerOnlyLine = 125;
    for (const KeywordLine& k : kKeywordLines) {
        if (preview && k.line == kPlayerOnlyLine) {
            continue;
        }
        if (QString::compare(keyword, lang.text(k.line), Qt::CaseSensitive) == 0) {
            return k.number;
        }
    }
    return std::nullopt;
}

QString CounterpartTransition(const QString& keyword, const core::LangTable& lang) {
    for (const auto& [from, to] : kCounterparts) {
        if (QString::compare(keyword, lang.text(from), Qt::CaseSensitive) == 0) {
            return lang.text(to);
        }
    }
    return lang.text(kCounterpartDefaultLine);
}

TransitionEngine::TransitionEngine(const core::LangTable& lang, TransitionHooks hooks)
    : lang_(lang), hooks_(std::move(hooks)) {
    if (!hooks_.random) {
        hooks_.random = std::make_shared<DefaultRandomSource>();
    }
}

void TransitionEngine::setCursor(TransitionCursor cursor) const {
    if (hooks_.setCursor) {
        hooks_.setCursor(cursor);
    }
}

void TransitionEngine::warnUnknown() {
    if (warningOpen_ || !hooks_.showWarning) {
        return;
    }
    // The box may run a modal loop that keeps delivering the caller's timer
    // ticks; until it closes those ticks draw nothing and open no box.
    struct Guard {
        bool& open;
        explicit Guard(bool& flag) : open(flag) { open = true; }
        ~Guard() { open = false; }
    } guard(warningOpen_);
    hooks_.showWarning(lang_.text(kUnknownKeywordMessage));
}

int TransitionEngine::TransitionNumber(const QString& keyword) {
    setCursor(TransitionCursor::Busy);
    if (const std::optional<int> number = MatchTransitionKeyword(keyword, lang_, hooks_.preview)) {
        return *number;
    }
    setCursor(TransitionCursor::Default);
    warnUnknown();
    return kUnknownTransition;
}

void TransitionEngine::TransitionStep(TransitionState& state, const TransitionInputs& in,
                                      const QImage& workIn, QImage& page) {
    if (warningOpen_) {
        return;  // a tick delivered while message 40 is on screen
    }
    setCursor(TransitionCursor::Busy);
    const int number = state.TransitionType;
    const EndingRule rule = EndingRuleOf(number);
    if (rule == EndingRule::Unknown) {
        warnUnknown();
        state.TransitionDone = true;
        setCursor(TransitionCursor::Default);
        return;
    }
    if (rule == EndingRule::FrameStrip) {
        if (hooks_.frameStrips) {
            hooks_.frameStrips(number, state, in);
        } else {
            state.TransitionDone = true;
        }
        return;
    }

    const QImage work = PreparedWork(workIn, page);
    int s = std::max(state.TransitionIncrement, 1);
    const int p0 = state.TransitionProgress;
    auto finish = [&](bool copy) {
        if (copy) {
            FinalCopy(in, work, page);
        }
        state.TransitionDone = true;
    };
    auto draw = [&](int p) { DrawTransition(number, p, s, in, work, page, *hooks_.random); };

    switch (rule) {
        case EndingRule::None:
            finish(true);
            break;
        case EndingRule::TestFirst:
        case EndingRule::TestFirstNoCopy:
            if (p0 >= 100) {
                finish(rule == EndingRule::TestFirst);
            } else {
                state.TransitionProgress = Advance(p0, s);
                draw(std::min(state.TransitionProgress, 100));
            }
            break;
        case EndingRule::TestFirstAt99:
            if (p0 >= 99) {
                finish(true);
            } else {
                state.TransitionProgress = Advance(p0, s);
                draw(state.TransitionProgress);
            }
            break;
        case EndingRule::AddFirst:
            state.TransitionProgress = Advance(p0, s);
            if (state.TransitionProgress >= 100) {
                finish(true);
            } else {
                draw(state.TransitionProgress);
            }
            break;
        case EndingRule::AddFirstPast100:
            state.TransitionProgress = Advance(p0, s);
            if (state.TransitionProgress > 100) {
                finish(number == 38 && !hooks_.preview);
            } else {
                draw(state.TransitionProgress);
            }
            break;
        case EndingRule::Hourglass:
            state.TransitionProgress = Advance(p0, s);
            if (state.TransitionProgress > 200) {
                finish(false);
            } else if (state.TransitionProgress <= 100) {
                draw(state.TransitionProgress);
            } else {
                if (hooks_.preview && s < 15) {
                    s = 15;
                    state.TransitionIncrement = s;
                }
                state.TransitionProgress = Advance(state.TransitionProgress, s / 15);
                draw(state.TransitionProgress);
            }
            break;
        default:
            break;
    }
}

}  // namespace transitions
