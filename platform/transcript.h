#pragma once

#include "platform/vpath.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

namespace platform {

// The variables through which a test that starts a real program watches and
// answers it; both are off when unset or empty.
//
//   ORVALIS_TRANSCRIPT=<file>  every message box, dialog and file dialog the
//                              program shows, and every program it starts,
//                              is appended to the file, one line each; every
//                              window is answered at once, without waiting
//                              for anyone.
//   ORVALIS_ANSWERS=<file>     the answers to give, in order, one a line (see
//                              AnswerList); with it alone, the program is
//                              answered without a transcript.
inline constexpr const char* kTranscriptVariable = "ORVALIS_TRANSCRIPT";
inline constexpr const char* kAnswersVariable = "ORVALIS_ANSWERS";

// The transcript file. It is plain UTF-8 text, one event a line, its fields
// separated by a tab; a backslash, tab, line feed or carriage return inside a
// field is written \\, \t, \n or \r. The first field names the event:
//
//   box     <window name> <caption> <text> <answer>
//             a dialog or message box: its objectName ("MessOk", "FYNC"; "plain"
//             and "error" for the plain and the error box), its caption, its
//             text (the label Label1 of the system's message boxes, the text
//             of a QMessageBox, else empty) and the button that answered it,
//             by its text without the '&' ("OK", "Yes"), or the answer word
//             that closed it; empty when nothing answered it.
//   open    <caption> <chosen>      a file dialog for opening, and the
//   save    <caption> <chosen>      virtual path chosen (empty: refused)
//   colour  <chosen>                the colour dialog: "#rrggbb", or empty
//   font    <chosen>                the font dialog: the font's family, or empty
//   print   <answer>                the print dialog, and the page set-up
//   pagesetup <answer>              dialog: OK (the set-up kept) or Cancel
//   start   <program> <argument>... a program started, by its native path,
//                                   with each argument in its own field
//   answers <reason>                the answer file could not be read
//
// Several processes may append to one transcript: each line is written with
// one write() to a file opened for appending, so lines never interleave.
class Transcript {
public:
    explicit Transcript(NativePath file) : file_(std::move(file)) {}

    const NativePath& file() const { return file_; }
    // Appends one line; false when the file could not be written (the
    // program goes on, the test sees the line missing).
    bool append(const QStringList& fields) const;

    // One line of the file as written (without its line feed), and back.
    static QString formatLine(const QStringList& fields);
    static QStringList parseLine(const QString& line);

private:
    NativePath file_;
};

// The answers of ORVALIS_ANSWERS, one a line, each taken by the next window
// shown. For a box or dialog: a button's text (without regard to case or
// '&'), or one of the words Yes, No, Cancel and OK, which close the box with
// that result when no button has that text; an empty line or an unknown
// answer takes the default button. For a file dialog: the virtual path to
// choose, or Cancel or an empty line to refuse it. For the colour and font
// dialogs and the print and page set-up dialogs: OK (or an empty line) keeps
// the colour, font or set-up given, Cancel refuses; a colour dialog also
// takes a colour name ("#ff0000"). Once the
// answers run out every window takes its default answer.
class AnswerList {
public:
    AnswerList() = default;
    explicit AnswerList(const QStringList& answers) : answers_(answers.begin(), answers.end()) {}

    // The answers of a file's text: lines ended by LF or CRLF; a last line
    // without a line feed counts, an empty text holds none.
    static AnswerList fromText(const QString& text);

    // The next answer, removed from the list; nothing once they have run out.
    std::optional<QString> next();
    bool empty() const { return answers_.empty(); }

private:
    std::deque<QString> answers_;
};

// The most an answer file may hold.
inline constexpr qint64 kAnswersMaxBytes = 1 << 20;

// The harness of a real program under test, as the two variables ask for it.
struct ProgramHarness {
    std::unique_ptr<Transcript> transcript;  // nothing without ORVALIS_TRANSCRIPT
    AnswerList answers;
    bool active = false;  // either variable set: windows are answered at once
};

// Reads the two variables (and the answer file, at most kAnswersMaxBytes; a
// file that cannot be read gives no answers and an "answers" line in the
// transcript).
ProgramHarness harnessFromEnvironment();

}  // namespace platform
