#include "installer/setup_forms.h"

#include "installer/messages.h"
#include "media/colours.h"
#include "media/pixels.h"
#include "platform/desktop_integration.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "widgets/drive_combo_box.h"
#include "widgets/folder_tree.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace installer {

using platform::VPath;

namespace {

constexpr int kResultOk = 6;
constexpr int kResultCancel = 2;

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    layout->addStretch();
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    return layout;
}

}  // namespace

SetupHost HostOfServices(const platform::Services& services) {
    SetupHost host;
    host.fs = services.fs;
    host.processes = services.processes;
    host.autostart = services.autostart;
    if (services.systemFolder) {
        try {
            host.systemFolder = services.systemFolder->path(*services.fs);
        } catch (const platform::Error& e) {
            host.systemFolderFault = QString::fromUtf8(e.what());
        }
    }
    platform::Prompter* prompter = services.prompter;
    host.plainMessage = [prompter](const QString& t) { prompter->plainMessage(t); };
    host.warning = [prompter](const QString& t) { prompter->warningBox(t); };
    host.beep = [prompter] { prompter->beep(); };
    return host;
}

// ---------------------------------------------------------------- TFprinc

TFprinc::TFprinc(const platform::Services& services, VPath setupFolder, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      services_(services),
      setupFolder_(std::move(setupFolder)),
      session_(HostOfServices(services)) {
    setObjectName(QStringLiteral("TFprinc"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"), 19);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    layOut();
}

void TFprinc::layOut() {
    const int w = services_.screen ? services_.screen->fullScreenClientWidth() : 640;
    const int h = w * 480 / 640;
    move(0, 0);
    setFixedSize(w, h);
    Image1->setGeometry(0, 0, w, h);
    Label1->setGeometry(0, h / 3, w, 60);
}

void TFprinc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &TFprinc::FormActivate);
    }
}

void TFprinc::FormActivate() {
    for (;;) {
        try {
            session_.start(setupFolder_);
        } catch (const platform::Error& e) {
            // The gradient window stays until Esc.
            services_.prompter->errorBox(QString::fromUtf8(e.what()));
            return;
        }
        layOut();
        QImage picture(width(), height(), QImage::Format_RGB32);
        media::FillGradient(picture, media::RgbColour(0, 0, 255), media::kClBlack,
                            media::GradientKindOfText(session_.GetLangText(msg::kGradientKind),
                                                      [this](int n) { return session_.GetLangText(n); }));
        Image1->setPixmap(QPixmap::fromImage(picture));
        Label1->setText(session_.title());

        int result = 0;
        bool finished = false;
        {
            TForm2 form2(session_, *services_.prompter, this);
            result = services_.prompter->runModal(form2);
            finished = form2.finished();
        }
        if (finished || result != kResultOk || !session_.InstallChoice) {
            close();
            return;
        }
        TForm1 form1(services_, session_, this);
        if (services_.prompter->runModal(form1) == kResultOk) {
            close();
            return;
        }
    }
}

void TFprinc::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFprinc::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

// ---------------------------------------------------------------- TForm2

TForm2::TForm2(SetupSession& session, platform::Prompter& prompter, QWidget* parent)
    : QDialog(parent), session_(session), prompter_(&prompter) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Install"));
    auto* question = new QLabel(
        QStringLiteral("Do you wish to install the presentation and its related files on your "
                       "hard disk?"),
        this);
    question->setObjectName(QStringLiteral("Label1"));
    question->setWordWrap(true);
    RadioButton1 = new QRadioButton(QStringLiteral("Yes"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("No"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Close"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addLayout(row({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kResultCancel); });
}

void TForm2::BitBtn1Click() {
    if (RadioButton1->isChecked()) {
        session_.InstallChoice = true;
        done(kResultOk);
        return;
    }
    session_.InstallChoice = false;
    try {
        session_.installFromMedium();
    } catch (const platform::Error& e) {
        prompter_->errorBox(QString::fromUtf8(e.what()));
    }
    finished_ = true;
    done(kResultOk);
}

// ---------------------------------------------------------------- TForm1

TForm1::TForm1(const platform::Services& services, SetupSession& session, QWidget* parent)
    : QDialog(parent), services_(services), session_(session) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Install 2"));
    auto* label = new QLabel(QStringLiteral("Choose a Directory to install your Presentation."), this);
    label->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("..."));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto* edit = new QHBoxLayout;
    edit->addWidget(Edit1, 1);
    edit->addWidget(BitBtn3);
    layout->addLayout(edit);
    layout->addLayout(row({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kResultCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    // FormActivate: the proposed folder.
    Edit1->setText(session_.proposedInstallFolder());
    resize(420, sizeHint().height());
}

void TForm1::BitBtn1Click() {
    SetupSession::InstallOutcome outcome = SetupSession::InstallOutcome::Failed;
    try {
        outcome = session_.install(Edit1->text());
    } catch (const platform::Error& e) {
        // An input/output error of the copies or the relink pass: the
        // standard error box, and the start sequence runs again.
        services_.prompter->errorBox(QString::fromUtf8(e.what()));
    }
    switch (outcome) {
    case SetupSession::InstallOutcome::StayOpen:
        Edit1->setFocus();
        return;
    case SetupSession::InstallOutcome::Failed:
        done(kResultCancel);
        return;
    case SetupSession::InstallOutcome::Installed:
        done(kResultOk);
        return;
    }
}

void TForm1::BitBtn3Click() {
    TForm3 form3(services_, session_, this);
    if (services_.prompter->runModal(form3) == kResultOk) {
        Edit1->setText(session_.InstallFolder);
    }
}

// ---------------------------------------------------------------- TForm3

TForm3::TForm3(const platform::Services& services, SetupSession& session, QWidget* parent)
    : QDialog(parent), services_(services), session_(session) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Choose a Directory"));
    DirectoryListBox1 = new widgets::FolderTree(*services.fs, this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DriveComboBox1 = new widgets::DriveComboBox(services.drives, this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->bindTo(*DirectoryListBox1);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("Create Directory"));
    BitBtn3->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addWidget(DriveComboBox1);
    layout->addLayout(row({BitBtn1, BitBtn2, BitBtn3}));
    DirectoryListBox1->setFolder(VPath(QStringLiteral("C:\\")));
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        session_.InstallFolder = DirectoryListBox1->folder().text();
        done(kResultOk);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kResultCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, &TForm3::BitBtn3Click);
}

void TForm3::BitBtn3Click() {
    session_.InstallFolder = DirectoryListBox1->folder().text();
    TFdir dir(*services_.fs, session_, this);
    if (services_.prompter->runModal(dir) == kResultOk) {
        DirectoryListBox1->refresh();
        DirectoryListBox1->setFolder(VPath(session_.InstallFolder));
    }
}

// ---------------------------------------------------------------- TFdir

TFdir::TFdir(const platform::FileSystem& fs, SetupSession& session, QWidget* parent)
    : QDialog(parent), fs_(fs), session_(session) {
    setObjectName(QStringLiteral("TFdir"));
    setWindowTitle(QStringLiteral("New Directory"));
    auto* label = new QLabel(QStringLiteral("New Directory:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addLayout(row({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &TFdir::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kResultCancel); });
}

void TFdir::BitBtn1Click() {
    QString folder = session_.InstallFolder;
    if (folder.size() == 3) {
        folder.chop(1);  // "C:\" + "\NEW" would give C:\\NEW
    }
    try {
        fs_.createFolder(VPath(folder.size() == 2 ? folder + u'\\' : folder), Edit1->text());
    } catch (const platform::Error&) {
        // An existing or refused folder: the list moves to what is there.
    }
    session_.InstallFolder = folder + u'\\' + Edit1->text();
    done(kResultOk);
}

}  // namespace installer
