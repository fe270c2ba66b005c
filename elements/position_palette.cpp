#include "elements/position_palette.h"

#include "core/kinds.h"
#include "elements/dialog_parts.h"
#include "elements/dialog_rules.h"
#include "media/comma_list.h"
#include "media/text_drawing.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "workspace/context.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace elements {

namespace kind = core::kind;

namespace {

const char* const kSpeedItems[] = {"100", "90", "80", "70", "60", "50", "40", "30", "20", "10",
                                   "9",   "8",  "7",  "6",  "5",  "4",  "3",  "2",  "1"};

bool isAnimation(int k) { return k >= kind::FirstAnimation && k <= kind::LastAnimation; }
bool isText(int k) { return k >= kind::FirstText && k <= kind::LastText; }

}  // namespace

TForm101::TForm101(workspace::WorkspaceContext& ctx, Actions actions, QWidget* editor)
    : QDialog(editor, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      ctx_(ctx),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("TForm101"));
    setWindowTitle(QStringLiteral("Positioning"));
    setFixedSize(130, 472);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    auto label = [&](const char* name, const QString& caption) {
        auto* l = named(new QLabel(caption, this), name);
        layout->addWidget(l);
        return l;
    };
    auto edit = [&](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        layout->addWidget(e);
        return e;
    };
    auto combo = [&](const char* name) {
        auto* c = named(new QComboBox(this), name);
        layout->addWidget(c);
        return c;
    };
    auto push = [&](const char* name, const QString& caption) {
        auto* b = named(new QPushButton(caption, this), name);
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    auto spin = [&](const char* name, int low, int high) {
        auto* s = named(new QSpinBox(this), name);
        s->setRange(low, high);
        layout->addWidget(s);
        return s;
    };
    auto swatch = [&](const char* name) {
        auto* f = named(new QFrame(this), name);
        f->setFixedHeight(12);
        f->setAutoFillBackground(true);
        f->installEventFilter(this);
        layout->addWidget(f);
        return f;
    };
    ComboBox2 = combo("ComboBox2");
    ComboBox6 = combo("ComboBox6");
    BitBtn1 = push("BitBtn1", QStringLiteral("Go to"));
    label("Label1", QStringLiteral("Left:"));
    Edit1 = edit("Edit1");
    label("Label2", QStringLiteral("Top:"));
    Edit2 = edit("Edit2");
    label("Label3", QStringLiteral("Width:"));
    Edit3 = edit("Edit3");
    label("Label4", QStringLiteral("Height:"));
    Edit4 = edit("Edit4");
    BApplic = push("BApplic", QStringLiteral("Move"));
    Label7 = label("Label7", QStringLiteral("Arrival:"));
    Label9 = label("Label9", QStringLiteral("Left 2"));
    Edit5 = edit("Edit5");
    Label11 = label("Label11", QStringLiteral("Top 2"));
    Edit7 = edit("Edit7");
    BitBtn3 = push("BitBtn3", QString());
    BBougPoint2 = push("BBougPoint2", QStringLiteral("Move"));
    Label13 = label("Label13", QStringLiteral("Segments:"));
    SpinEdit4 = spin("SpinEdit4", 1, 100);
    SpinEdit4->setValue(10);
    Labfont = label("Labfont", QStringLiteral("Font"));
    Labstyle = label("Labstyle", QStringLiteral("Style"));
    Labtaill = label("Labtaill", QStringLiteral("Size"));
    for (QLabel* l : {Labfont, Labstyle, Labtaill}) {
        l->installEventFilter(this);
    }
    PaintBox1 = swatch("PaintBox1");
    PaintBox2 = swatch("PaintBox2");
    Label14 = label("Label14", QStringLiteral("X:"));
    SpinEdit1 = spin("SpinEdit1", -200, 200);
    Label5 = label("Label5", QStringLiteral("Y:"));
    SpinEdit2 = spin("SpinEdit2", -200, 200);
    Label12 = label("Label12", QStringLiteral("Line spacing:"));
    Editinter = edit("Editinter");
    ComboBox1 = combo("ComboBox1");
    ComboBox7 = combo("ComboBox7");
    SpinEdit3 = spin("SpinEdit3", 0, 100);
    ComboBox8 = combo("ComboBox8");
    Label8 = label("Label8", QStringLiteral("Speed:"));
    ComboBox4 = combo("ComboBox4");
    ComboBox5 = combo("ComboBox5");
    ComboBox3 = combo("ComboBox3");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Stretch"), this), "CheckBox1");
    layout->addWidget(CheckBox1);
    Label10 = label("Label10", QStringLiteral("Lines:"));
    Edit8 = edit("Edit8");
    Beffet = push("Beffet", QString());
    BitBtn2 = push("BitBtn2", QStringLiteral("Close"));
    layout->addStretch();

    connect(BApplic, &QPushButton::clicked, this, [this] { button(actions_.move); });
    connect(Beffet, &QPushButton::clicked, this, [this] { button(actions_.effect); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { button(actions_.seeArrival); });
    connect(BBougPoint2, &QPushButton::clicked, this, [this] { button(actions_.moveArrival); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (actions_.goTo) {
            actions_.goTo(ComboBox2->currentIndex() + 1, ComboBox6->currentIndex() + 1);
        }
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (actions_.close) {
            actions_.close();
        }
    });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(ComboBox7, &QComboBox::activated, this, [this](int index) {
        Label14->setVisible(index == 1);
        SpinEdit3->setVisible(index == 1);
    });
    connect(Editinter, &QLineEdit::textEdited, this, [this] { measureText(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { measureText(); });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { measureText(); });
}

QString TForm101::msg(int n) const { return ctx_.msg(n); }

void TForm101::fillMessages(QComboBox* combo, int first, int last) {
    combo->clear();
    for (int n = first; n <= last; ++n) {
        combo->addItem(msg(n));
    }
}

void TForm101::selectText(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TForm101::setUp(const core::TElementRecord& r, int row, int column, bool arrivalMode) {
    record_ = r;
    row_ = row;
    QWidget* const optional[] = {Label7,   Label9,   Label11,  Edit5,     Edit7,     BitBtn3,
                                 BBougPoint2, Label13, SpinEdit4, Labfont, Labstyle, Labtaill,
                                 PaintBox1, PaintBox2, Label14, SpinEdit1, Label5,   SpinEdit2,
                                 Label12,  Editinter, ComboBox1, ComboBox7, SpinEdit3, ComboBox8,
                                 Label8,   ComboBox4, ComboBox5, ComboBox3, CheckBox1, Label10,
                                 Edit8,    Beffet};
    for (QWidget* w : optional) {
        w->hide();
    }
    Edit1->setText(QString::number(r.Left));
    Edit2->setText(QString::number(r.Top));
    Edit3->setText(QString::number(r.Width));
    Edit4->setText(QString::number(r.Height));
    bool edits[4] = {true, true, true, true};
    BApplic->show();
    auto showAll = [](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) {
            w->show();
        }
    };
    const bool picture = row >= kind::FirstPicture && row <= kind::LastPicture;
    if (row == kind::Video) {
        Beffet->setText(msg(114));
        Beffet->show();
    } else if (picture) {
        if (row == kind::Background) {
            edits[0] = edits[1] = edits[2] = edits[3] = false;
            BApplic->hide();
        }
        showAll({Beffet, Label8, ComboBox4, ComboBox5, ComboBox3});
        Beffet->setText(msg(115));
    } else if (row == kind::Character) {
        edits[2] = edits[3] = false;
        showAll({Beffet, Label8, ComboBox4, ComboBox5, ComboBox7, ComboBox8});
        if (r.Extra == msg(195)) {
            showAll({Label14, SpinEdit3});
        }
        Beffet->setText(msg(114));
    } else if (row == kind::Panorama) {
        showAll({Beffet, Label8, ComboBox4, ComboBox3});
        Beffet->setText(msg(115));
    } else if (isAnimation(row)) {
        edits[2] = edits[3] = false;
        showAll({Beffet, Label8, ComboBox4, ComboBox5, ComboBox8, Label7, Label9, Label11, Edit5,
                 Edit7, Label13, SpinEdit4, BitBtn3});
        Edit5->setText(r.Text);
        Edit7->setText(r.Extra);
        SpinEdit4->setValue(std::max(1, r.Colour2));
        Beffet->setText(msg(114));
        BitBtn3->setText(msg(arrivalMode ? 117 : 116));
        BApplic->setVisible(!arrivalMode);
        BBougPoint2->setVisible(arrivalMode);
    } else if (isText(row)) {
        edits[2] = edits[3] = false;
        showAll({Beffet, Label8, ComboBox4, ComboBox3, ComboBox1, Labfont, Labstyle, Labtaill,
                 PaintBox1, PaintBox2, Label14, SpinEdit1, Label5, SpinEdit2, Label12, Editinter});
        Beffet->setText(msg(115));
        const QStringList font = media::DecodeCommaList(r.Text);
        Labfont->setText(font.value(0));
        Labstyle->setText(font.value(1));
        Labtaill->setText(font.value(2));
        font_ = platform::MakeFont(font.value(0), platform::safeToInt(font.value(2)));
        if (auto style = media::FontStyleOfText(font.value(1),
                                                [this](int n) { return msg(n); })) {
            platform::SetStyle(font_, *style);
        }
        ctx_.state.SharedFont = font_;
        const QStringList layout = media::DecodeCommaList(r.Effect);
        Editinter->setText(layout.value(1));
        SpinEdit1->setValue(platform::safeToInt(layout.value(2)));
        SpinEdit2->setValue(platform::safeToInt(layout.value(3)));
        textColour_ = media::FromStored(r.Colour1);
        shadowColour_ = media::FromStored(r.Colour2);
        paintSwatches();
    } else if (row == kind::KeywordList) {
        edits[3] = false;
    }
    Edit1->setEnabled(edits[0]);
    Edit2->setEnabled(edits[1]);
    Edit3->setEnabled(edits[2]);
    Edit4->setEnabled(edits[3]);

    // FillPaletteLists.
    ComboBox6->clear();
    for (int c = 1; c <= 21; ++c) {
        ComboBox6->addItem(QString::number(c));
    }
    fillMessages(ComboBox2, 300, 360);
    ComboBox2->setCurrentIndex(row - 1);
    ComboBox6->setCurrentIndex(column - 1);
    if (!ComboBox1->isHidden()) {
        fillMessages(ComboBox1, 145, 147);
        selectText(ComboBox1, media::DecodeCommaList(r.Effect).value(0));
    }
    if (!ComboBox3->isHidden()) {
        ctx_.FillTransitionNames(*ComboBox3);
        selectText(ComboBox3, r.Transition);
        ComboBox3Change();
    }
    if (!ComboBox4->isHidden()) {
        ComboBox4->clear();
        for (const char* s : kSpeedItems) {
            ComboBox4->addItem(QString::fromLatin1(s));
        }
        selectText(ComboBox4, QString::number(r.Speed));
    }
    if (!ComboBox5->isHidden()) {
        fillMessages(ComboBox5, 200, 216);
        selectText(ComboBox5, r.Effect);
    }
    if (!ComboBox7->isHidden()) {
        fillMessages(ComboBox7, 194, 195);
        selectText(ComboBox7, r.Extra);
        SpinEdit3->setValue(std::clamp(r.Colour2, 0, 100));
    }
    if (!ComboBox8->isHidden()) {
        fillMessages(ComboBox8, 187, 190);
        ComboBox8->setCurrentIndex(r.Extra2 >= 0 && r.Extra2 < 4 ? r.Extra2 : -1);
    }
}

void TForm101::ComboBox3Change() {
    const auto param = TransitionParamFor(ComboBox3->currentText(), [this](int n) { return msg(n); });
    const int extra2 = record_.Extra2;
    Label10->setVisible(param == TransitionParam::Lines);
    Edit8->setVisible(param == TransitionParam::Lines);
    CheckBox1->setVisible(param == TransitionParam::Stretch);
    if (param == TransitionParam::Lines) {
        Edit8->setText(extra2 == 0 ? QStringLiteral("2") : QString::number(extra2));
    } else if (param == TransitionParam::Stretch) {
        CheckBox1->setChecked(extra2 != 0);
    }
}

std::optional<PaletteSettings> TForm101::capture() {
    PaletteSettings s;
    s.Left = Edit1->text();
    s.Top = Edit2->text();
    s.Width = Edit3->text();
    s.Height = Edit4->text();
    s.Left2 = Edit5->text();
    s.Top2 = Edit7->text();
    auto listText = [](QComboBox* c) -> std::optional<QString> {
        if (c->isHidden() || c->currentIndex() < 0) {
            return std::nullopt;
        }
        return c->currentText();
    };
    s.Transition = listText(ComboBox3);
    if (auto speed = listText(ComboBox4)) {
        s.Speed = platform::safeToInt(*speed);
    }
    s.Filter = listText(ComboBox5);
    if (!ComboBox3->isHidden() && s.Transition) {
        if (!Edit8->isHidden()) {
            try {
                s.TransitionParam = platform::toInt(Edit8->text());
            } catch (const platform::ConversionError&) {
                ComboBox3Change();  // the field as the record has it
                return std::nullopt;
            }
        } else if (!CheckBox1->isHidden()) {
            s.TransitionParam = CheckBox1->isChecked() ? 1 : 0;
        } else {
            s.TransitionParam = 0;
        }
    }
    s.SoundOption = listText(ComboBox7);
    if (!ComboBox8->isHidden() && ComboBox8->currentIndex() >= 0) {
        s.FinalImage = ComboBox8->currentIndex();
    }
    if (!ComboBox7->isHidden()) {
        s.Times = SpinEdit3->value();
    }
    if (!SpinEdit4->isHidden()) {
        s.Segments = SpinEdit4->value();
    }
    if (isText(row_)) {
        s.TextColour = textColour_;
        s.ShadowColour = shadowColour_;
        s.FontBlock = media::EncodeCommaList({Labfont->text(), Labstyle->text(), Labtaill->text()});
        s.LayoutBlock = media::EncodeCommaList({ComboBox1->currentText(), Editinter->text(),
                                                QString::number(SpinEdit1->value()),
                                                QString::number(SpinEdit2->value())});
    }
    return s;
}

void TForm101::button(const std::function<void(const PaletteSettings&)>& action) {
    auto s = capture();
    if (!s || !action) {
        return;
    }
    action(*s);
}

void TForm101::paintSwatches() {
    auto paint = [](QFrame* f, media::WinColour c) {
        QPalette p = f->palette();
        p.setColor(QPalette::Window, media::ToQColor(c));
        f->setPalette(p);
    };
    paint(PaintBox1, textColour_);
    paint(PaintBox2, shadowColour_);
}

void TForm101::measureText() {
    if (!isText(row_)) {
        return;
    }
    const QStringList lines = media::DecodeCommaList(record_.FileName);
    const auto size = media::MeasureTextBlock(lines, font_, SpinEdit1->value(), SpinEdit2->value(),
                                              platform::safeToInt(Editinter->text()));
    Edit3->setText(QString::number(size.width));
    Edit4->setText(QString::number(size.height));
}

void TForm101::chooseColour(bool text) {
    media::WinColour& colour = text ? textColour_ : shadowColour_;
    const QPoint place = pos();
    hide();
    const auto chosen = ctx_.prompter.chooseColour(media::ToQColor(colour));
    move(place);
    if (!chosen) {
        show();
        paintSwatches();
        return;
    }
    colour = media::FromQColor(*chosen);
    paintSwatches();
    measureText();
    button(actions_.resized);
}

void TForm101::chooseFont() {
    const QPoint place = pos();
    hide();
    const auto chosen = ctx_.prompter.chooseFont(ctx_.state.SharedFont);
    move(place);
    if (!chosen) {
        show();
        return;
    }
    font_ = *chosen;
    ctx_.state.SharedFont = font_;
    Labfont->setText(font_.family());
    Labstyle->setText(media::FontStyleText(platform::StyleOf(font_),
                                           [this](int n) { return msg(n); }));
    Labtaill->setText(QString::number(platform::FontPoints(font_)));
    measureText();
    button(actions_.resized);
}

bool TForm101::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == PaintBox1 || watched == PaintBox2) {
            chooseColour(watched == PaintBox1);
            return true;
        }
        if (watched == Labfont || watched == Labstyle || watched == Labtaill) {
            chooseFont();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm101::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (actions_.escape) {
            actions_.escape();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm101::closeEvent(QCloseEvent* event) {
    // No close box: the palette ends with the editor or its own Close.
    event->ignore();
}

}  // namespace elements
