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
    retireTransitionControls();
    Param1Browse->setObjectName(QStringLiteral("BtAct"));
    Param2Browse->setObjectName(QStringLiteral("BtAct2"));
    HelpBtn->setObjectName(QStringLiteral("BitBtn4"));

    auto* posBox = positionGroup(true, "Button1", {Edit2, Edit3, Edit4, Edit5, Button1}).box;

    auto* actionBox = actionGroup(
        QStringLiteral("After clicking in the zone"), QStringLiteral("After the zone has appeared"),
        QStringLiteral("Reverse transition before next image (ex: up-down becomes down-up)."));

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
