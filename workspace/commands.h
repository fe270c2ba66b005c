#pragma once

#include "platform/processes.h"
#include "workspace/command_hooks.h"
#include "workspace/element_dialogs.h"
#include "workspace/external_programs.h"
#include "workspace/messages.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QListWidget;

namespace workspace {

class TSommaire;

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
    // Until a media search is set (the program's wiring sets the media
    // toolbox's), no file is found.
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
    // Starts what a settings line names (platform::startProgramLine), with
    // the media file as its last argument when one is given; a program that
    // does not start is told (message 501 and its path).
    void startProgramLine(const QString& line, const QString& mediaPath);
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
