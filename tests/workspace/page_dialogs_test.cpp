// The page dialogs driven as a user would, with every modal box answered by
// a scripted prompter.
#include "fake_context.h"
#include "page_fixture.h"
#include "platform/application.h"
#include "platform/testing/scripted_prompter.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/page_dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::testing::ScriptedPrompter;

namespace {

struct DialogFixture : PageFixture {
    ScriptedPrompter prompter;
    platform::Services services;
    std::unique_ptr<FakeWorkspaceContext> context;

    DialogFixture() {
        services.fs = &root.fs();
        services.prompter = &prompter;
        context = std::make_unique<FakeWorkspaceContext>(state, services, *model);
        state.MemoLang = [] {
            QStringList lines = fixtureLang().lines();
            auto set = [&](int n, const char* t) { lines[n] = QString::number(n) + u',' + t; };
            set(36, "Give the page a title.");
            set(37, "Give the page a number.");
            set(38, "The number must be above 0.");
            set(39, "This number is taken.");
            set(62, "The page is not in the table.");
            set(108, "Page number and title");
            while (lines.size() <= kMsgPageFilesExist) {
                lines << QString::number(lines.size()) + u',';
            }
            set(kMsgRenumberTargetExists, "Files of that page number exist.");
            set(kMsgPageFilesExist, "The work folder holds files of that number.");
            return core::LangTable(lines);
        }();
    }

    std::vector<int> numbers() {
        std::vector<int> out;
        for (const auto& p : state.PagesFile.readAll()) out.push_back(p.PageNumber);
        return out;
    }

    // Runs the New Page dialog; fill() types into it and clicks.
    int runNewPage(std::function<void(TForm2&)> fill) {
        prompter.expectDialog("Form2", [fill](QDialog& d) {
            auto& form = static_cast<TForm2&>(d);
            fill(form);
            return form.result();
        });
        TForm2 dialog(*context);
        return prompter.runModal(dialog);
    }
};

void type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

}  // namespace

class PageDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void opening_proposes_the_first_free_number_and_drops_deleted_pages() {
        DialogFixture f;
        f.writePages({{1, "a"}, {2, "b"}, {3, " "}, {4, "d"}});
        QString proposed;
        f.runNewPage([&](TForm2& d) { proposed = d.Edit1->text(); });
        QCOMPARE(proposed, QStringLiteral("3"));
        QCOMPARE(f.root.readFile("c/prog/base/PAGES.TAE").size(), 208 * 4);
    }

    void the_proposal_is_free_in_the_table_and_in_the_work_folder_data() {
        QTest::addColumn<std::vector<core::TPageRecord>>("pages");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("proposed");
        using Pages = std::vector<core::TPageRecord>;
        // Unpacked elements of a page the table does not list.
        QTest::newRow("a stray element file") << Pages{} << QStringList{"1.ACT"} << "2";
        QTest::newRow("a stray journal in lower case")
            << Pages{{1, "a"}} << QStringList{"2.jou", "3.act"} << "4";
        QTest::newRow("the files of a live page")
            << Pages{{1, "a"}} << QStringList{"1.ACT", "1.Jou"} << "2";
        QTest::newRow("an unsorted table") << Pages{{3, "c"}, {1, "a"}} << QStringList{} << "2";
        QTest::newRow("files of other names") << Pages{} << QStringList{"10.ACT", "1.bak"} << "1";
    }
    void the_proposal_is_free_in_the_table_and_in_the_work_folder() {
        QFETCH(std::vector<core::TPageRecord>, pages);
        QFETCH(QStringList, files);
        QFETCH(QString, proposed);
        DialogFixture f;
        f.writePages(pages);
        for (const QString& name : files) f.root.writeFile("c/prog/base/" + name, "unpacked");
        QString shown;
        f.runNewPage([&](TForm2& d) { shown = d.Edit1->text(); });
        QCOMPARE(shown, proposed);
        for (const QString& name : files) {
            QCOMPARE(f.root.readFile("c/prog/base/" + name), QByteArray("unpacked"));
        }
    }

    void a_new_page_is_sorted_into_place_and_becomes_current() {
        DialogFixture f;
        f.writePages({{1, "a"}, {5, "e"}, {20, "t"}});
        const int result = f.runNewPage([](TForm2& d) {
            type(d.Edit1, "10");
            type(d.Edit2, "Ten");
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(result, 6);
        QCOMPARE(f.numbers(), (std::vector<int>{1, 5, 10, 20}));
        QCOMPARE(f.state.CurrentPage, 10);
        QVERIFY(f.root.fileExists("c/prog/base/10.ACT"));
        QVERIFY(f.state.ActFile.isOpen());
        QVERIFY(f.prompter.failures().isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty title") << "3" << "" << "Give the page a title.";
        QTest::newRow("one blank is the deleted marker") << "3" << " " << "Give the page a title.";
        QTest::newRow("empty number") << "" << "x" << "Give the page a number.";
        QTest::newRow("zero") << "0" << "x" << "The number must be above 0.";
        QTest::newRow("negative") << "-2" << "x" << "The number must be above 0.";
        QTest::newRow("taken") << "1" << "x" << "This number is taken.";
        // The files of a page the table does not list, as an unpack leaves
        // them: a new page would write an empty element file over them.
        const QString filesExist = QStringLiteral("The work folder holds files of that number.");
        QTest::newRow("files of no page") << "4" << "x" << filesExist;
        QTest::newRow("a journal of no page") << "5" << "x" << filesExist;
    }
    void refusals() {
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(QString, message);
        DialogFixture f;
        f.writePages({{1, "a"}});
        f.root.writeFile("c/prog/base/4.act", "unpacked");
        f.root.writeFile("c/prog/base/5.JOU", "unpacked");
        bool stillOpen = false;
        f.prompter.expectDialog("Form2", [&](QDialog& d) {
            auto& form = static_cast<TForm2&>(d);
            type(form.Edit1, number);
            type(form.Edit2, title);
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            stillOpen = form.isVisible();
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
            return form.result();
        });
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        TForm2 dialog(*f.context);
        QCOMPARE(f.prompter.runModal(dialog), 2);
        QVERIFY(stillOpen);
        QCOMPARE(f.prompter.texts().last(), message);
        QCOMPARE(f.numbers(), (std::vector<int>{1}));
        QCOMPARE(f.root.readFile("c/prog/base/4.act"), QByteArray("unpacked"));
        QCOMPARE(f.root.readFile("c/prog/base/5.JOU"), QByteArray("unpacked"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join('\n')));
    }

    void a_title_of_200_characters_is_stored_whole() {
        DialogFixture f;
        f.writePages({});
        const QString title(200, u't');
        f.runNewPage([&](TForm2& d) {
            d.Edit2->setText(title);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(f.state.PagesFile.read(1).Title, title);
    }

    void renumbering_the_current_page_renames_its_files_and_resorts() {
        DialogFixture f;
        f.writePages({{1, "a"}, {2, "b"}, {5, "e"}, {9, "i"}});
        f.writeAct(2, {element(5, 1, "\\x.jpg")});
        f.root.writeFile("c/prog/base/2.Jou", QByteArray(952 * 2, '\0'));
        f.openPage(2);
        f.state.EditPageMode = 1;
        QString caption, title;
        const int result = f.runNewPage([&](TForm2& d) {
            caption = d.windowTitle();
            title = d.Edit2->text();
            type(d.Edit1, "7");
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(result, 6);
        QCOMPARE(caption, QStringLiteral("Page number and title"));
        QCOMPARE(title, QStringLiteral("b"));
        QCOMPARE(f.numbers(), (std::vector<int>{1, 5, 7, 9}));
        QVERIFY(!f.root.fs().exists(f.base("2.act")));
        QVERIFY(f.root.fs().exists(f.base("7.act")));
        QVERIFY(f.root.fs().exists(f.base("7.jou")));
        QCOMPARE(f.state.CurrentPage, 7);
        QCOMPARE(f.state.EditPageMode, 0);
    }

    void changing_only_the_title_renames_nothing() {
        DialogFixture f;
        f.writePages({{2, "b"}});
        f.writeAct(2, {element(5, 1, "\\x.jpg")});
        f.openPage(2);
        f.state.EditPageMode = 1;
        f.runNewPage([&](TForm2& d) {
            type(d.Edit2, "new title");
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(f.state.PagesFile.read(1).Title, QStringLiteral("new title"));
        QVERIFY(f.root.fileExists("c/prog/base/2.ACT"));
    }

    void renumbering_onto_leftover_files_is_refused() {
        DialogFixture f;
        f.writePages({{2, "b"}});
        f.writeAct(2, {element(5, 1, "\\x.jpg")});
        f.writeAct(7, {element(6, 1, "\\other.jpg")});  // files of no live page
        f.openPage(2);
        f.state.EditPageMode = 1;
        f.prompter.expectDialog("Form2", [&](QDialog& d) {
            auto& form = static_cast<TForm2&>(d);
            type(form.Edit1, "7");
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
            return form.result();
        });
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        TForm2 dialog(*f.context);
        QCOMPARE(f.prompter.runModal(dialog), 2);
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("Files of that page number exist."));
        QCOMPARE(f.numbers(), (std::vector<int>{2}));
        QCOMPARE(f.state.CurrentPage, 2);
        QCOMPARE(f.readFile("2.ACT").size(), size_t(1));
        QCOMPARE(f.readFile("7.ACT").front().FileName, QStringLiteral("\\other.jpg"));
    }

    void a_number_that_is_not_a_number_ends_in_the_error_box() {
        DialogFixture f;
        f.writePages({});
        f.prompter.expectDialog("Form2", [&](QDialog& d) {
            auto& form = static_cast<TForm2&>(d);
            type(form.Edit1, "4a");
            type(form.Edit2, "x");
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);  // raises, shown by the barrier
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
            return form.result();
        });
        f.prompter.expectErrorBox();
        static_cast<platform::Application*>(qApp)->setErrorPrompter(&f.prompter);
        TForm2 dialog(*f.context);
        f.prompter.runModal(dialog);
        static_cast<platform::Application*>(qApp)->setErrorPrompter(nullptr);
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("'4a' is not a valid integer value."));
        QVERIFY(f.numbers().empty());
    }

    void help_opens_the_page_of_the_language() {
        DialogFixture f;
        f.writePages({});
        f.state.Language = "FRENCH";
        f.runNewPage([](TForm2& d) { QTest::keyClick(&d, Qt::Key_F1); });
        f.state.Language = "french";
        f.runNewPage([](TForm2& d) { QTest::mouseClick(d.BitBtn5, Qt::LeftButton); });
        QCOMPARE(f.context->helpOpened, (QStringList{"C:\\prog\\aide\\aide_france\\aideovp\\nouvelle_page.htm",
                                         "C:\\prog\\aide\\aide_us\\aideovp_us\\new_page.htm"}));
    }

    void the_page_chooser_lists_live_pages_and_returns_the_number() {
        DialogFixture f;
        f.writePages({{3, " "}, {12, "Intro"}, {14, "Next"}});
        QStringList items;
        int selected = -1;
        f.prompter.expectDialog("Formpage", [&](QDialog& d) {
            auto& form = static_cast<TFormpage&>(d);
            for (int i = 0; i < form.ListBox1->count(); ++i) items << form.ListBox1->item(i)->text();
            selected = form.ListBox1->currentRow();
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            return form.result();
        });
        TFormpage chooser(*f.context);
        QCOMPARE(f.prompter.runModal(chooser), 6);
        QCOMPARE(items, (QStringList{"12  Intro", "14  Next"}));
        QCOMPARE(selected, 0);
        QCOMPARE(f.state.ChosenPage, 12);

        f.prompter.expectDialog("Formpage", [&](QDialog& d) {
            QTest::mouseClick(static_cast<TFormpage&>(d).BitBtn2, Qt::LeftButton);
            return d.result();
        });
        TFormpage again(*f.context);
        f.prompter.runModal(again);
        QCOMPARE(f.state.ChosenPage, 0);
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    PageDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "page_dialogs_test.moc"
