#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace platform {

// Qt's own texts (the standard buttons Yes, No and Cancel, the file, colour
// and font dialogs) in the language of the program's messages: the
// translations Qt ships, qtbase_<code>.qm in Qt's translations folder,
// installed in the running application while this object holds them. A
// language Qt has no file for keeps Qt's English texts, silently.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces what this object installed by the translations of an ISO 639
    // language code ("fr"); false, with nothing installed, when Qt has no
    // file for it or there is no application object.
    bool install(const QString& languageCode);
    void remove();
    bool installed() const { return translator_ != nullptr; }

    // Qt's translations folder (QLibraryInfo's TranslationsPath).
    static QString folder();

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace platform
