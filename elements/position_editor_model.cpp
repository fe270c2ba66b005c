#include "elements/position_editor_model.h"

#include "core/kinds.h"
#include "core/messages.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "raster/stretch_copy.h"
#include "workspace/grid_editor.h"

#include <Qt>
#include <algorithm>
#include <cstring>

namespace elements {

namespace kind = core::kind;

namespace {

bool isPicture(int k) { return k >= kind::FirstPicture && k <= kind::LastPicture; }
bool isAnimation(int k) { return k >= kind::FirstAnimation && k <= kind::LastAnimation; }
bool isText(int k) { return k >= kind::FirstText && k <= kind::LastText; }

int clampSize(std::int64_t v) { return int(std::clamp<std::int64_t>(v, 1, 1 << 20)); }

// The pixels of from over to, both of one size.
void copyWhole(QImage& to, const QImage& from) {
    if (to.size() != from.size() || to.format() != from.format()) {
        to = from.copy();
        return;
    }
    const auto bytes = std::size_t(from.bytesPerLine());
    for (int y = 0; y < from.height(); ++y) {
        std::memcpy(to.scanLine(y), from.constScanLine(y), bytes);
    }
}

}  // namespace

const char* HandleName(Handle h) {
    static const char* const names[] = {"PGH", "PGB", "PDH", "PDB", "PCG", "PCD", "PCH", "PCB"};
    return names[int(h)];
}

PositionEditorModel::PositionEditorModel(workspace::WorkspaceState& state,
                                         workspace::PageModel& page,
                                         media::MediaToolbox& toolbox, PositionEditorHost host)
    : state_(state), pageModel_(page), toolbox_(toolbox), host_(std::move(host)) {
    state_.PosiChanged = false;
    transitions::TransitionHooks hooks;
    hooks.preview = true;
    hooks.showWarning = [this](const QString& text) { show(text); };
    hooks.frameStrips = [this](int number, transitions::TransitionState& st,
                               const transitions::TransitionInputs& in) {
        previewFrames(number, st, in);
    };
    engine_ = std::make_unique<transitions::TransitionEngine>(state_.MemoLang, std::move(hooks));
    if (host_.clock) {
        timer_ = host_.clock->createPageTimer();
        QObject::connect(timer_.get(), &platform::Timer::timeout, [this] { Timer1Timer(); });
        videoWait_ = host_.clock->createTimer();
        videoWait_->setSingleShot(true);
        QObject::connect(videoWait_.get(), &platform::Timer::timeout, [this] {
            // The video never started: the preview ends.
            if (previewing_ && PosiRow == kind::Video && !videoPlaying_) {
                endPreview();
                if (host_.changed) {
                    host_.changed();
                }
            }
        });
    }
    if (host_.player) {
        QObject::connect(host_.player, &platform::MediaPlayer::notified,
                         [this](const platform::MediaPlayer::Notice& n) { MediaPlayer1Notify(n); });
        QObject::connect(host_.player, &platform::MediaPlayer::modeChanged,
                         [this](platform::MediaPlayer::Mode m) {
                             if (previewing_ && PosiRow == kind::Video &&
                                 m == platform::MediaPlayer::Mode::Playing) {
                                 videoPlaying_ = true;
                                 if (videoWait_) {
                                     videoWait_->stop();
                                 }
                                 if (host_.changed) {
                                     host_.changed();
                                 }
                             }
                         });
    }
}

PositionEditorModel::~PositionEditorModel() {
    if (timer_) {
        timer_->stop();
    }
    if (host_.player) {
        QObject::disconnect(host_.player, nullptr, nullptr, nullptr);
    }
}

void PositionEditorModel::setBusy(bool on) {
    busy_ = on;
    if (host_.busyCursor) {
        host_.busyCursor(on);
    }
}

void PositionEditorModel::open() {
    canvas_.reset(state_.ProjectWidth, state_.ProjectHeight);
    if (state_.PosiPreview) {
        replayNeeded_ = true;
    }
    LoadAndReplay(state_.PosiRecordIndex);
}

std::optional<std::vector<core::TElementRecord>> PositionEditorModel::readJournal() {
    const auto path = pageModel_.jouPath(state_.CurrentPage);
    try {
        if (pageModel_.fs().isFile(path)) {
            return core::readRecordFile<core::TElementRecord>(pageModel_.fs(), path);
        }
    } catch (const platform::Error&) {
    }
    show(msg(posi_msg::kNoJournal));
    return std::nullopt;
}

void PositionEditorModel::LoadAndReplay(int index) {
    setBusy(true);
    LoadPositionedElement(index);
    if (closeRequested_) {
        setBusy(false);
        return;
    }
    ReplayPageTo(index);
}

void PositionEditorModel::LoadPositionedElement(int index) {
    const auto journal = readJournal();
    if (!journal) {
        closeRequested_ = true;
        return;
    }
    if (index >= 1 && index < int(journal->size())) {
        state_.JouRecord = (*journal)[std::size_t(index)];
        state_.JouIndex = index;
        PosiRow = state_.JouRecord.Kind;
        PosiColumn = state_.JouRecord.Column;
    }
    state_.PosiRecordIndex = index;
    elementList_ = media::MaskedImageList(std::max(0, state_.JouRecord.Width),
                                          std::max(0, state_.JouRecord.Height));
    canvas_.reset(state_.ProjectWidth, state_.ProjectHeight);
    elementVisible_ = false;
    handlesVisible_ = false;
    element_ = media::PictureTarget();
    transparent_ = media::kClNone;
    toolbox_.CurrentTransparentColour = media::kClNone;
    arrivalMode_ = false;
}

void PositionEditorModel::ReplayPageTo(int index) {
    const auto journal = readJournal();
    if (!journal) {
        closeRequested_ = true;
        setBusy(false);
        return;
    }
    ReplayParameters p;
    p.pageWidth = state_.ProjectWidth;
    p.pageHeight = state_.ProjectHeight;
    p.stopIndex = index;
    p.limitColumn = PosiColumn;
    p.limitRow = PosiRow;
    p.paintKeywordList = host_.paintKeywordList;
    p.paintLongText = host_.paintLongText;
    ReplayResult result = ReplayPage(*journal, p, toolbox_, canvas_);
    if (!result.reached || !result.element) {
        // The journal ends before the element: nothing to position.
        closeRequested_ = true;
        setBusy(false);
        return;
    }
    ReplayedElement& e = *result.element;
    elementRect_ = QRect(e.left, e.top, std::max(1, e.width), std::max(1, e.height));
    if (e.drawn) {
        element_ = std::move(e.picture);
        transparent_ = e.transparentColour;
        const int k = e.record.Kind;
        if (isPicture(k) || k == kind::Character || isAnimation(k)) {
            toolbox_.ApplyTransparencyFilter(element_, e.record.Effect);
            transparent_ = toolbox_.CurrentTransparentColour;
        }
    } else {
        // Shown as its rectangle over nothing, so the author can go on.
        element_ = media::PictureTarget(elementRect_.width(), elementRect_.height());
        transparent_ = media::kClNone;
    }
    toolbox_.CurrentTransparentColour = transparent_;
    if (state_.PosiPreview && e.drawn && e.record.Kind >= kind::Video &&
        e.record.Kind <= kind::LastText && startPreview(e)) {
        return;
    }
    state_.PosiPreview = false;
    replayNeeded_ = false;
    elementVisible_ = true;
    BougePanelsPosi2(elementRect_.x(), elementRect_.y(), elementRect_.width(),
                     elementRect_.height());
}

void PositionEditorModel::BougePanelsPosi2(int left, int top, int width, int height) {
    if (arrivalToggle_) {
        arrivalToggle_ = false;
        arrivalMode_ = !arrivalMode_;
        elementRect_.moveTo(arrivalX_, arrivalY_);
        left = arrivalX_;
        top = arrivalY_;
    }
    const bool small = width < 25 || height < 25;
    const int s = small ? 4 : 8;
    const int c = small ? 2 : 4;
    const int L = left, T = top, W = width, H = height;
    auto place = [&](Handle h, int x, int y) { handles_[std::size_t(h)] = QRect(x, y, s, s); };
    place(Handle::PGH, L - c, T - c);
    place(Handle::PGB, L - c, T + H - c);
    place(Handle::PDH, L + W - c, T - c);
    place(Handle::PDB, L + W - c, T + H - c);
    place(Handle::PCG, L - c, T - c + H / 2);
    place(Handle::PCD, L + W - c, T - c + H / 2);
    place(Handle::PCH, L - c + W / 2, T - c);
    place(Handle::PCB, L - c + W / 2, T + H - c);
    handlesVisible_ = true;
    dragLeft_ = L;
    dragTop_ = T;
    paletteApply_.reset();
    fillPalette();
    paletteState_ = PaletteState::Shown;
    ++placements_;
    setBusy(false);
}

void PositionEditorModel::fillPalette() {
    const auto& r = state_.JouRecord;
    PaletteSettings s;
    s.Left = QString::number(r.Left);
    s.Top = QString::number(r.Top);
    s.Width = QString::number(r.Width);
    s.Height = QString::number(r.Height);
    if (isAnimation(r.Kind)) {
        s.Left2 = r.Text;
        s.Top2 = r.Extra;
        if (arrivalMode_) {
            arrivalX_ = r.Left;
            arrivalY_ = r.Top;
        } else {
            arrivalX_ = FieldNumber(r.Text, r.Left);
            arrivalY_ = FieldNumber(r.Extra, r.Top);
        }
    }
    palette_ = s;
}

bool PositionEditorModel::LoadDragImageList() {
    const int w = elementRect_.width();
    const int h = elementRect_.height();
    if (element_.Picture.isNull() || w < 1 || h < 1) {
        return false;
    }
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    const raster::Rect dst{0, 0, w, h};
    const raster::Rect whole{0, 0, element_.Picture.width(), element_.Picture.height()};
    std::optional<media::WinColour> key;
    if (isText(PosiRow) || (!element_.Stretch && element_.Picture.size() != QSize(w, h))) {
        picture = media::CopyRectOf(element_.Picture, 0, 0, w, h);
    } else {
        raster::StretchCopy(picture, dst, element_.Picture, whole);
    }
    if (element_.Transparent) {
        key = element_.EffectiveTransparentColour();
    }
    elementList_ = media::MaskedImageList(w, h);
    return elementList_.AddMasked(picture, key) == 0;
}

void PositionEditorModel::refreshimage(int x, int y) {
    if (!pageCopy_) {
        return;
    }
    copyWhole(canvas_.page, *pageCopy_);
    elementList_.Draw(canvas_.page, x, y, 0,
                      element_.Transparent ? media::MaskedImageList::DrawingStyle::Transparent
                                           : media::MaskedImageList::DrawingStyle::Normal);
    elementRect_.moveTo(x, y);
}

void PositionEditorModel::Image1MouseDown() {
    if (busy_) {
        return;
    }
    if (PosiRow == kind::Background) {
        show(msg(posi_msg::kBackgroundFixed));
        return;
    }
    setBusy(true);
    pageCopy_ = canvas_.page.copy();
    if (!LoadDragImageList()) {
        return;
    }
    elementVisible_ = false;
    refreshimage(elementRect_.x(), elementRect_.y());
    handlesVisible_ = false;
    paletteState_ = PaletteState::Released;
    halfWidth_ = elementRect_.width() / 2;
    halfHeight_ = elementRect_.height() / 2;
    dragging_ = true;
}

void PositionEditorModel::Image1MouseMove(int x, int y) {
    if (!dragging_ || !busy_) {
        return;
    }
    dragLeft_ = dragLeft_ + x - halfWidth_;
    dragTop_ = dragTop_ + y - halfHeight_;
    refreshimage(dragLeft_, dragTop_);
    halfWidth_ = elementRect_.width() / 2;
    halfHeight_ = elementRect_.height() / 2;
}

void PositionEditorModel::Image1MouseUp() {
    if (dragging_) {
        dragging_ = false;
        elementRect_.moveTo(dragLeft_, dragTop_);
        copyWhole(canvas_.page, *pageCopy_);
        pageCopy_.reset();
        elementVisible_ = true;
        ApplyElementGeometry(elementRect_.x(), elementRect_.y(), elementRect_.width(),
                             elementRect_.height());
        return;
    }
    if (PosiRow == kind::Background) {
        return;
    }
    // A press that could not start a drag, or one made while idle.
    if (pageCopy_ || !busy_) {
        endOperation();
    }
}

bool PositionEditorModel::PGHMouseDown(Handle h) {
    if (busy_) {
        return false;
    }
    if (PosiRow == kind::Background) {
        show(msg(posi_msg::kBackgroundFixed));
        return false;
    }
    if (PosiRow == kind::Character || isAnimation(PosiRow)) {
        show(msg(posi_msg::kStripNotResized));
        return false;
    }
    if (isText(PosiRow)) {
        show(msg(posi_msg::kTextNotResized));
        return false;
    }
    if (PosiRow == kind::KeywordList && h != Handle::PCG && h != Handle::PCD) {
        show(msg(posi_msg::kListOnlyWider));
        return false;
    }
    if (PosiRow == kind::Panorama) {
        replayNeeded_ = true;
    }
    setBusy(true);
    paletteState_ = PaletteState::Released;
    return true;
}

void PositionEditorModel::HandleReleased(Handle h, int hl, int ht) {
    if (!busy_) {
        return;
    }
    const std::int64_t L = elementRect_.x(), T = elementRect_.y();
    const std::int64_t W = std::max(1, elementRect_.width());
    const std::int64_t H = std::max(1, elementRect_.height());
    std::int64_t nl = L, nt = T, nw = W, nh = H;
    auto proportional = [&] { nh = H * std::max<std::int64_t>(1, nw) / W; };
    switch (h) {
    case Handle::PGH:
        nw = W + L - hl - 4;
        proportional();
        nl = hl + 4;
        nt = ht + 4;
        break;
    case Handle::PGB:
        nw = W + L - hl - 4;
        proportional();
        nl = hl + 4;
        break;
    case Handle::PDH:
        nw = hl - L + 4;
        proportional();
        nt = ht + 4;
        break;
    case Handle::PDB:
        nw = hl - L + 4;
        proportional();
        break;
    case Handle::PCG:
        nw = W + L - hl - 4;
        nl = hl + 4;
        break;
    case Handle::PCD:
        nw = hl - L + 4;
        break;
    case Handle::PCH:
        nh = H + T - ht - 4;
        nt = ht + 4;
        break;
    case Handle::PCB:
        nh = ht + 4 - T;
        break;
    }
    element_.Stretch = true;
    elementRect_ = QRect(int(nl), int(nt), clampSize(nw), clampSize(nh));
    ApplyElementGeometry(elementRect_.x(), elementRect_.y(), elementRect_.width(),
                         elementRect_.height());
}

int PositionEditorModel::HitTest(int x, int y) const {
    const auto& rows = canvas_.rows;
    int match = 0;
    for (int row = workspace::RowPositionTable::kFirst; row <= workspace::RowPositionTable::kLast;
         ++row) {
        const std::int64_t l = rows.RowLeft[row], t = rows.RowTop[row];
        if (rows.RowWidth[row] != 0 && rows.RowShownRecord[row] != 0 && l <= x &&
            x <= l + rows.RowWidth[row] && t <= y && y <= t + rows.RowHeight[row]) {
            match = row;
        }
    }
    return match;
}

void PositionEditorModel::Image2MouseDown(int x, int y) {
    if (busy_) {
        return;
    }
    setBusy(true);
    paletteState_ = PaletteState::Released;
    const int row = HitTest(x, y);
    if (row != 0) {
        LoadAndReplay(canvas_.rows.RowShownRecord[row]);
        return;
    }
    setBusy(false);
    BougePanelsPosi2(elementRect_.x(), elementRect_.y(), elementRect_.width(),
                     elementRect_.height());
}

void PositionEditorModel::FormKeyDown(int key) {
    if (busy_) {
        if (key == Qt::Key_Escape) {
            if (previewing_) {
                stopPreview();
            } else {
                // Nothing plays or ticks: the operation ends.
                endOperation();
            }
        }
        return;
    }
    if (key == Qt::Key_Escape) {
        BitBtn2Click();
        return;
    }
    PaletteSettings s = palette_;
    auto nudge = [](QString& field, int by) {
        try {
            field = QString::number(platform::toInt(field) + by);
        } catch (const platform::ConversionError&) {
        }
    };
    switch (key) {
    case Qt::Key_Down:
        nudge(s.Top, 1);
        break;
    case Qt::Key_Up:
        nudge(s.Top, -1);
        break;
    case Qt::Key_Left:
        nudge(s.Left, -1);
        break;
    case Qt::Key_Right:
        nudge(s.Left, 1);
        break;
    default:
        break;
    }
    BApplicClick(s);
}

std::optional<PositionEditorModel::PaletteNumbers> PositionEditorModel::parsePalette(
    const PaletteSettings& s) const {
    PaletteNumbers n;
    try {
        n.left = platform::toInt(s.Left);
        n.top = platform::toInt(s.Top);
        n.width = std::max(1, platform::toInt(s.Width));
        n.height = std::max(1, platform::toInt(s.Height));
        if (isAnimation(PosiRow)) {
            n.left2 = platform::toInt(s.Left2);
            n.top2 = platform::toInt(s.Top2);
        }
    } catch (const platform::ConversionError&) {
        return std::nullopt;
    }
    return n;
}

void PositionEditorModel::startPaletteButton(const PaletteSettings& s) {
    setBusy(true);
    paletteState_ = PaletteState::Parked;
    palette_ = s;
    paletteApply_ = s;
}

bool PositionEditorModel::BApplicClick(const PaletteSettings& s) {
    if (busy_) {
        return false;
    }
    const auto n = parsePalette(s);
    if (!n) {
        // The palette keeps the values it showed; the editor stays idle.
        return false;
    }
    startPaletteButton(s);
    if (PosiRow == kind::Video || isPicture(PosiRow) ||
        (PosiRow >= kind::FirstZone && PosiRow <= kind::LongText)) {
        element_.Stretch = true;
    }
    if (PosiRow == kind::Panorama) {
        replayNeeded_ = true;
    }
    if (isAnimation(PosiRow)) {
        arrivalX_ = n->left2;
        arrivalY_ = n->top2;
    }
    elementRect_ = QRect(n->left, n->top, n->width, n->height);
    const QRect r = elementRect_;
    ApplyElementGeometry(r.x(), r.y(), r.width(), r.height());
    return true;
}

bool PositionEditorModel::BeffetClick(const PaletteSettings& s) {
    if (busy_) {
        return false;
    }
    const auto n = parsePalette(s);
    if (!n) {
        return false;
    }
    startPaletteButton(s);
    if (PosiRow == kind::Video || isPicture(PosiRow)) {
        element_.Stretch = true;
    }
    if (isAnimation(PosiRow)) {
        arrivalMode_ = false;
        arrivalX_ = n->left2;
        arrivalY_ = n->top2;
    }
    elementRect_ = QRect(n->left, n->top, n->width, n->height);
    state_.PosiPreview = true;
    replayNeeded_ = true;
    const QRect r = elementRect_;
    ApplyElementGeometry(r.x(), r.y(), r.width(), r.height());
    return true;
}

bool PositionEditorModel::BitBtn3Click(const PaletteSettings& s) {
    if (busy_ || !isAnimation(PosiRow)) {
        return false;
    }
    const auto n = parsePalette(s);
    if (!n) {
        return false;
    }
    startPaletteButton(s);
    arrivalToggle_ = true;
    // The point shown next: the start point while the arrival point is
    // shown, else the arrival point. The writers keep both points as they
    // are; the handle placement moves the element there.
    arrivalX_ = arrivalMode_ ? n->left : n->left2;
    arrivalY_ = arrivalMode_ ? n->top : n->top2;
    const QRect r = elementRect_;
    ApplyElementGeometry(r.x(), r.y(), r.width(), r.height());
    return true;
}

bool PositionEditorModel::BBougPoint2Click(const PaletteSettings& s) {
    if (busy_ || !isAnimation(PosiRow) || !arrivalMode_) {
        return false;
    }
    const auto n = parsePalette(s);
    if (!n) {
        return false;
    }
    startPaletteButton(s);
    elementRect_ = QRect(n->left2, n->top2, n->width, n->height);
    arrivalX_ = n->left;
    arrivalY_ = n->top;
    const QRect r = elementRect_;
    ApplyElementGeometry(r.x(), r.y(), r.width(), r.height());
    return true;
}

bool PositionEditorModel::ApplyResizedText(const PaletteSettings& s) {
    if (busy_) {
        return false;
    }
    const auto n = parsePalette(s);
    if (!n) {
        return false;
    }
    startPaletteButton(s);
    elementRect_.setSize(QSize(n->width, n->height));
    replayNeeded_ = true;
    const QRect r = elementRect_;
    ApplyElementGeometry(r.x(), r.y(), r.width(), r.height());
    return true;
}

void PositionEditorModel::BitBtn1Click(int row, int column) {
    if (busy_) {
        return;
    }
    setBusy(true);
    paletteState_ = PaletteState::Released;
    const int saved = state_.PosiRecordIndex;
    const bool journal = pageModel_.FindElementBeforeCell(column, row);
    state_.JouFile.close();
    if (journal && state_.PosiRecordIndex >= 1) {
        LoadAndReplay(state_.PosiRecordIndex);
        return;
    }
    if (journal) {
        show(msg(posi_msg::kNothingShownThere));
    }
    state_.PosiRecordIndex = saved;
    endOperation();
}

void PositionEditorModel::BitBtn2Click() {
    setBusy(true);
    paletteState_ = PaletteState::Released;
    closeRequested_ = true;
}

void PositionEditorModel::ApplyElementGeometry(int L, int T, int W, int H) {
    W = std::max(1, W);
    H = std::max(1, H);
    PosiRewrittenCount = 0;
    auto& rows = canvas_.rows;
    if (isAnimation(PosiRow)) {
        rows.RowWidth[PosiRow] = W;
        rows.RowHeight[PosiRow] = H;
        rows.RowLeft[PosiRow] = arrivalMode_ ? arrivalX_ : L;
        rows.RowTop[PosiRow] = arrivalMode_ ? arrivalY_ : T;
    } else {
        rows.set(PosiRow, L, T, W, H);
    }
    auto journal = readJournal();
    if (!journal) {
        endOperation();
        return;
    }
    const std::optional<PaletteSettings>& pal = paletteApply_;
    std::optional<QRect> carry;
    bool carryMarker = false;
    try {
        state_.JouFile.open(pageModel_.fs(), pageModel_.jouPath(state_.CurrentPage));
        for (int i = 1; i < int(journal->size()); ++i) {
            core::TElementRecord r = (*journal)[std::size_t(i)];
            const core::TElementRecord before = r;
            const bool element = r.Kind == PosiRow && r.Column == PosiColumn;
            if (isPicture(PosiRow)) {
                if (r.Kind != PosiRow) {
                    continue;
                }
                r.Left = rows.RowLeft[PosiRow];
                r.Top = rows.RowTop[PosiRow];
                r.Width = rows.RowWidth[PosiRow];
                r.Height = rows.RowHeight[PosiRow];
                ++PosiRewrittenCount;
                if (pal && r.Column == PosiColumn) {
                    if (pal->Transition) r.Transition = pal->Transition->left(100);
                    if (pal->Speed) r.Speed = *pal->Speed;
                    if (pal->Filter) r.Effect = pal->Filter->left(30);
                    if (pal->TransitionParam) r.Extra2 = *pal->TransitionParam;
                }
            } else if (element) {
                if (isAnimation(PosiRow)) {
                    const int sx = arrivalMode_ ? arrivalX_ : L;
                    const int sy = arrivalMode_ ? arrivalY_ : T;
                    const int ax = arrivalMode_ ? L : arrivalX_;
                    const int ay = arrivalMode_ ? T : arrivalY_;
                    r.Left = sx;
                    r.Top = sy;
                    r.Text = QString::number(ax);
                    r.Extra = QString::number(ay);
                    r.Width = W;
                    r.Height = H;
                    carry = QRect(ax, ay, W, H);
                } else {
                    r.Left = L;
                    r.Top = T;
                    r.Width = W;
                    r.Height = H;
                    carry = QRect(L, T, W, H);
                }
                carryMarker = r.FileName != msg(core::msg::kDisappear) &&
                              (PosiRow == kind::Video || PosiRow == kind::Character ||
                               PosiRow == kind::Panorama || isAnimation(PosiRow) ||
                               isText(PosiRow));
                if (pal) {
                    if (PosiRow == kind::Character) {
                        if (pal->Speed) r.Speed = *pal->Speed;
                        if (pal->Filter) r.Effect = pal->Filter->left(30);
                        if (pal->FinalImage) r.Extra2 = *pal->FinalImage;
                        if (pal->SoundOption) r.Extra = pal->SoundOption->left(40);
                        if (pal->Times) r.Colour2 = *pal->Times;
                    } else if (PosiRow == kind::Panorama) {
                        if (pal->Transition) r.Transition = pal->Transition->left(100);
                        if (pal->Speed) r.Speed = *pal->Speed;
                        if (pal->TransitionParam) r.Extra2 = *pal->TransitionParam;
                    } else if (isAnimation(PosiRow)) {
                        if (pal->Speed) r.Speed = *pal->Speed;
                        if (pal->Filter) r.Effect = pal->Filter->left(30);
                        if (pal->FinalImage) r.Extra2 = *pal->FinalImage;
                        if (pal->Segments) r.Colour2 = *pal->Segments;
                    } else if (isText(PosiRow)) {
                        if (pal->Transition) r.Transition = pal->Transition->left(100);
                        if (pal->Speed) r.Speed = *pal->Speed;
                        if (pal->TextColour) r.Colour1 = media::ToStored(*pal->TextColour);
                        if (pal->ShadowColour) r.Colour2 = media::ToStored(*pal->ShadowColour);
                        if (pal->TransitionParam) r.Extra2 = *pal->TransitionParam;
                        if (pal->FontBlock) r.Text = pal->FontBlock->left(150);
                        if (pal->LayoutBlock) r.Effect = pal->LayoutBlock->left(30);
                    }
                }
            }
            if (!(r == before)) {
                state_.JouFile.write(i, r);
            }
        }
        state_.JouFile.close();
        if (carry && carryMarker) {
            pageModel_.CarryPositionToMarkerJou(PosiRow, PosiColumn, carry->x(), carry->y(),
                                               carry->width(), carry->height());
        }
    } catch (const platform::Error& error) {
        state_.JouFile.close();
        show(msg(core::msg::kJournalNotWritten));
        endOperation();
        return;
    }
    state_.PosiChanged = true;
    elementList_.Clear();
    if (PosiRewrittenCount > 1 || replayNeeded_) {
        LoadAndReplay(state_.PosiRecordIndex);
        return;
    }
    journal = readJournal();
    if (journal && state_.PosiRecordIndex >= 1 &&
        state_.PosiRecordIndex < int(journal->size())) {
        state_.JouRecord = (*journal)[std::size_t(state_.PosiRecordIndex)];
        PosiRow = state_.JouRecord.Kind;
        PosiColumn = state_.JouRecord.Column;
    }
    elementList_ = media::MaskedImageList(W, H);
    BougePanelsPosi2(L, T, W, H);
}

void PositionEditorModel::endOperation() {
    if (pageCopy_) {
        copyWhole(canvas_.page, *pageCopy_);
        pageCopy_.reset();
    }
    dragging_ = false;
    arrivalToggle_ = false;
    elementVisible_ = true;
    BougePanelsPosi2(elementRect_.x(), elementRect_.y(), elementRect_.width(),
                     elementRect_.height());
}

void PositionEditorModel::copyJournalOverPage() {
    const auto& fs = pageModel_.fs();
    const int n = state_.CurrentPage;
    const auto jou = pageModel_.jouPath(n);
    const auto act = pageModel_.actPath(n);
    const auto staged = state_.basePath(QStringLiteral("%1.posi").arg(n));
    const auto undo = state_.basePath(QStringLiteral("def.cop"));
    try {
        fs.writeAllAtomic(staged, fs.readAll(jou));
    } catch (const platform::Error&) {
        show(msg(posi_msg::kPageFileNotWritten));
        state_.PosiChanged = false;
        return;
    }
    std::optional<QByteArray> oldUndo;
    try {
        if (fs.isFile(undo)) {
            oldUndo = fs.readAll(undo);
        }
    } catch (const platform::Error&) {
    }
    if (!workspace::BackupPageForUndo(pageModel_)) {
        fs.deleteFile(staged);
        state_.PosiChanged = false;
        return;
    }
    state_.ActFile.close();
    try {
        fs.replaceFile(staged, act);
    } catch (const platform::Error&) {
        show(msg(posi_msg::kPageFileNotWritten));
        fs.deleteFile(staged);
        try {
            if (oldUndo) {
                fs.writeAllAtomic(undo, *oldUndo);
            } else {
                fs.deleteFile(undo);
            }
        } catch (const platform::Error&) {
        }
        state_.PosiChanged = false;
        pageModel_.reopenActFile();
        return;
    }
    pageModel_.setUndoEnabled(true);
    pageModel_.reopenActFile();
}

bool PositionEditorModel::FormClose() {
    if (previewing_) {
        // Refused while the preview runs; it ends by itself.
        stopPreview();
        return false;
    }
    if (state_.PosiChanged) {
        const bool ok = host_.askOkCancel && host_.askOkCancel(msg(posi_msg::kSavePage));
        if (ok) {
            copyJournalOverPage();
        } else {
            state_.PosiChanged = false;
        }
    }
    elementList_.Clear();
    arrivalMode_ = false;
    replayNeeded_ = false;
    state_.PosiPreview = false;
    try {
        pageModel_.RecalcRowPositions();
        pageModel_.WritePageJournal(state_.CurrentPage);
    } catch (const platform::Error&) {
        show(msg(core::msg::kJournalNotWritten));
    }
    return true;
}

}  // namespace elements
