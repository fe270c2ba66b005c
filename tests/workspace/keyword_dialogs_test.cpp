// The keyword dialogs driven as a user would, checked in the bytes of the
// keyword file, with every modal box answered by a scripted prompter.
#include "workspace/keyword_dialogs.h"
#include "fake_context.h"
#include "page_fixture.h"
#include "platform/application.h"
#include "platform/testing/scripted_prompter.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/keyword_table.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::testing::ScriptedPrompter;

namespace {

const char* const kMotsPmg = "c/prog/base/MOTS.PMG";

struct KeywordFixture : PageFixture {
    ScriptedPrompter prompter;
    platform::Services services;
    std::unique_ptr<FakeWorkspaceContext> context;

    KeywordFixture() {
        services.fs = &root.fs();
        services.prompter = &prompter;
        context = std::make_unique<FakeWorkspaceContext>(state, services, *model);
        state.MemoLang = [] {
            QStringList lines = fixtureLang().lines();
            while (lines.size() <= 460)
                lines << QString::number(lines.size()) + u',';
            auto set = [&](int n, const char* t) { lines[n] = QString::number(n) + u',' + t; };
            set(34, "Type a keyword.");
            set(35, "Type the page to go to.");
            set(98, "keyword");
            set(99, "keywords");
            set(459, "Modify Keyword");
            set(460, "No keywords");
            return core::LangTable(lines);
        }();
    }

    QByteArray file() { return root.readFile(kMotsPmg); }
    core::TKeywordRecord recordAt(int index) {
        const QByteArray bytes = file();
        const int at = index * core::TKeywordRecord::kSize;
        if (bytes.size() < at + core::TKeywordRecord::kSize)
            return {};
        return core::TKeywordRecord::decode(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at);
    }
    void writeKeywords(const std::vector<core::TKeywordRecord>& records) {
        core::writeRecordFile(root.fs(), base("MOTS.PMG"), records);
    }

    // Scripts the keyword list, to be shown by showList() once the windows
    // its clicks open are scripted after it; inside() clicks in it. What it
    // showed at the end is kept in items and label.
    QStringList items;
    QString label;
    void expectList(std::function<void(TForm23&)> inside) {
        prompter.expectDialog("Form23", [this, inside](QDialog& d) {
            auto& form = static_cast<TForm23&>(d);
            inside(form);
            items.clear();
            for (int i = 0; i < form.ListBox1->count(); ++i)
                items << form.ListBox1->item(i)->text();
            label = form.Label1->text();
            QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
            return form.result();
        });
    }
    void showList() { ShowKeywordListDialog(*context); }
    // The New Keyword dialog that a click of New or Modify opens.
    void expectKeyword(const QString& keyword, const QString& page, const QString& column,
                       QString* caption = nullptr) {
        prompter.expectDialog("Form24", [=](QDialog& d) {
            auto& form = static_cast<TForm24&>(d);
            if (caption)
                *caption = form.windowTitle();
            form.Edit1->setText(keyword);
            form.Edit2->setText(page);
            form.Edit3->setText(column);
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            return form.result();
        });
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

class KeywordDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void two_new_keywords_are_records_1_and_2_in_the_file() {
        KeywordFixture f;
        QList<int> widths;
        f.expectList([&](TForm23& d) {
            for (int i = 0; i < 3; ++i)
                widths << d.Header1->sectionSize(i);
            QVERIFY(!d.BitBtn2->isEnabled());
            QVERIFY(!d.BitBtn3->isEnabled());
            click(d.BitBtn1);
            click(d.BitBtn1);
            QVERIFY(d.BitBtn2->isEnabled());
            QVERIFY(d.BitBtn3->isEnabled());
            QCOMPARE(d.KeywordSelection, QStringLiteral("1"));
        });
        f.expectKeyword("Tigers", "12", "3");
        f.expectKeyword("Lions", "7", "");
        f.showList();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(widths, (QList<int>{220, 60, 60}));
        QCOMPARE(f.items, (QStringList{"1", "2"}));
        QCOMPARE(f.label, QStringLiteral("2 keywords"));
        QCOMPARE(f.state.Modified, 1);
        QVERIFY(!f.state.KeywordFile.isOpen());

        const QByteArray bytes = f.file();
        QCOMPARE(bytes.size(), 3 * 353);
        QCOMPARE(bytes.left(353), QByteArray(353, '\0'));
        const QByteArray first = bytes.mid(353, 353);
        QCOMPARE(first.mid(0, 7), QByteArray("\x06Tigers"));
        QCOMPARE(first.mid(151, 3), QByteArray("\x02"
                                               "12"));
        QCOMPARE(first.mid(252, 2), QByteArray("\x01"
                                               "3"));
        const QByteArray second = bytes.mid(706, 353);
        QCOMPARE(second.mid(0, 6), QByteArray("\x05Lions"));
        QCOMPARE(second.mid(151, 2), QByteArray("\x01"
                                                "7"));
        QCOMPARE(second.at(252), '\0');
    }

    void a_deleted_keyword_is_not_listed_and_never_reused() {
        KeywordFixture f;
        f.writeKeywords({{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}});
        QStringList afterDelete;
        f.expectList([&](TForm23& d) {
            d.ListBox1->setCurrentRow(1);
            QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, {},
                              d.ListBox1->visualItemRect(d.ListBox1->item(1)).center());
            QCOMPARE(d.KeywordSelection, QStringLiteral("2"));
            click(d.BitBtn3);  // no question asked
            for (int i = 0; i < d.ListBox1->count(); ++i)
                afterDelete << d.ListBox1->item(i)->text();
            QCOMPARE(d.Label1->text(), QStringLiteral("2 keywords"));
            click(d.BitBtn1);
        });
        f.expectKeyword("d", "4", "");
        f.showList();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(afterDelete, (QStringList{"1", "3"}));
        QCOMPARE(f.items, (QStringList{"1", "3", "4"}));
        QCOMPARE(f.state.Modified, 1);
        QCOMPARE(f.recordAt(2), (core::TKeywordRecord{"", "2", ""}));
        QCOMPARE(f.recordAt(4), (core::TKeywordRecord{"d", "4", ""}));
        QCOMPARE(f.file().size(), 5 * 353);
    }

    void refused_destinations_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no keyword") << ""
                                    << "2"
                                    << ""
                                    << "Type a keyword."
                                    << "Edit1";
        QTest::newRow("no page") << "k"
                                 << ""
                                 << ""
                                 << "Type the page to go to."
                                 << "Edit2";
        QTest::newRow("page abc") << "k"
                                  << "abc"
                                  << ""
                                  << "Type the page to go to."
                                  << "Edit2";
        QTest::newRow("page 0") << "k"
                                << "0"
                                << ""
                                << "Type the page to go to."
                                << "Edit2";
        QTest::newRow("column 21") << "k"
                                   << "2"
                                   << "21"
                                   << "Type the page to go to."
                                   << "Edit3";
        QTest::newRow("column x") << "k"
                                  << "2"
                                  << "x"
                                  << "Type the page to go to."
                                  << "Edit3";
        QTest::newRow("column 0") << "k"
                                  << "2"
                                  << "0"
                                  << "Type the page to go to."
                                  << "Edit3";
    }
    void refused_destinations() {
        QFETCH(QString, keyword);
        QFETCH(QString, page);
        QFETCH(QString, column);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        KeywordFixture f;
        f.writeKeywords({{"a", "1", ""}});
        const QByteArray before = f.file();
        bool stillOpen = false;
        QString focused;
        f.expectList([](TForm23& d) { click(d.BitBtn1); });
        f.prompter.expectDialog("Form24", [&](QDialog& d) {
            auto& form = static_cast<TForm24&>(d);
            form.Edit1->setText(keyword);
            form.Edit2->setText(page);
            form.Edit3->setText(column);
            click(form.BitBtn1);
            stillOpen = form.isVisible();
            if (auto* w = form.focusWidget())
                focused = w->objectName();
            click(form.BitBtn2);
            return form.result();
        });
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.showList();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(stillOpen);
        QCOMPARE(f.prompter.texts().at(2), message);
        QCOMPARE(focused, focus);
        QCOMPARE(f.file(), before);
        QCOMPARE(f.state.Modified, 0);
    }

    void modify_writes_in_place_and_loads_old_records_as_they_stand() {
        KeywordFixture f;
        // Written before destinations were checked: it still lists and loads.
        f.writeKeywords({{"a", "1", ""}, {"b", "x", "99"}});
        QString caption;
        QStringList loaded;
        f.expectList([](TForm23& d) {
            QTest::mouseClick(d.ListBox1->viewport(), Qt::LeftButton, {},
                              d.ListBox1->visualItemRect(d.ListBox1->item(1)).center());
            click(d.BitBtn2);
        });
        f.prompter.expectDialog("Form24", [&](QDialog& d) {
            auto& form = static_cast<TForm24&>(d);
            caption = form.windowTitle();
            loaded << form.Edit1->text() << form.Edit2->text() << form.Edit3->text();
            form.Edit1->setText("bee");
            form.Edit2->setText("5");
            form.Edit3->setText("20");
            click(form.BitBtn1);
            return form.result();
        });
        f.showList();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(caption, QStringLiteral("Modify Keyword"));
        QCOMPARE(loaded, (QStringList{"b", "x", "99"}));
        QCOMPARE(f.file().size(), 3 * 353);
        QCOMPARE(f.recordAt(2), (core::TKeywordRecord{"bee", "5", "20"}));
        QCOMPARE(f.items, (QStringList{"1", "2"}));
    }

    void a_stale_selection_writes_nothing() {
        KeywordFixture f;
        f.writeKeywords({{"a", "1", ""}});
        const QByteArray before = f.file();
        f.expectList([](TForm23& d) {
            d.KeywordSelection = QStringLiteral("7");
            click(d.BitBtn2);
        });
        f.prompter.expectDialog("Form24", [&](QDialog& d) {
            auto& form = static_cast<TForm24&>(d);
            form.Edit1->setText("k");
            form.Edit2->setText("2");
            click(form.BitBtn1);
            return form.result();
        });
        f.prompter.expectErrorBox();
        f.showList();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.file(), before);
    }

    void the_page_chooser_fills_go_to_page() {
        KeywordFixture f;
        f.context->chosenPage = 12;
        QString page;
        f.expectList([](TForm23& d) { click(d.BitBtn1); });
        f.prompter.expectDialog("Form24", [&](QDialog& d) {
            auto& form = static_cast<TForm24&>(d);
            click(form.BtAct);
            page = form.Edit2->text();
            click(form.BitBtn2);
            return form.result();
        });
        f.showList();
        QCOMPARE(page, QStringLiteral("12"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void the_combo_of_a_project_without_keywords() {
        KeywordFixture f;
        QComboBox combo;
        FillKeywordCombo(f.state, f.root.fs(), combo);
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.currentText(), QStringLiteral("No keywords"));
        QVERIFY(combo.isEnabled());
        QVERIFY(f.root.fileExists(kMotsPmg));
        QCOMPARE(f.file().size(), 0);
        QVERIFY(!f.state.KeywordFile.isOpen());

        f.writeKeywords({{"a", "1", ""}, {"", "2", ""}, {"c", "3", "2"}});
        FillKeywordCombo(f.state, f.root.fs(), combo);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(1), QStringLiteral("c"));
        QCOMPARE(combo.currentIndex(), 0);
    }

    void a_keyword_of_blanks_and_a_duplicate_are_accepted() {
        KeywordFixture f;
        f.writeKeywords({{"a", "1", ""}});
        f.expectList([](TForm23& d) {
            click(d.BitBtn1);
            click(d.BitBtn1);
        });
        f.expectKeyword("   ", "2", "");
        f.expectKeyword("a", "3", "1");
        f.showList();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.items, (QStringList{"1", "2", "3"}));
        QCOMPARE(f.recordAt(2), (core::TKeywordRecord{"   ", "2", ""}));
        QCOMPARE(f.recordAt(3), (core::TKeywordRecord{"a", "3", "1"}));
    }

    void a_120_character_page_keeps_its_first_100() {
        QCOMPARE(KeywordTable::check("k", QString(120, u'1'), "").message, 35);
        KeywordFixture f;
        KeywordTable table(f.state, f.root.fs());
        table.open();
        table.write(0, " ", QString(120, u'7'), QString(120, u'8'));
        table.close();
        const auto r = f.recordAt(1);
        QCOMPARE(r.Keyword, QStringLiteral(" "));
        QCOMPARE(r.Page, QString(100, u'7'));
        QCOMPARE(r.Column, QString(100, u'8'));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    KeywordDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keyword_dialogs_test.moc"
