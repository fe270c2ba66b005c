// The media library browser's window, driven offscreen over temporary
// drives, with every box answered by the scripted prompter and a stand-in
// viewer that logs how it was started.
#include "library/browser_window.h"

#include "library_fixture.h"
#include "platform/application.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "widgets/drive_combo_box.h"
#include "widgets/folder_tree.h"
#include "widgets/look.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using platform::VPath;

namespace {

constexpr int kWaitMs = 20000;  // bounds every wait: a guard, not a speed check

class CountingPrompter : public platform::testing::ScriptedPrompter {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

struct Browser {
    platform::testing::TempRoot root;
    CountingPrompter prompter;
    std::unique_ptr<platform::SystemProcesses> processes;
    platform::Services services;
    std::unique_ptr<library::TForm1> form;

    explicit Browser(bool standIns = true) {
        library::testing::writeLibraryFixtures(root, standIns);
        processes = std::make_unique<platform::SystemProcesses>(root.fs());
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.processes = processes.get();
        // The viewer's stand-in logs its arguments and working folder.
        const QString helper = platform::testing::testBinDir() + QStringLiteral("/platform_helper");
        root.writeFile("c/prog/magnifier",
                       QStringLiteral("#!/bin/sh\nexec '%1' args '%2' \"$@\"\n")
                           .arg(helper, root.native("viewer.json"))
                           .toUtf8());
        QFile::setPermissions(root.native("c/prog/magnifier"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
    }

    // Starts the browser, as the authoring tool does with a folder, or
    // browsing without one, and waits for its first rebuild.
    bool start(QStringList arguments) {
        form = std::make_unique<library::TForm1>(services, VPath("C:\\prog"), arguments);
        QSignalSpy rebuilt(form.get(), &library::TForm1::thumbnailsRebuilt);
        form->show();
        return rebuilt.wait(kWaitMs) || !rebuilt.isEmpty();
    }
    bool rebuild() {
        QSignalSpy rebuilt(form.get(), &library::TForm1::thumbnailsRebuilt);
        form->Button1Click();
        return !rebuilt.isEmpty();
    }
    QListWidget& list() { return *form->ListView1; }
    void select(int row) {
        list().setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    QByteArray handOver() const { return root.readFile("c/prog/repbiblio.txt"); }
    bool handedOver() const { return root.fileExists("c/prog/repbiblio.txt"); }
};

}  // namespace

class BrowserTest : public QObject {
    Q_OBJECT
private slots:
    void selection_mode_lists_the_media_files_by_name() {
        Browser b;
        QVERIFY(b.start({"D:\\F", "C:\\prog"}));
        QVERIFY(b.form->selectionMode());
        QCOMPARE(b.form->windowTitle(), QStringLiteral("Content Browser"));
        QCOMPARE(b.form->captions(),
                 (QStringList{"a.jpg", "b.bmp", "C.GIF", "d.WAV", "my pic.jpg"}));
        QVERIFY(b.form->OK->isVisibleTo(b.form.get()));
        QVERIFY(!b.form->BitBtn3->isVisibleTo(b.form.get()));
        QCOMPARE(b.root.fs().currentFolder().text(), QStringLiteral("D:\\F"));
        QCOMPARE(b.list().viewMode(), QListView::IconMode);
        QVERIFY(!b.form->Form2->isVisible());
        QVERIFY(b.prompter.failures().isEmpty());
    }

    void thumbnails_lie_centred_at_their_fitted_size() {
        Browser b;
        QVERIFY(b.start({"D:\\F"}));
        QCOMPARE(b.form->thumbnailRect(0), QRect(QPoint(0, 8), QPoint(63, 55)));
        QCOMPARE(b.form->thumbnailRect(1), QRect(QPoint(16, 16), QPoint(47, 47)));
        QCOMPARE(b.form->thumbnailRect(2), QRect(QPoint(21, 0), QPoint(41, 63)));
        // The box itself is white around the picture.
        const QImage icon = b.list().item(0)->icon().pixmap(64, 64).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(QColor(icon.pixel(32, 2)), QColor(Qt::white));
        QVERIFY(QColor(icon.pixel(32, 32)) != QColor(Qt::white));
    }

    void ok_hands_over_the_selected_file_and_closes() {
        struct Case {
            const char* folder;
            const char* pick;
            QByteArray line;
        };
        const Case cases[] = {
            {"D:\\F", "b.bmp", "D:\\F\\b.bmp\r\n"},
            {"D:\\", "top.bmp", "D:\\top.bmp\r\n"},  // one backslash at a root
        };
        for (const Case& c : cases) {
            Browser b;
            b.root.writeFile("drive-d/top.bmp", library::testing::bmpOf(8, 8, Qt::red));
            QVERIFY(b.start({c.folder}));
            b.select(b.form->captions().indexOf(c.pick));
            b.form->OK->click();
            QCOMPARE(b.handOver(), c.line);
            QVERIFY(!b.form->isVisible());
        }
    }

    void ok_with_only_the_focus_mark_does_nothing_and_close_writes_a_dollar() {
        Browser b;
        QVERIFY(b.start({"D:\\F"}));
        QCOMPARE(b.list().currentRow(), 0);
        QVERIFY(b.list().selectedItems().isEmpty());
        b.form->OK->click();
        QVERIFY(!b.handedOver());
        QVERIFY(b.form->isVisible());
        b.form->BitBtn1->click();
        QCOMPARE(b.handOver(), QByteArray("$\r\n"));
    }

    void close_keeps_a_path_already_handed_over() {
        Browser b;
        b.root.writeFile("c/prog/repbiblio.txt", "D:\\F\\a.jpg\r\n");
        QVERIFY(b.start({"D:\\F"}));
        b.form->close();
        QCOMPARE(b.handOver(), QByteArray("D:\\F\\a.jpg\r\n"));
    }

    void ok_hands_over_the_selection_not_the_focus_mark() {
        Browser b;
        QVERIFY(b.start({"D:\\F"}));
        b.select(1);
        // A keyboard move takes the focus mark alone elsewhere.
        b.list().selectionModel()->setCurrentIndex(b.list().model()->index(3, 0),
                                                   QItemSelectionModel::NoUpdate);
        b.form->OK->click();
        QCOMPARE(b.handOver(), QByteArray("D:\\F\\b.bmp\r\n"));
    }

    void a_name_without_a_windows_1252_form_is_refused() {
        Browser b;
        b.root.writeFile(QStringLiteral("drive-d/F/\u4e2d.bmp"), library::testing::bmpOf(8, 8, Qt::red));
        QVERIFY(b.start({"D:\\F"}));
        b.prompter.expectPlainMessage();
        b.select(b.form->captions().indexOf(QStringLiteral("\u4e2d.bmp")));
        b.form->OK->click();
        QCOMPARE(b.prompter.texts(), QStringList{"This file name cannot be handed over."});
        QVERIFY(!b.handedOver());
        QVERIFY(b.prompter.failures().isEmpty());
    }

    void browse_mode_puts_zoom_at_oks_place_and_writes_nothing() {
        Browser b;
        b.root.writeFile("drive-d/biblio/a.jpg",
                         mediatest::EncodeJpeg(mediatest::PhotoLikePicture(20, 20)));
        QVERIFY(b.start({}));
        QVERIFY(!b.form->selectionMode());
        QCOMPARE(b.form->folder().text(), QStringLiteral("D:\\biblio"));
        QCOMPARE(b.form->BitBtn2->text(), QStringLiteral("Zoom"));
        QCOMPARE(b.form->BitBtn2->x(), b.form->OK->x());
        QVERIFY(!b.form->OK->isVisibleTo(b.form.get()));
        QVERIFY(b.form->BitBtn3->isEnabled());
        b.form->close();
        QVERIFY(!b.handedOver());
    }

    void browse_mode_without_a_library_shows_the_program_folder() {
        Browser b;
        QVERIFY(b.start({}));
        QCOMPARE(b.form->folder().text(), QStringLiteral("C:\\prog"));
        QCOMPARE(b.form->captions(), (QStringList{"gene01.jpg", "son.bmp", "video.bmp"}));
    }

    void an_empty_folder_disables_the_slide_show() {
        Browser b;
        b.root.writeFile("drive-d/empty/e.txt", "x");
        QVERIFY(b.start({}));
        QVERIFY(b.form->DirectoryListBox1->setFolder(VPath("D:\\empty")));
        QTRY_VERIFY_WITH_TIMEOUT(!b.form->rebuilding(), kWaitMs);
        QVERIFY(b.form->captions().isEmpty());
        QVERIFY(!b.form->BitBtn3->isEnabled());
    }

    void a_double_click_starts_the_viewer_with_the_bare_name_in_the_folder() {
        Browser b;
        QVERIFY(b.start({"D:\\F"}));
        const int row = b.form->captions().indexOf("my pic.jpg");
        b.list().setCurrentRow(row);
        b.form->ListView1DblClick();
        QTRY_VERIFY_WITH_TIMEOUT(b.root.fileExists("viewer.json"), kWaitMs);
        QJsonObject log;
        QTRY_VERIFY_WITH_TIMEOUT(
            (log = QJsonDocument::fromJson(b.root.readFile("viewer.json")).object(),
             !log.isEmpty()),
            kWaitMs);
        QCOMPARE(log.value("args").toArray().toVariantList(), QVariantList{"my pic.jpg"});
        QCOMPARE(QDir(log.value("cwd").toString()).canonicalPath(),
                 QDir(b.root.native("drive-d/F")).canonicalPath());
    }

    void a_missing_stand_in_beeps_and_stops_the_rebuild() {
        Browser b(false);
        QVERIFY(b.start({"D:\\F"}));
        QCOMPARE(b.prompter.beeps, 1);
        // d.WAV got its blank thumbnail, and the rebuild stopped before the
        // next file.
        QCOMPARE(b.form->captions(), (QStringList{"a.jpg", "b.bmp", "C.GIF", "d.WAV"}));
        QVERIFY(b.prompter.failures().isEmpty());
    }

    void a_drive_that_is_not_ready_is_refused() {
        Browser b;
        b.root.addDrive(u'E', platform::DriveKind::Cdrom);
        QVERIFY(QDir(b.root.native("drive-e")).removeRecursively());
        b.root.drives->setDrive(u'E', b.root.native("drive-e"), platform::DriveKind::Cdrom);
        QVERIFY(b.start({"D:\\F"}));
        b.form->DriveComboBox1->reload();
        b.prompter.expectPlainMessage();
        const int e = b.form->DriveComboBox1->findText("E:", Qt::MatchStartsWith);
        QVERIFY(e >= 0);
        b.form->DriveComboBox1->setCurrentIndex(e);
        emit b.form->DriveComboBox1->activated(e);
        QTRY_VERIFY_WITH_TIMEOUT(!b.form->rebuilding(), kWaitMs);
        QCOMPARE(b.prompter.texts(), QStringList{"Please insert your disk inside the drive E"});
        QCOMPARE(b.form->folder().text(), QStringLiteral("C:\\prog"));
        QCOMPARE(b.form->DriveComboBox1->drive(), QChar(u'C'));
        QVERIFY(b.prompter.failures().isEmpty());
    }

    void a_folder_change_during_a_rebuild_runs_one_new_rebuild() {
        Browser b;
        b.root.writeFile("drive-d/G/z.bmp", library::testing::bmpOf(8, 8, Qt::red));
        b.form = std::make_unique<library::TForm1>(b.services, VPath("C:\\prog"),
                                                   QStringList{"D:\\F"});
        int starts = 0;
        bool changed = false;
        connect(b.form.get(), &library::TForm1::thumbnailStarting, this, [&](int index) {
            ++starts;
            if (index == 1 && !changed) {
                changed = true;
                QMetaObject::invokeMethod(
                    b.form.get(),
                    [&] {
                        b.form->DirectoryListBox1->setFolder(VPath("D:\\G"));
                        b.form->Button1Click();  // a second request joins the first
                    },
                    Qt::QueuedConnection);
            }
        });
        QSignalSpy rebuilt(b.form.get(), &library::TForm1::thumbnailsRebuilt);
        b.form->show();
        QTRY_VERIFY_WITH_TIMEOUT(!rebuilt.isEmpty(), kWaitMs);
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(b.form->captions(), QStringList{"z.bmp"});
        QCOMPARE(starts, 3);  // a.jpg, b.bmp, then z.bmp
        QVERIFY(!b.form->Form2->isVisible());
    }

    void close_during_a_rebuild_ends_it_cleanly() {
        Browser b;
        b.form = std::make_unique<library::TForm1>(b.services, VPath("C:\\prog"),
                                                   QStringList{"D:\\F"});
        connect(b.form.get(), &library::TForm1::thumbnailStarting, this, [&](int index) {
            if (index == 1) {
                QMetaObject::invokeMethod(b.form.get(), [&] { b.form->BitBtn1->click(); },
                                          Qt::QueuedConnection);
            }
        });
        QSignalSpy rebuilt(b.form.get(), &library::TForm1::thumbnailsRebuilt);
        b.form->show();
        QTRY_VERIFY_WITH_TIMEOUT(!rebuilt.isEmpty(), kWaitMs);
        QVERIFY(!b.form->isVisible());
        QVERIFY(!b.form->Form2->isVisible());
        QCOMPARE(b.form->captions(), QStringList{"a.jpg"});
        QCOMPARE(b.handOver(), QByteArray("$\r\n"));
    }

    void ok_during_a_rebuild_waits_for_its_end() {
        Browser b;
        b.form = std::make_unique<library::TForm1>(b.services, VPath("C:\\prog"),
                                                   QStringList{"D:\\F"});
        connect(b.form.get(), &library::TForm1::thumbnailStarting, this, [&](int index) {
            if (index == 2) {
                b.select(1);
                QMetaObject::invokeMethod(b.form.get(), [&] { b.form->OK->click(); },
                                          Qt::QueuedConnection);
            }
        });
        b.form->show();
        QTRY_VERIFY_WITH_TIMEOUT(!b.form->isVisible(), kWaitMs);
        QCOMPARE(b.form->captions().size(), 5);
        QCOMPARE(b.handOver(), QByteArray("D:\\F\\b.bmp\r\n"));
    }

    void cancel_keeps_the_thumbnails_made_so_far() {
        Browser b;
        b.form = std::make_unique<library::TForm1>(b.services, VPath("C:\\prog"),
                                                   QStringList{"D:\\F"});
        connect(b.form.get(), &library::TForm1::thumbnailStarting, this, [&](int index) {
            if (index == 2) {
                QVERIFY(b.form->Form2->isVisible());
                QCOMPARE(b.form->Form2->windowTitle(), QStringLiteral("Loading..."));
                QMetaObject::invokeMethod(b.form.get(), [&] { b.form->Form2->BitBtn3->click(); },
                                          Qt::QueuedConnection);
            }
        });
        QSignalSpy rebuilt(b.form.get(), &library::TForm1::thumbnailsRebuilt);
        b.form->show();
        QTRY_VERIFY_WITH_TIMEOUT(!rebuilt.isEmpty(), kWaitMs);
        QCOMPARE(b.form->captions(), (QStringList{"a.jpg", "b.bmp"}));
        QVERIFY(!b.form->Form2->isVisible());
    }

    void the_credits_picture_is_loaded_at_start_and_a_missing_one_beeps() {
        Browser b;
        QVERIFY(b.start({"D:\\F"}));
        QCOMPARE(b.form->Formgene->picture().size(), QSize(8, 8));
        QVERIFY(!b.form->Formgene->isVisible());
        QCOMPARE(b.prompter.beeps, 0);
        Browser without;
        QVERIFY(without.root.fs().deleteFile(VPath("C:\\prog\\gene01.jpg")));
        QVERIFY(without.start({"D:\\F"}));
        QCOMPARE(without.prompter.beeps, 1);
    }

    void slide_show_opens_its_settings_in_browse_mode() {
        Browser b;
        b.root.writeFile("drive-d/biblio/a.bmp", library::testing::bmpOf(8, 8, Qt::red));
        QVERIFY(b.start({}));
        QString caption;
        b.prompter.expectDialog("TForm4", [&](QDialog& d) {
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        });
        b.form->BitBtn3->click();
        QCOMPARE(caption, QStringLiteral("Slide Show Settings"));
        QVERIFY(b.prompter.failures().isEmpty());
    }

    void a_box_of_zero_is_built_as_one_at_the_next_refresh() {
        Browser b;
        QVERIFY(b.start({"D:\\F"}));
        b.form->SpinEdit1->setValue(0);
        QCOMPARE(b.form->SpinEdit1->value(), 0);
        QVERIFY(b.rebuild());
        QCOMPARE(b.list().iconSize(), QSize(1, 64));
        QCOMPARE(b.form->captions().size(), 5);
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    BrowserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "browser_test.moc"
