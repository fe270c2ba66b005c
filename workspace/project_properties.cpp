#include "workspace/project_properties.h"

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "widgets/message_boxes.h"
#include "workspace/page_backgrounds.h"
#include "workspace/project_store.h"
#include "workspace/system_copies.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace workspace {

namespace {

const QString kYes = QStringLiteral("oui");
const QString kUnset = core::SettingsLines::kUnset;

bool inRange(const QString& text, int low, int high) {
    const auto n = platform::toIntIfValid(text);
    return n && *n >= low && *n <= high;
}

QLineEdit* maskEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setInputMask(QStringLiteral("99:99;_"));
    return edit;
}

}  // namespace

QString MaskText(const QLineEdit& edit) {
    QString text = edit.displayText();
    text.replace(u'_', u' ');
    return text.isEmpty() ? kBlankTime : text;
}

TFParaProjet::TFParaProjet(WorkspaceContext& context, SystemCopies& copies, QWidget* parent)
    : QDialog(parent), ctx_(context), copies_(copies) {
    setObjectName(QStringLiteral("FParaProjet"));
    setWindowTitle(QStringLiteral("Project Properties"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    CheckBox1 = new QCheckBox(QStringLiteral("No cursor"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox4 = new QCheckBox(QStringLiteral("Screen saver"), this);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    MaskEdit1 = maskEdit(this, "MaskEdit1");
    MaskEdit2 = maskEdit(this, "MaskEdit2");
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn5 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width of your presentation (in pixels):"), Edit1);
    form->addRow(QStringLiteral("Height of your presentation (in pixels):"), Edit2);
    form->addRow(QStringLiteral("First page of your project:"), Edit3);
    form->addRow(CheckBox1);
    form->addRow(CheckBox4);
    form->addRow(QStringLiteral("Automatic opening at:"), MaskEdit1);
    form->addRow(QStringLiteral("Automatic closing at:"), MaskEdit2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFParaProjet::BitBtn1Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFParaProjet::BitBtn5Click);
}

void TFParaProjet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TFParaProjet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        BitBtn5Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFParaProjet::FormActivate() {
    const auto& settings = ctx_.state.ProjectSettings;
    Edit1->setText(settings.line(1));
    Edit2->setText(settings.line(2));
    Edit3->setText(settings.line(3).isEmpty() ? QStringLiteral("1") : settings.line(3));
    CheckBox1->setChecked(settings.isSet(10));
    CheckBox4->setChecked(settings.isSet(13));
    MaskEdit1->setText(settings.isSet(14) ? settings.line(14) : QString());
    MaskEdit2->setText(settings.isSet(15) ? settings.line(15) : QString());
}

void TFParaProjet::message(int n) {
    widgets::ShowMessageOk(ctx_.prompter, ctx_.msg(n));
}

bool TFParaProjet::sizesValid() const {
    return inRange(Edit1->text(), 1, kMaxSizePx) && inRange(Edit2->text(), 1, kMaxSizePx) &&
           inRange(Edit3->text(), 1, std::numeric_limits<int>::max());
}

void TFParaProjet::BitBtn1Click() {
    setResult(0);
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        message(63);
        return;
    }
    // The player reads these as numbers: nothing is written before they
    // are.
    if (!sizesValid()) {
        message(64);
        return;
    }
    auto& s = ctx_.state;
    auto& settings = s.ProjectSettings;
    const QString old13 = settings.line(13);
    const QString old14 = settings.line(14);
    const QString old15 = settings.line(15);
    const QString opening = MaskText(*MaskEdit1);
    const QString closing = MaskText(*MaskEdit2);
    try {
        settings.setLine(1, Edit1->text());
        settings.setLine(2, Edit2->text());
        settings.setLine(3, Edit3->text());
        settings.setLine(10, CheckBox1->isChecked() ? kYes : kUnset);
        settings.setLine(13, CheckBox4->isChecked() ? kYes : kUnset);
        settings.setLine(14, opening == kBlankTime ? kUnset : opening);
        settings.setLine(15, closing == kBlankTime ? kUnset : closing);
        s.Modified = 1;
        const int width = platform::toInt(settings.line(1));
        const int height = platform::toInt(settings.line(2));
        if (width != s.ProjectWidth || height != s.ProjectHeight) {
            s.SizeChanged = true;
        }
        s.ProjectWidth = width;
        s.ProjectHeight = height;
        settings.save(ctx_.fs, s.basePath(QStringLiteral("$inip.ini")));
        const ProjectPaths project = ProjectPaths::of(s.ProjectFileName);
        if (!s.isUntitled() && ctx_.fs.isFile(project.ini())) {
            settings.save(ctx_.fs, project.ini());
        }
        applySystemCopies(old13, old14, old15);
        if (s.SizeChanged && s.CurrentPage != 0) {
            if (ctx_.fs.isFile(s.pagesPath())) {
                ResizePageBackgrounds(s, ctx_.fs, ctx_.page, s.ProjectWidth, s.ProjectHeight);
                message(65);
            }
            s.SizeChanged = false;
        }
    } catch (const platform::Error&) {
        message(64);
        return;
    }
    done(widgets::ResultYes);
}

void TFParaProjet::applySystemCopies(const QString& old13, const QString& old14,
                                     const QString& old15) {
    auto& s = ctx_.state;
    const QString name = ProjectPaths::of(s.ProjectFileName).name;
    // A project file whose name gives no copy name counts as untitled.
    const bool named = !s.isUntitled() && !name.isEmpty();
    const bool screenSaver = CheckBox4->isChecked();
    const bool timesBlank = !s.ProjectSettings.isSet(14) && !s.ProjectSettings.isSet(15);

    if (screenSaver) {
        if (named) {
            copies_.makeScreenSaverCopies(name);
            if (old13 == kUnset) {
                message(466);
            }
        } else {
            message(467);
        }
    } else if (old13 != kUnset && named) {
        copies_.removeScreenSaverCopy(name);
        if (timesBlank) {
            copies_.removeResources(name);
            if (copies_.settingsCopyExists(name)) {
                copies_.removeSettingsCopy(name);
            }
        }
        message(470);
    }

    if (!timesBlank) {
        if (named) {
            copies_.makeStartupCopies(name);
            copies_.writeStartupValue(name);
            if (old14 == kUnset || old15 == kUnset) {
                message(468);
            }
        } else {
            message(469);
        }
    } else if ((old14 != kUnset || old15 != kUnset) && named) {
        copies_.removeStartupCopy(name);
        if (!screenSaver) {
            copies_.removeResources(name);
            copies_.removeSettingsCopy(name);
        }
        copies_.removeStartupValue(name);
        message(471);
    }
}

void TFParaProjet::BitBtn5Click() {
    ctx_.openHelp(QStringLiteral("parametre_projet.htm"), QStringLiteral("project_properties.htm"));
}

void ShowProjectProperties(WorkspaceContext& context, SystemCopies& copies) {
    TFParaProjet form(context, copies, context.dialogParent());
    context.prompter.runModal(form);
}

}  // namespace workspace
