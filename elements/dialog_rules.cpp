#include "elements/dialog_rules.h"

#include "core/kinds.h"
#include "elements/messages.h"
#include "platform/text.h"
#include "workspace/page_model.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace elements {
namespace {

bool isOneOf(const QString& text, const MessageText& msg, std::initializer_list<int> messages) {
    for (int n : messages) {
        if (text == msg(n)) {
            return true;
        }
    }
    return false;
}

bool inRange(const QString& text, const MessageText& msg, int first, int last) {
    for (int n = first; n <= last; ++n) {
        if (text == msg(n)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ActionParamControls ActionParamControlsFor(const QString& a, const MessageText& msg) {
    using namespace msg;
    ActionParamControls c;
    if (!isOneOf(a, msg, {kVideoPlayOrStop, kMusicPlayOrStop, kQuit, kNoAction, kPrintScreen})) {
        c.param1 = true;
        c.browse1 = !isOneOf(a, msg, {kGoToColumn, kOpenDocument});
    }
    if (isOneOf(a, msg, {kGoToPageAndColumn, kRunProgramWithFile})) {
        c.param2 = true;
        c.browse2 = a == msg(kRunProgramWithFile);
    }
    return c;
}

ActionBrowse ActionParam1Browse(const QString& a, const MessageText& msg) {
    using namespace msg;
    if (isOneOf(a, msg, {kRunProgram, kRunProgramWithFile, kPrintTextFile})) {
        return ActionBrowse::AnyFile;
    }
    if (isOneOf(a, msg, {kGoToPage, kGoToPageAndColumn})) {
        return ActionBrowse::Page;
    }
    return ActionBrowse::Nothing;
}

ActionBrowse ActionParam2Browse(const QString& a, const MessageText& msg) {
    return a == msg(msg::kRunProgramWithFile) ? ActionBrowse::AnyFile : ActionBrowse::Nothing;
}

TransitionParam TransitionParamFor(const QString& t, const MessageText& msg) {
    if (inRange(t, msg, 239, 242)) {
        return TransitionParam::Lines;
    }
    if (inRange(t, msg, 221, 224) || inRange(t, msg, 229, 236)) {
        return TransitionParam::Stretch;
    }
    return TransitionParam::None;
}

bool IsVerticalStrip(const QString& t, const MessageText& msg) {
    return inRange(t, msg, 241, 242);
}

core::TElementRecord NewElementRecord() {
    core::TElementRecord r;
    const QString no = QStringLiteral("non");
    r.OnClick = no;
    r.AutoDisappear = no;
    r.ReverseNext = no;
    r.ToBackground = no;
    r.Pause = 0.0;
    return r;
}

QString StretchQuestionText(const MessageText& msg, int pw, int ph, int rw, int rh) {
    const QString sp = QStringLiteral(" ");
    return msg(405) + sp + QString::number(pw) + sp + msg(406) + sp + QString::number(ph) + sp +
           msg(407) + sp + msg(408) + sp + QString::number(rw) + msg(409) + sp +
           QString::number(rh) + msg(410);
}

QString ChangePositionsQuestionText(const MessageText& msg, const QString& left, const QString& top,
                                    const QString& width, const QString& height, int rl, int rt,
                                    int rw, int rh) {
    const QString sp = QStringLiteral(" ");
    return msg(411) + sp + left + msg(412) + sp + top + msg(413) + sp + width + msg(414) + sp +
           height + msg(415) + sp + QString::number(rl) + msg(412) + sp + QString::number(rt) +
           msg(413) + sp + QString::number(rw) + msg(414) + sp + QString::number(rh) + msg(416);
}

Rect NaturalSizeCentred(int pw, int ph, int projectWidth, int projectHeight) {
    return {(projectWidth - pw) / 2, (projectHeight - ph) / 2, pw, ph};
}

QString DriveLessPath(const platform::VPath& path) {
    return path.hasDrive() ? path.text().mid(2) : path.text();
}

std::optional<PathRefusal> RefuseChosenPath(const QString& driveLess, const QString& nativeName,
                                            int capacity) {
    if (!platform::cp1252::isRepresentable(driveLess) || nativeName.contains(u'\\')) {
        return PathRefusal::NotStorable;
    }
    if (driveLess.size() > capacity) {
        return PathRefusal::TooLong;
    }
    return std::nullopt;
}

QString LibraryChoice(const QByteArray& handOver) {
    QByteArray line = handOver;
    const qsizetype end = line.indexOf('\n');
    if (end >= 0) {
        line.truncate(end);
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    const QString text = platform::cp1252::decode(line);
    // Only a full path, "X:\...", is a choice; anything else is nothing.
    const bool fullPath = text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 &&
                          text[1] == u':' && text[2] == u'\\';
    if (!fullPath) {
        return QStringLiteral("$");
    }
    return text;
}

bool HandOverComplete(const QByteArray& handOver) {
    return handOver.contains("\r\n");
}

bool CellShowsAPicture(const QString& cellText, const MessageText& msg) {
    return !cellText.isEmpty() && cellText != QStringLiteral("disparition") &&
           cellText != msg(msg::kDisappear) && cellText != msg(msg::kBackgroundDisappear);
}

bool PictureMayDisappear(workspace::PageModel& page, int col, int row) {
    if (row == core::kind::Background) {
        return true;
    }
    const auto& rows = page.state().Rows;
    if (!workspace::RowPositionTable::inRange(row) || rows.RowWidth[row] == 0 ||
        rows.RowHeight[row] == 0) {
        return false;
    }
    const MessageText msg = [&page](int n) { return page.state().GetLangText(n); };
    for (int c = 1; c < col; ++c) {
        if (CellShowsAPicture(page.cell(c, row), msg)) {
            return true;
        }
    }
    return false;
}

PlayRange StoredPlayRange(int startMs, int endMs) {
    return {std::min(startMs, endMs), std::max(startMs, endMs)};
}

qint64 ClampPreviewPosition(qint64 positionMs, qint64 lengthMs) {
    if (positionMs >= lengthMs) {
        positionMs = lengthMs - 1;
    }
    return std::max<qint64>(0, positionMs);
}

int ClampPlayLimit(int valueMs, qint64 lengthMs, bool zeroLengthLimits) {
    if (lengthMs == 0 && !zeroLengthLimits) {
        return valueMs;
    }
    return valueMs > lengthMs ? int(std::min<qint64>(lengthMs, INT_MAX)) : valueMs;
}

}  // namespace elements
