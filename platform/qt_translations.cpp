#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() { remove(); }

QString QtTranslations::folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool QtTranslations::install(const QString& languageCode) {
    remove();
    if (languageCode.isEmpty() || QCoreApplication::instance() == nullptr) {
        return false;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + languageCode, folder()) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    translator_ = std::move(translator);
    return true;
}

void QtTranslations::remove() {
    if (translator_) {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::removeTranslator(translator_.get());
        }
        translator_.reset();
    }
}

}  // namespace platform
