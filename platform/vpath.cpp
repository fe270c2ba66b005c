#include "platform/vpath.h"

#include <QRegularExpression>

namespace platform {

bool VPath::hasDrive() const {
    return text_.size() >= 2 && text_[1] == u':' && text_[0].isLetter() &&
           text_[0].unicode() < 128;
}

QChar VPath::drive() const { return hasDrive() ? text_[0].toUpper() : QChar(); }

QString VPath::drivePart() const { return hasDrive() ? text_.left(2) : QString(); }

QString VPath::withoutDrive() const { return hasDrive() ? text_.mid(2) : text_; }

bool VPath::isDriveLess() const { return !hasDrive() && !text_.isEmpty() && isSeparator(text_[0]); }

bool VPath::isRelative() const { return !hasDrive() && !isDriveLess(); }

VPath VPath::parent() const {
    qsizetype last = -1;
    for (qsizetype i = text_.size() - 1; i >= 0; --i) {
        if (isSeparator(text_[i])) {
            last = i;
            break;
        }
    }
    if (last < 0) {
        return hasDrive() ? VPath(drivePart() + u'\\') : VPath();
    }
    // Keep the root separator: "C:\x" -> "C:\", "\x" -> "\".
    const qsizetype rootEnd = hasDrive() ? 2 : 0;
    if (last == rootEnd) {
        return VPath(text_.left(last + 1));
    }
    return VPath(text_.left(last));
}

QString VPath::fileName() const {
    for (qsizetype i = text_.size() - 1; i >= 0; --i) {
        if (isSeparator(text_[i])) {
            return text_.mid(i + 1);
        }
    }
    return withoutDrive();
}

QString VPath::extensionUpper() const {
    const QString name = fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

VPath VPath::child(const QString& name) const {
    if (text_.isEmpty()) {
        return VPath(name);
    }
    QString base = text_;
    while (!base.isEmpty() && isSeparator(base.back())) {
        base.chop(1);
    }
    QString rest = name;
    while (!rest.isEmpty() && isSeparator(rest.front())) {
        rest.remove(0, 1);
    }
    return VPath(base + u'\\' + rest);
}

QStringList VPath::components() const {
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return withoutDrive().split(separators, Qt::SkipEmptyParts);
}

bool VPath::sameAs(const VPath& other) const {
    QString a = text_;
    QString b = other.text_;
    a.replace(u'/', u'\\');
    b.replace(u'/', u'\\');
    while (a.size() > 3 && a.endsWith(u'\\')) a.chop(1);
    while (b.size() > 3 && b.endsWith(u'\\')) b.chop(1);
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

NativePath::NativePath(QString path) : path_(std::move(path)) {
    // A virtual path must never get here: "\" is a legal Linux file-name
    // character, so "C:\x" would silently name a file in the current folder.
    Q_ASSERT_X(path_.isEmpty() || path_.startsWith(u'/'), "NativePath",
               "native paths are absolute Linux paths");
}

NativePath NativePath::child(const QString& name) const {
    if (path_.endsWith(u'/')) {
        return NativePath(path_ + name);
    }
    return NativePath(path_ + u'/' + name);
}

NativePath NativePath::parent() const {
    const qsizetype last = path_.lastIndexOf(u'/');
    if (last <= 0) {
        return NativePath(QStringLiteral("/"));
    }
    return NativePath(path_.left(last));
}

QString NativePath::fileName() const { return path_.mid(path_.lastIndexOf(u'/') + 1); }

}  // namespace platform
