#include "elements/form_zone.h"

#include "core/zone_label.h"
#include "elements/messages.h"
#include "media/colours.h"
#include "platform/numbers.h"
#include "workspace/context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace elements {

TFormZone::TFormZone(workspace::WorkspaceContext& ctx, QWidget* parent)
    : ElementDialog(ctx, 9, parent) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(QStringLiteral("Create a hot-zone"));
    for (QWidget* w : {static_cast<QWidget*>(TransitionCombo), static_cast<QWidget*>(SpeedCombo),
                       static_cast<QWidget*>(StretchCheck), static_cast<QWidget*>(LinesLabel),
                       static_cast<QWidget*>(LinesEdit), static_cast<QWidget*>(PauseEdit)}) {
        RetireControl(w);
    }
    Param1Browse->setObjectName(QStringLiteral("BtAct"));
    Param2Browse->setObjectName(QStringLiteral("BtAct2"));
    HelpBtn->setObjectName(QStringLiteral("BitBtn4"));

    auto* posBox = named(new QGroupBox(QStringLiteral("Position"), this), "GroupBox3");
    Edit2 = named(new QLineEdit(posBox), "Edit2");
    Edit3 = named(new QLineEdit(posBox), "Edit3");
    Edit4 = named(new QLineEdit(posBox), "Edit4");
    Edit5 = named(new QLineEdit(posBox), "Edit5");
    Button1 = named(new QPushButton(QStringLiteral("Visual positioning"), posBox), "Button1");
    auto* posGrid = new QGridLayout(posBox);
    posGrid->addWidget(new QLabel(QStringLiteral("Left:"), posBox), 0, 0);
    posGrid->addWidget(Edit2, 0, 1);
    posGrid->addWidget(new QLabel(QStringLiteral("Top:"), posBox), 0, 2);
    posGrid->addWidget(Edit3, 0, 3);
    posGrid->addWidget(new QLabel(QStringLiteral("Width:"), posBox), 1, 0);
    posGrid->addWidget(Edit4, 1, 1);
    posGrid->addWidget(new QLabel(QStringLiteral("Height:"), posBox), 1, 2);
    posGrid->addWidget(Edit5, 1, 3);
    posGrid->addWidget(Button1, 2, 0, 1, 4);

    auto* actionBox = named(new QGroupBox(QStringLiteral("Action"), this), "GroupBox4");
    OnClickRadio->setText(QStringLiteral("After clicking in the zone"));
    DirectRadio->setText(QStringLiteral("After the zone has appeared"));
    ReverseCheck->setText(
        QStringLiteral("Reverse transition before next image (ex: up-down becomes down-up)."));
    auto* actionGrid = new QGridLayout(actionBox);
    actionGrid->addWidget(OnClickRadio, 0, 0);
    actionGrid->addWidget(DirectRadio, 0, 1);
    actionGrid->addWidget(ActionCombo, 1, 0, 1, 2);
    auto* p1 = new QHBoxLayout;
    p1->addWidget(Param1Edit, 1);
    p1->addWidget(Param1Browse);
    actionGrid->addLayout(p1, 2, 0, 1, 2);
    auto* p2 = new QHBoxLayout;
    p2->addWidget(Param2Edit, 1);
    p2->addWidget(Param2Browse);
    actionGrid->addLayout(p2, 3, 0, 1, 2);
    actionGrid->addWidget(ReverseCheck, 4, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(posBox);
    layout->addWidget(actionBox);
    layout->addLayout(buttonRow({}));

    connect(Button1, &QPushButton::clicked, this, [this] { VisualPositioning(false); });
}

void TFormZone::fillLists() {
    FillActionCombo(*ActionCombo);
    // The zone has no speed; the shared list keeps the record's reading valid.
    FillSpeedCombo(*SpeedCombo);
}

void TFormZone::loadNew() {
    setSharedControlsNew();
    Edit2->setText(QStringLiteral("2"));
    Edit3->setText(QStringLiteral("2"));
    Edit4->setText(QStringLiteral("100"));
    Edit5->setText(QStringLiteral("30"));
}

void TFormZone::loadRecord(const core::TElementRecord& r) {
    loadSharedControls(r);
    SpeedCombo->setCurrentIndex(0);  // not this element's: any stored speed reads
    Edit2->setText(QString::number(r.Left));
    Edit3->setText(QString::number(r.Top));
    Edit4->setText(QString::number(r.Width));
    Edit5->setText(QString::number(r.Height));
}

QString TFormZone::cellTextOfMode() const {
    return core::ZoneLabel(state_.MemoLang, state_.CurrentRow);
}

void TFormZone::fillRecord(core::TElementRecord& r) {
    r.Transition.clear();
    r.Text.clear();
    r.Effect.clear();
    r.Extra.clear();
    r.Speed = 0;
    r.Extra2 = 0;
    r.Pause = 0.0;
    r.Left = platform::toInt(Edit2->text());
    r.Top = platform::toInt(Edit3->text());
    r.Width = platform::toInt(Edit4->text());
    r.Height = platform::toInt(Edit5->text());
    r.ToBackground = flag(false);
    r.AutoDisappear = flag(false);
    r.Colour1 = media::ToStored(media::ColourToRgb(media::FromStored(state_.DialogColour1)));
    r.Colour2 = media::ToStored(media::ColourToRgb(media::FromStored(state_.DialogColour2)));
}

}  // namespace elements
