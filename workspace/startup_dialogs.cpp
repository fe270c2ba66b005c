#include "workspace/startup_dialogs.h"

#include "core/settings_lines.h"
#include "media/picture_decoder.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "widgets/message_boxes.h"
#include "workspace/command_hooks.h"
#include "workspace/commands.h"
#include "workspace/context.h"
#include "workspace/page_model.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace workspace {

// Intro ------------------------------------------------------------------

Tformintro::Tformintro(WorkspaceState& state, const platform::Services& services,
                       QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), state_(state), services_(services) {
    setObjectName(QStringLiteral("Tformintro"));
    setFixedSize(kWidth, kHeight);
    state_.IntroShown = true;
    PanelIntro = new QWidget(this);
    PanelIntro->setObjectName(QStringLiteral("PanelIntro"));
    PanelIntro->setGeometry(rect());
    PanelIntro->setStyleSheet(QStringLiteral("background: black"));
    PanelIntro->hide();
    timer_ = services_.clock->createTimer(this);
    timer_->setSingleShot(true);
    Timer1 = timer_.get();
    connect(Timer1, &platform::Timer::timeout, this, &Tformintro::Timer1Timer);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

Tformintro::~Tformintro() = default;

void Tformintro::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tformintro::FormActivate() {
    Timer1->start(kShowMs);
    const platform::VPath path = state_.appPath(QStringLiteral("logo.jpg"));
    try {
        const media::DecodedImage decoded = media::DecodeJpeg(services_.fs->readAll(path));
        if (!decoded.ok()) {
            throw platform::Error(path.text() + QStringLiteral(": ") + decoded.detail);
        }
        picture_ = decoded.image;
        update();
    } catch (const platform::Error& e) {
        services_.prompter->errorBox(e.message());
    }
}

void Tformintro::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.drawImage(rect(), picture_);
    }
}

void Tformintro::Timer1Timer() { PanelIntroClick(); }

void Tformintro::PanelIntroClick() {
    Timer1->stop();
    accept();
}

void Tformintro::mousePressEvent(QMouseEvent*) { PanelIntroClick(); }

void Tformintro::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        PanelIntroClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Welcome ----------------------------------------------------------------

TForm50::TForm50(TSommaire& window)
    : QDialog(&window), window_(window), state_(window.state()) {
    setObjectName(QStringLiteral("TForm50"));
    setWindowTitle(QStringLiteral("Welcome to Orvalis"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Do you wish to ..."), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* groupLayout = new QVBoxLayout(group);
    auto radio = [&](const char* name, const QString& caption, int choice) {
        auto* button = new QRadioButton(caption, group);
        button->setObjectName(QString::fromLatin1(name));
        groupLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, choice](bool on) {
            if (on) {
                WelcomeChoice = choice;
            }
        });
        return button;
    };
    RadioButton1 = radio("RadioButton1", QStringLiteral("Open a project?"), 1);
    RadioButton2 =
        radio("RadioButton2", QStringLiteral("Open the last project you were working on?"), 2);
    RadioButton3 = radio("RadioButton3", QStringLiteral("Create a new project?"), 3);
    RadioButton4 = radio("RadioButton4", QStringLiteral("Quit Orvalis?"), 4);
    RadioButton5 = radio("RadioButton5", QStringLiteral("Launch the tutorial?"), 5);
    layout->addWidget(group);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->hide();
    auto* row = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    row->addStretch(1);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    layout->addLayout(row);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm50::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm50::BitBtn2Click);

    // FormCreate: without the intro at start-up, the first choice reads
    // message 100 and the intro stays off after OK.
    if (state_.GeneralSettings.line(12) != QStringLiteral("O")) {
        RadioButton1->setText(state_.GetLangText(100));
        CheckBox1->setChecked(true);
    }
}

void TForm50::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TForm50::FormActivate() {
    WelcomeChoice = 1;
    RadioButton1->setChecked(true);
    if (state_.GeneralSettings.line(11) == core::SettingsLines::kUnset) {
        RadioButton2->setEnabled(false);
        WelcomeChoice = 5;
        RadioButton5->setChecked(true);
    }
    if (state_.IntroShown) {
        RadioButton5->setText(state_.GetLangText(472));
    }
}

void TForm50::BitBtn1Click() {
    state_.GeneralSettings.setLine(12, CheckBox1->isChecked() ? QStringLiteral("$")
                                                              : QStringLiteral("O"));
    switch (WelcomeChoice) {
    case 1:
        openProject();
        break;
    case 2:
        openLastProject();
        break;
    case 3:
        WelcomeChoiceMade = true;
        accept();
        break;
    case 4:
        WelcomeChoiceMade = true;
        state_.QuitRequested = true;
        accept();
        break;
    case 5:
        tutorial();
        break;
    default:
        break;
    }
}

void TForm50::openProject() {
    platform::Prompter::FileDialog options = window_.openDialogOptions();
    options.initialFolder = platform::VPath(state_.AppDir);
    const auto chosen = window_.services().prompter->chooseOpenFile(options);
    if (!chosen) {
        return;
    }
    window_.page().clearPageCombo();
    if (auto* store = window_.projectStore()) {
        store->OpenProject(chosen->text());
    }
    window_.setPasteEnabled(false);
    WelcomeChoiceMade = true;
    accept();
}

void TForm50::openLastProject() {
    const QString last = state_.GeneralSettings.line(11);
    if (last == core::SettingsLines::kUnset ||
        !window_.services().fs->isFile(platform::VPath(last))) {
        widgets::ShowMessageOk(*window_.services().prompter,
                               last + u' ' + state_.GetLangText(76));
        state_.GeneralSettings.setLine(11, core::SettingsLines::kUnset);
        RadioButton2->setEnabled(false);
        return;
    }
    state_.CurrentPage = 0;
    if (auto* store = window_.projectStore()) {
        store->OpenProject(last);
    }
    WelcomeChoiceMade = true;
    accept();
}

void TForm50::tutorial() {
    if (state_.IntroShown) {
        window_.openHelp(QStringLiteral("demarrage.htm"), QStringLiteral("quickstart.htm"));
    } else {
        window_.commands().Tutorial1Click();
    }
}

void TForm50::BitBtn2Click() {
    window_.openHelp(QStringLiteral("ouverture.htm"), QStringLiteral("openningmdb.htm"));
}

void TForm50::closeEvent(QCloseEvent* event) {
    // FormCloseQuery: closing without a choice ends the tool.
    if (!WelcomeChoiceMade) {
        state_.QuitRequested = true;
    }
    QDialog::closeEvent(event);
}

void TForm50::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        BitBtn2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// About ------------------------------------------------------------------

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("Orvalis"));
    auto* layout = new QVBoxLayout(this);
    ProductName = new QLabel(QStringLiteral("Orvalis"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    layout->addWidget(ProductName);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    layout->addWidget(OKButton);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Openers ----------------------------------------------------------------

void ShowIntro(TSommaire& window) {
    Tformintro intro(window.state(), window.services(), &window);
    window.services().prompter->runModal(intro);
}

void ShowWelcome(TSommaire& window) {
    TForm50 welcome(window);
    window.services().prompter->runModal(welcome);
    if (!welcome.WelcomeChoiceMade) {
        // The close box, as the prompter reports it (also when a scripted
        // or transcript prompter refused the dialog without closing it).
        window.state().QuitRequested = true;
    }
    if (welcome.createAfterClose()) {
        window.Nouveau1Click();
    }
}

TSommaire::StartupDialogs StandardStartupDialogs() { return {ShowIntro, ShowWelcome}; }

void ShowAboutBox(WorkspaceContext& ctx) {
    TAboutBox box(ctx.dialogParent());
    ctx.prompter.runModal(box);
}

}  // namespace workspace
