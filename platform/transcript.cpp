#include "platform/transcript.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace platform {

QString Transcript::formatLine(const QStringList& fields) {
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString& field : fields) {
        QString e;
        e.reserve(field.size());
        for (const QChar c : field) {
            switch (c.unicode()) {
            case u'\\': e += QStringLiteral("\\\\"); break;
            case u'\t': e += QStringLiteral("\\t"); break;
            case u'\n': e += QStringLiteral("\\n"); break;
            case u'\r': e += QStringLiteral("\\r"); break;
            default: e += c;
            }
        }
        escaped << e;
    }
    return escaped.join(u'\t');
}

QStringList Transcript::parseLine(const QString& line) {
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\t') {
            fields << field;
            field.clear();
        } else if (c == u'\\' && i + 1 < line.size()) {
            const QChar n = line[++i];
            field += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

bool Transcript::append(const QStringList& fields) const {
    const QByteArray line = (formatLine(fields) + u'\n').toUtf8();
    const QByteArray path = QFile::encodeName(file_.str());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // One write, so that the lines of several processes never mix.
    ssize_t written = -1;
    do {
        written = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
    } while (written < 0 && errno == EINTR);
    ::close(fd);
    return written == line.size();
}

AnswerList AnswerList::fromText(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();  // the line feed of the last line
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return AnswerList(lines);
}

std::optional<QString> AnswerList::next() {
    if (answers_.empty()) {
        return std::nullopt;
    }
    QString answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

ProgramHarness harnessFromEnvironment() {
    ProgramHarness harness;
    const QString transcript = qEnvironmentVariable(kTranscriptVariable);
    const QString answers = qEnvironmentVariable(kAnswersVariable);
    if (!transcript.isEmpty()) {
        harness.transcript = std::make_unique<Transcript>(NativePath(transcript));
    }
    if (!answers.isEmpty()) {
        QFile file(answers);
        QString reason;
        if (!file.open(QIODevice::ReadOnly)) {
            reason = QStringLiteral("Cannot read %1: %2").arg(answers, file.errorString());
        } else if (file.size() > kAnswersMaxBytes) {
            reason = QStringLiteral("%1 holds more than %2 bytes").arg(answers).arg(kAnswersMaxBytes);
        } else {
            harness.answers = AnswerList::fromText(QString::fromUtf8(file.read(kAnswersMaxBytes)));
        }
        if (!reason.isEmpty() && harness.transcript) {
            harness.transcript->append({QStringLiteral("answers"), reason});
        }
    }
    harness.active = !transcript.isEmpty() || !answers.isEmpty();
    return harness;
}

}  // namespace platform
