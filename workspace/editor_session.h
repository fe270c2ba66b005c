#pragma once

#include "platform/qt_translations.h"

#include <QString>
#include <optional>

namespace platform {
class FileSystem;
}

namespace workspace {

class PageModel;
struct WorkspaceState;

// The text told when the chosen language has no table: no table is there
// to give it in the author's language.
inline constexpr auto kLanguageTableMissing = "Fichier traduction introuvable.";

// Qt's code of a tool language ("FRENCH" -> "fr", "ENGLISH" -> "en"); empty
// for a language Qt's translations are not looked up for.
QString QtLanguageCode(const QString& language);

// How the start-up ended.
struct EditorStartup {
    // The general settings could not be read, so the tool cannot start:
    // the text of the error box. Empty when the tool started.
    QString settingsError;
    // The chosen language has no (or an empty) table: kLanguageTableMissing
    // is told and the tool goes on with empty texts.
    bool languageTableMissing = false;

    bool started() const { return settingsError.isEmpty(); }
};

// The authoring tool's start-up and shut-down without its windows: the
// state, the files and Qt's translations. The main window runs them in
// InitEditor and FormClose and shows what they report.
class EditorSession {
public:
    EditorSession(WorkspaceState& state, const platform::FileSystem& fs, PageModel& page);

    // The start-up of the state: the work folder <AppDir>\base is made; the
    // general settings orvalis.ini are read (the start ends here when they
    // cannot be); the drives are scanned; the screen and project sizes
    // follow screenWidth at 4:3; the language (line 14, FRENCH when unset,
    // written back) chooses the language table and Qt's translations; the
    // untitled project's initial values are set and the row positions
    // allocated; the work folder is emptied and its page table opened,
    // where it stays open until shut-down; the first page is loaded when
    // the table has pages and no project is named on the command line.
    EditorStartup start(int screenWidth);

    // The shut-down, once the author has answered the save prompt. First
    // the general settings: line 11 takes a named project's file, and the
    // settings are saved; the text to tell when they could not be. The
    // caller tells it before cleanUp, which empties the work folder.
    std::optional<QString> saveSettings();
    // Closes the project's files, empties the work folder, deletes the
    // copy buffers and releases the row positions. Nothing here fails.
    void cleanUp();

    // Whether Qt's own texts were given the tool's language.
    bool qtTranslationsInstalled() const { return translations_.installed(); }

private:
    bool loadSettings(EditorStartup& startup);
    void chooseLanguage(EditorStartup& startup);
    void setInitialValues();
    void openPageTable();

    WorkspaceState& state_;
    const platform::FileSystem& fs_;
    PageModel& page_;
    platform::QtTranslations translations_;
};

}  // namespace workspace
