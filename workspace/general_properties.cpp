#include "workspace/general_properties.h"

#include "platform/fs.h"
#include "platform/prompter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace {

namespace {

// "*.EXE" first, as the stored programs were chosen; the second filter
// shows the programs of this system, which carry no extension.
const QString kProgramFilter = QStringLiteral("*.EXE|*.EXE|All files|*");

}  // namespace

TForm26::TForm26(WorkspaceContext& context, QWidget* parent) : QDialog(parent), ctx_(context) {
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("General Properties"));
    GroupBox1 = new QGroupBox(QStringLiteral("Select Applications for :"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    struct Spec {
        ExternalProgram program;
        const char* button;
        const char* edit;
        const char* label;
        QPushButton** buttonField;
        QLineEdit** editField;
    };
    const Spec specs[] = {
        {ExternalProgram::Draw, "BtChoixRet", "EditRet", "Drawing:", &BtChoixRet, &EditRet},
        {ExternalProgram::Scan, "BtChoixSca", "EditScan", "Scanning:", &BtChoixSca, &EditScan},
        {ExternalProgram::RecordSound, "BtChoixSon", "EditSons", "Sound Input:", &BtChoixSon,
         &EditSons},
        {ExternalProgram::ViewVideo, "BtChoixVid", "EditVideo", "Video Playing:", &BtChoixVid,
         &EditVideo},
        {ExternalProgram::EditVideo, "BtChoixMon", "EditMont", "Video Editing:", &BtChoixMon,
         &EditMont},
        {ExternalProgram::EditText, "BtEditeur", "EditText", "Text Editing:", &BtEditeur,
         &EditText},
    };
    int row = 0;
    for (const Spec& spec : specs) {
        auto* edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QLatin1String(spec.edit));
        edit->setEnabled(false);
        edit->setMinimumWidth(280);
        auto* button = new QPushButton(QStringLiteral("..."), GroupBox1);
        button->setObjectName(QLatin1String(spec.button));
        grid->addWidget(new QLabel(QLatin1String(spec.label), GroupBox1), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        *spec.buttonField = button;
        *spec.editField = edit;
        rows_.push_back({spec.program, button, edit});
        const ExternalProgram program = spec.program;
        connect(button, &QPushButton::clicked, this, [this, program] { BtChoixExtClick(program); });
        ++row;
    }
    BSortir = new QPushButton(QStringLiteral("&Close"), this);
    BSortir->setObjectName(QStringLiteral("BSortir"));
    BSortir->setDefault(true);
    BitBtn5 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BSortir);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    connect(BSortir, &QPushButton::clicked, this, &TForm26::BSortirClick);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm26::BitBtn5Click);
    FormActivate();
}

void TForm26::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TForm26::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        BitBtn5Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm26::FormActivate() {
    const auto& settings = ctx_.state.GeneralSettings;
    for (const Row& r : rows_) {
        const int line = ExternalProgramLine(r.program);
        r.edit->setText(settings.isSet(line) ? settings.line(line) : QString());
    }
}

const TForm26::Row* TForm26::rowOf(ExternalProgram program) const {
    for (const Row& r : rows_) {
        if (r.program == program) {
            return &r;
        }
    }
    return nullptr;
}

void TForm26::BtChoixExtClick(ExternalProgram program) {
    const Row* r = rowOf(program);
    if (!r) {
        return;
    }
    platform::Prompter::FileDialog options;
    options.filter = kProgramFilter;
    const auto chosen = ctx_.prompter.chooseOpenFile(options);
    if (!chosen) {
        return;
    }
    // A program of this system carries no extension but its execute bit;
    // a stored ".EXE" is taken as it stands.
    const QString path = ctx_.fs.absolute(*chosen).text();
    if (!path.endsWith(QStringLiteral(".EXE"), Qt::CaseInsensitive) &&
        !ctx_.fs.isExecutableFile(*chosen)) {
        return;
    }
    r->edit->setText(path);
    ctx_.state.GeneralSettings.setLine(ExternalProgramLine(program), r->edit->text());
}

void TForm26::BSortirClick() {
    done(0);
}

void TForm26::BitBtn5Click() {
    ctx_.openHelp(QStringLiteral("parametrage.htm"), QStringLiteral("general_properties.htm"));
}

void ShowGeneralProperties(WorkspaceContext& context, std::optional<ExternalProgram> program) {
    TForm26 form(context, context.dialogParent());
    if (program) {
        form.BtChoixExtClick(*program);
    }
    context.prompter.runModal(form);
}

}  // namespace workspace
