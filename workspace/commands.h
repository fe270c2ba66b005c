#pragma once

#include "platform/processes.h"
#include "workspace/own_messages.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QListWidget;

namespace workspace {

class TSommaire;
struct WorkspaceState;

// The element dialogs, one per group of rows.
enum class ElementDialogClass {
    FormSon,    // row 1
    Formvid,    // row 2
    FormVis,    // rows 3-23
    formperso,  // row 24
    vpan,       // row 25
    Formtext,   // rows 30-49
    FormZone,   // rows 50-59
    Formmot,    // row 60
    FormLgT,    // row 61
    Formanim,   // rows 26-29 and any other row
};

ElementDialogClass ElementDialogForKind(int kind);
// The dialog's object name ("FormSon") and caption ("Place a sound file").
QString ElementDialogName(ElementDialogClass dialog);
QString ElementDialogCaption(ElementDialogClass dialog);

// Makes one element dialog for the main window; the dialog edits the cell
// that CurrentRow, CurrentCol and CellHasElement name, writes the element
// itself, and ends with 6 when it wrote it, leaving the cell's text in
// CellText.
using ElementDialogFactory = std::function<std::unique_ptr<QDialog>(TSommaire&)>;

// The dialog of each row kind, registered by the program. A class without a
// dialog yet gets a stand-in that can only be cancelled.
class ElementDialogRegistry {
public:
    void add(ElementDialogClass dialog, ElementDialogFactory factory);
    bool has(ElementDialogClass dialog) const { return factories_.count(dialog) != 0; }
    std::unique_ptr<QDialog> create(ElementDialogClass dialog, TSommaire& window) const;

private:
    std::map<ElementDialogClass, ElementDialogFactory> factories_;
};

// The stand-in of an element dialog that is not there yet: its name and
// caption, a line that says so, and Cancel.
class ElementDialogPlaceholder : public QDialog {
    Q_OBJECT
public:
    ElementDialogPlaceholder(ElementDialogClass dialog, QWidget* parent = nullptr);
};

// The transition catalogue: the 39 names of messages 220 to 258, transition
// 220 + i with thumbnail i. FillTransitionCombo gives each item its
// thumbnail (a QImage under kTransitionThumbnailRole); FillTransitionNames
// only the names.
constexpr int kFirstTransitionMessage = 220;
constexpr int kTransitionCount = 39;
constexpr int kTransitionThumbnailRole = Qt::UserRole;
void FillTransitionCombo(TSommaire& window, QComboBox& combo);
void FillTransitionNames(const WorkspaceState& state, QComboBox& combo);

// The external programs of the general settings.
enum class ExternalProgram { Draw, Scan, RecordSound, ViewVideo, EditVideo, EditText };
// The general settings line that holds the program's command line.
int ExternalProgramLine(ExternalProgram program);
// Whether the program is given the media of a non-empty cell of this row.
bool ExternalProgramTakesMedia(ExternalProgram program, int row);

// What a settings line starts. A line that names an existing program file
// as a whole is that program, blanks and all (the general properties store
// full paths); any other line is a program followed by its arguments, split
// as a shell would split them (quotes group, nothing is expanded). A program
// named without any folder is looked up on the search path.
struct ProgramCommand {
    QString program;  // empty: nothing to start
    QStringList arguments;
    bool onSearchPath = false;
};
ProgramCommand ParseProgramLine(const QString& line,
                                const std::function<bool(const QString&)>& isProgramFile);

// The windows of the commands that other parts of the tool provide. Each
// runs its dialog modally; an empty hook does nothing.
struct CommandHooks {
    std::function<void(TSommaire&)> GeneralProperties;  // TForm26
    std::function<void(TSommaire&)> ProjectProperties;  // TFParaProjet
    std::function<void(TSommaire&)> Print;              // TFormPrint
    std::function<void(TSommaire&)> RunExportDialogs;   // TFCreerLog, TFCreation, TFCopyLog
    std::function<void(TSommaire&)> ProjectFiles;       // TForm28
    std::function<void(TSommaire&)> KeywordList;        // TForm23
    std::function<void(TSommaire&)> About;              // TAboutBox
    // The positioning window TForm200, with PosiRecordIndex set.
    std::function<void(TSommaire&)> PositionEditor;
    // The storyboard: builds the list of the current page from its journal,
    // clears what the list keeps beside its items, and opens the list's
    // current item (the View Element command in storyboard mode).
    std::function<void(TSommaire&, QListWidget&)> BuildPageListView;
    std::function<void(TSommaire&)> ClearPageListView;
    std::function<void(TSommaire&)> OpenCurrentListItem;
};

// The media search for a drive-less path: true when found, the drive it was
// found on left in MediaDrive.
using MediaFinder = std::function<bool(const QString& driveLessPath)>;

// The main window's commands: the dispatcher that the panel buttons share,
// the element dialogs by row, preview, positioning, the external programs,
// the tutorial, help and the launchers of the other dialogs, and the switch
// between grid and storyboard mode.
class MainCommands : public QObject {
    Q_OBJECT
public:
    explicit MainCommands(TSommaire& window);
    ~MainCommands() override;

    ElementDialogRegistry& elementDialogs() { return registry_; }
    CommandHooks& hooks() { return hooks_; }
    // Until a media search is set, no file is found.
    void setMediaFinder(MediaFinder finder) { finder_ = std::move(finder); }
    bool FindMediaFile(const QString& driveLessPath);
    // The web site command opens this address; without one it is hidden.
    void setWebSiteAddress(const QUrl& address);

    // The shared handler of BAjout, BVisuel, BCopier, BJouer, BPosition,
    // BNewPage, BSuppr, BOpen, BNew, BListe and BGrille, by component name.
    void PageClick(const QString& senderName);

    // The element dialog of a row kind, shown modally; its modal result.
    int OpenElementDialog(int kind);
    void OpenPositionEditor();
    void RunExternalProgram(ExternalProgram program);
    // Open Media of the grid's pop-up menu.
    void OuvrirMedia1Click();
    // The full path of the current cell's media when the media search finds
    // it, else empty.
    QString CellMediaPath(int row, int col);

    void Param1Click();
    void Paramtreduprojet1Click();
    void Imprimer1Click();
    void Crerexecutable1Click();
    void FichiersduProjet1Click();
    void ListedesMotsClefs2Click();
    void ModifierPage1Click();
    void Excuter1Click();
    void Tutorial1Click();
    void Aproposde1Click();
    void NotreSiteWeb1Click();

    // Storyboard mode.
    bool storyboardMode() const { return storyboard_; }
    void ShowStoryboard();
    // A click and a double-click on an item of the list: a separator item
    // carries its step, an element item its journal index.
    void ListViewClick(bool separator, int value);
    void ListViewDblClick(bool separator, int value);
    // The focus goes back to the list in storyboard mode, else to the grid.
    void returnFocus();

    QListWidget* ListView1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCommands();
    void visualBranch();
    void preview();
    void positionBranch();
    void storyboardBranch();
    void gridMode(bool clearList);
    void setGridEditingEnabled(bool enabled);
    void startProgramLine(const QString& line, const QString& mediaPath);
    void message(int n);
    void tellIfNotStarted(const platform::StartedProcess& started, const QString& program);
    void run(const std::function<void()>& command);

    TSommaire& window_;
    ElementDialogRegistry registry_;
    CommandHooks hooks_;
    MediaFinder finder_;
    QUrl webSite_;
    bool storyboard_ = false;
};

}  // namespace workspace
