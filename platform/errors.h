#pragma once

#include <QString>
#include <cstring>
#include <stdexcept>

namespace platform {

// The system's text for an errno value, for the messages of the errors below.
inline QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Base of every failure the system raises. The application's event barrier
// shows what() in the standard error box and the program goes on.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// An input/output failure on a file (open, read, write, rename, delete).
class FileError : public Error {
public:
    using Error::Error;
};

// A text that is not a number where one is expected ("'x' is not a valid
// integer value.").
class ConversionError : public Error {
public:
    using Error::Error;
};

// A text that has no Windows-1252 form and so cannot be stored in a record or
// a settings file.
class EncodingError : public Error {
public:
    using Error::Error;
};

}  // namespace platform
