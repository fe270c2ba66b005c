#include "export/export_dialogs.h"

#include "export/messages.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "widgets/drive_combo_box.h"
#include "widgets/folder_tree.h"
#include "widgets/message_boxes.h"
#include "workspace/context.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace exporting {

namespace {

void openHelp(workspace::WorkspaceContext& ctx) {
    ctx.openHelp(QStringLiteral("appli.htm"), QStringLiteral("export_presentation.htm"));
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// ---- TFCreerLog -------------------------------------------------------------

TFCreerLog::TFCreerLog(workspace::WorkspaceContext& context, ExportGlobals& globals,
                       QWidget* parent)
    : QDialog(parent), ctx_(context), g_(globals) {
    setObjectName(QStringLiteral("TFCreerLog"));
    setWindowTitle(QStringLiteral("Select a directory for your presentation"));
    DirectoryListBox1 = new widgets::FolderTree(ctx_.fs, this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DriveComboBox1 = new widgets::DriveComboBox(ctx_.services.drives, this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->bindTo(*DirectoryListBox1);
    DirectoryListBox1->setFolder(ctx_.fs.currentFolder());
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("Create directory"));
    BitBtn4 = button(this, "BitBtn4", QStringLiteral("&Help"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DirectoryListBox1);
    layout->addWidget(DriveComboBox1);
    auto* row = new QHBoxLayout;
    for (auto* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        row->addWidget(b);
    layout->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TFCreerLog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFCreerLog::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { openHelp(ctx_); });
}

void TFCreerLog::BitBtn1Click() {
    g_.ExportFolder = WithoutTrailingSeparator(DirectoryListBox1->folder().text());
    if (g_.ExportFolder.isEmpty() || IsRefusedDestination(ctx_.state.AppDir, g_.ExportFolder)) {
        widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(msg::kFolderRefused));
        setResult(kStayOpen);
        return;
    }
    done(kGoOn);
}

void TFCreerLog::BitBtn3Click() {
    g_.ExportFolder = DirectoryListBox1->folder().text();
    TFDir dir(ctx_, g_, this);
    if (ctx_.prompter.runModal(dir) == kGoOn) {
        DirectoryListBox1->setFolder(platform::VPath(g_.ExportFolder));
    }
}

void TFCreerLog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openHelp(ctx_);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TFDir ------------------------------------------------------------------

TFDir::TFDir(workspace::WorkspaceContext& context, ExportGlobals& globals, QWidget* parent)
    : QDialog(parent), ctx_(context), g_(globals) {
    setObjectName(QStringLiteral("TFDir"));
    setWindowTitle(QStringLiteral("New directory"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Directory:"), this));
    layout->addWidget(Edit1);
    auto* row = new QHBoxLayout;
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    layout->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TFDir::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kCancel); });
}

void TFDir::BitBtn1Click() {
    setResult(kStayOpen);
    QString parent = g_.ExportFolder;
    if (parent.size() == 3) {
        parent = parent.left(2);  // "D:\" -> "D:"
        g_.ExportFolder = parent;
    }
    const QString wanted = JoinPath(parent, Edit1->text());
    // One level at a time, each a plain name, so nothing lands outside the
    // chosen folder.
    try {
        platform::VPath folder(parent.size() == 2 ? parent + u'\\' : parent);
        const QStringList names = Edit1->text().split(u'\\');
        if (Edit1->text().isEmpty()) {
            throw platform::FileError(wanted);
        }
        for (const QString& name : names) {
            if (!IsPlainName(name)) {
                throw platform::FileError(wanted);
            }
            const platform::VPath next(JoinPath(WithoutTrailingSeparator(folder.text()), name));
            folder = ctx_.fs.isDir(next) ? next : ctx_.fs.createFolder(folder, name);
        }
    } catch (const platform::Error&) {
        widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(msg::kNewFolderNotCreated) + u' ' + wanted);
        return;
    }
    g_.ExportFolder = wanted;
    done(kGoOn);
}

// ---- TFCreation -------------------------------------------------------------

TFCreation::TFCreation(workspace::WorkspaceContext& context, ExportGlobals& globals,
                       QWidget* parent)
    : QDialog(parent), ctx_(context), g_(globals) {
    setObjectName(QStringLiteral("TFCreation"));
    setWindowTitle(QStringLiteral("Export Presentation"));
    Label2 = new QLabel(
        QStringLiteral("Enter the title of your presentation and specify the sub-directories for "
                       "images, sounds, text and video. Click OK to export the presentation. All "
                       "required files will be copied to the specified directories and images "
                       "will be compressed."),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    auto* form = new QFormLayout;
    auto edit = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    Edit1 = edit("Edit1", "Title of your Presentation:");
    Edit2 = edit("Edit2", "Sub-directory for Video:");
    Edit3 = edit("Edit3", "Sub-directory for Sound:");
    Edit4 = edit("Edit4", "Sub-directory for Images:");
    Edit5 = edit("Edit5", "Sub-directory for Text:");
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("&Help"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    for (auto* b : {BitBtn1, BitBtn2, BitBtn3})
        row->addWidget(b);
    layout->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TFCreation::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { openHelp(ctx_); });
}

void TFCreation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFCreation::FormActivate() {
    const QString file = platform::VPath(ctx_.state.ProjectFileName).fileName();
    Edit1->setText(file.left(file.size() - 4));
    Edit2->setText(ctx_.msg(msg::kDefaultVideoFolder));
    Edit3->setText(ctx_.msg(msg::kDefaultSoundFolder));
    Edit4->setText(ctx_.msg(msg::kDefaultImagesFolder));
    Edit5->setText(ctx_.msg(msg::kDefaultTextFolder));
}

void TFCreation::BitBtn1Click() {
    setResult(kStop);
    const QString title = Edit1->text();
    auto optionalName = [](const QString& name) { return name.isEmpty() || IsPlainName(name); };
    if (!IsPlainName(title) || !IsPlainName(Edit2->text()) || !IsPlainName(Edit3->text()) ||
        !optionalName(Edit4->text()) || !optionalName(Edit5->text())) {
        widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(msg::kTitleMissing));
        done(kStop);
        return;
    }
    if (WouldOverwriteProject(ctx_.state, g_.ExportFolder, title) ||
        IsRefusedDestination(ctx_.state.AppDir, g_.ExportFolder)) {
        widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(msg::kFolderRefused));
        done(kStop);
        return;
    }
    g_.VideoFolder = JoinPath(g_.ExportFolder, Edit2->text());
    g_.SoundFolder = JoinPath(g_.ExportFolder, Edit3->text());
    g_.ImagesFolder = WithoutTrailingSeparator(JoinPath(g_.ExportFolder, Edit4->text()));
    g_.TextFolder = WithoutTrailingSeparator(JoinPath(g_.ExportFolder, Edit5->text()));
    g_.PresentationTitle = title;
    const auto show = [this](const QString& text) { widgets::ShowMessageOk(ctx_.prompter, text); };
    for (const QString& folder :
         {g_.ExportFolder, g_.VideoFolder, g_.SoundFolder, g_.ImagesFolder, g_.TextFolder}) {
        const QString shown = folder.size() == 2 ? folder + u'\\' : folder;
        if (!MakeExportFolder(ctx_.fs, ctx_.state, shown, show)) {
            done(kStop);
            return;
        }
    }
    done(kGoOn);
}

void TFCreation::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openHelp(ctx_);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- TFCopyLog --------------------------------------------------------------

TFCopyLog::TFCopyLog(workspace::WorkspaceContext& context, ExportGlobals& globals,
                     media::MediaToolbox& media, QWidget* parent)
    : QDialog(parent), ctx_(context), g_(globals), media_(media) {
    setObjectName(QStringLiteral("TFCopyLog"));
    setWindowTitle(QStringLiteral("Copy Presentation and Files"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: #800000;"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setMinimum(0);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Start"));
    BitBtn2->setDefault(true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Cancel"));
    BitBtn1->hide();
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("&Help"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    auto* row = new QHBoxLayout;
    for (auto* b : {BitBtn2, BitBtn1, BitBtn3})
        row->addWidget(b);
    layout->addLayout(row);
    connect(BitBtn2, &QPushButton::clicked, this, &TFCopyLog::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFCopyLog::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { openHelp(ctx_); });
}

void TFCopyLog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFCopyLog::FormActivate() {
    if (running_) {
        return;
    }
    Label1->setText(ctx_.msg(msg::kReady));
    g_.CancelExport = false;
}

void TFCopyLog::BitBtn2Click() {
    if (running_ || !BitBtn2->isVisible()) {
        return;
    }
    setResult(kStayOpen);
    BitBtn2->hide();
    BitBtn1->show();
    BitBtn1->repaint();
    running_ = true;
    ExportRun run(ctx_.state, *ctx_.services.fs, g_, *this, media_);
    const RunOutcome outcome = run.run();
    running_ = false;
    if (outcome == RunOutcome::Finished) {
        done(kGoOn);
    }
}

void TFCopyLog::BitBtn1Click() {
    g_.CancelExport = true;
    if (!running_) {
        done(kCancel);
    }
}

void TFCopyLog::reject() {
    if (running_) {
        g_.CancelExport = true;
        return;
    }
    done(kCancel);
}

void TFCopyLog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openHelp(ctx_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFCopyLog::setStatus(const QString& text) {
    Label1->setText(text);
    Label1->repaint();
}

void TFCopyLog::setProgressMaximum(int maximum) {
    ProgressBar1->setMaximum(maximum);
}

void TFCopyLog::setProgress(int position) {
    ProgressBar1->setValue(position);
}

void TFCopyLog::showMessage(const QString& text) {
    widgets::ShowMessageOk(ctx_.prompter, text);
}

void TFCopyLog::showError(const QString& text) {
    ctx_.prompter.errorBox(text);
}

void TFCopyLog::letEventsRun() {
    QCoreApplication::processEvents();
}

// ---- the wizard -------------------------------------------------------------

void RunExportDialogs(workspace::WorkspaceContext& context, ExportGlobals& globals,
                      media::MediaToolbox& media) {
    QWidget* parent = context.dialogParent();
    {
        TFCreerLog destination(context, globals, parent);
        if (context.prompter.runModal(destination) != kGoOn) {
            return;
        }
    }
    {
        TFCreation creation(context, globals, parent);
        if (context.prompter.runModal(creation) != kGoOn) {
            return;
        }
    }
    TFCopyLog copy(context, globals, media, parent);
    context.prompter.runModal(copy);
}

}  // namespace exporting
