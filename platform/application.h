#pragma once

#include <QApplication>

namespace platform {

class Prompter;

// The application object of every program. An exception that escapes an
// event handler (a timer tick, a click) is caught here and shown in the
// standard error box; the program goes on with the next event. Without this
// barrier a throw through Qt's event loop would end the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Where the standard error box is shown. Until one is set the text goes
    // to the standard error stream.
    void setErrorPrompter(Prompter* prompter) { prompter_ = prompter; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text of a failure in the standard error box.
    void reportFailure(const QString& text);

private:
    Prompter* prompter_ = nullptr;
    bool reporting_ = false;
};

}  // namespace platform
