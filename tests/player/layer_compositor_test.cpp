#include "player/layer_compositor.h"
#include "layer_fixture.h"
#include "media/picture_decoder.h"
#include "platform/testing/fake_media_player.h"
#include "player/media_access.h"
#include "player_fixture.h"

#include <gtest/gtest.h>
#include <QBuffer>

#include <set>

namespace {

using playertest::PlayerFixture;

QByteArray bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QImage solid(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

QByteArray entry(const QByteArray& name, const QByteArray& data) {
    return name.leftJustified(250, '\0') + QByteArray::number(data.size()).leftJustified(11, '\0') +
           data;
}

// The sequencer of the fixture with the layers serving its pictures, over
// drive C: and a language table with the filter and message texts.
struct Layers : ::testing::Test {
    PlayerFixture f;
    core::DriveState drives{QStringLiteral("C:"), QString(), {}};
    int closes = 0;
    std::unique_ptr<media::MediaToolbox> toolbox;
    std::unique_ptr<player::PageArchive> archive;
    std::shared_ptr<player::LayerCompositor> layers;
    // The colour at a point of the page after each repaint, changes only.
    QList<QRgb> seen;
    QPoint probe{10, 10};

    Layers() {
        f.lang = playertest::playerLang({{41, "Found nowhere."},
                                         {45, "could not be loaded."},
                                         {59, "Missing:"},
                                         {120, "Colour"},
                                         {121, "Gradient"},
                                         {200, "No filter"},
                                         {201, "White transparent"},
                                         {202, "Black transparent"},
                                         {203, "Corner transparent"},
                                         {194, "With its sound"},
                                         {195, "Counted"},
                                         {259, "Frames while the sound plays"},
                                         {260, "Counted frames"},
                                         {261, "Moving frames"}});
        auto parts = playertest::MakeLayerParts(f, drives, [this] { ++closes; });
        toolbox = std::move(parts.toolbox);
        archive = std::move(parts.archive);
        layers = std::move(parts.layers);
    }

    player::PageSequencer& make(bool soundAvailable = false) {
        player::SequencerSettings settings;
        settings.soundAvailable = soundAvailable;
        settings.playerFolder = platform::VPath("C:\\show");
        settings.presentationSize = QSize(64, 48);
        player::ElementRoutines routines = player::StandInRoutines();
        player::LayerCompositor::install(layers, routines);
        f.seq = std::make_unique<player::PageSequencer>(f.env(), settings, routines, layers);
        layers->attach(*f.seq);
        layers->activate();
        QObject::connect(f.seq.get(), &player::PageSequencer::repaint, [this] {
            const QRgb c = f.seq->Im1().pixel(probe);
            if (seen.isEmpty() || seen.last() != c)
                seen << c;
        });
        return *f.seq;
    }

    core::TElementRecord picture(int kind, int column, const QString& file, QRect r,
                                 const char* effect = "No filter") {
        core::TElementRecord e = f.element(kind, column, file);
        e.Left = r.x();
        e.Top = r.y();
        e.Width = r.width();
        e.Height = r.height();
        e.Effect = QString::fromUtf8(effect);
        e.OnClick = "non";
        e.AutoDisappear = "non";
        e.ToBackground = "non";
        return e;
    }
    void run(int page = 1) {
        f.play(page, 1);
        f.clock.advance(100000);
    }
    QRgb at(int x, int y) const { return f.seq->Im1().pixel(x, y); }
};

// Two pictures of one layer in two columns: the list holds both, the first
// shows first, the second next.
TEST_F(Layers, TwoPicturesOfOneLayerShowInTurn) {
    f.root.writeFile("c/p/red.bmp", bmp(solid(8, 8, Qt::red)));
    f.root.writeFile("c/p/blue.bmp", bmp(solid(8, 8, Qt::blue)));
    f.writeJournal(1, {picture(5, 1, "\\p\\red.bmp", {8, 8, 8, 8}),
                       picture(5, 1, "\\p\\blue.bmp", {8, 8, 8, 8})});
    make();
    run();
    EXPECT_EQ(seen, (QList<QRgb>{QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()}));
    EXPECT_EQ(layers->layer(5).list.Count(), 0) << "each shown picture leaves the list";
    EXPECT_TRUE(f.okBoxes.isEmpty()) << f.okBoxes.join("; ").toStdString();
}

// Key 203 takes exactly the bottom-left colour out: (255,0,0) shows the
// background, a (254,0,0) pixel stays.
TEST_F(Layers, TheCornerKeyTakesExactlyItsColourOut) {
    QImage sprite = solid(8, 8, QColor(255, 0, 0));
    sprite.setPixel(2, 2, qRgb(254, 0, 0));
    f.root.writeFile("c/p/green.bmp", bmp(solid(64, 48, Qt::green)));
    f.root.writeFile("c/p/sprite.bmp", bmp(sprite));
    f.writeJournal(1, {picture(3, 1, "\\p\\green.bmp", {0, 0, 64, 48}),
                       picture(6, 1, "\\p\\sprite.bmp", {8, 8, 8, 8}, "Corner transparent")});
    make();
    run();
    EXPECT_EQ(at(9, 9), QColor(Qt::green).rgb());
    EXPECT_EQ(at(15, 15), QColor(Qt::green).rgb());
    EXPECT_EQ(at(7, 7), QColor(Qt::green).rgb());
    EXPECT_EQ(at(8 + 2, 8 + 2), qRgb(254, 0, 0));
    EXPECT_TRUE(layers->BackgroundPresent());
}

// A white-keyed picture stretched from 10 × 10 to 37 × 23 leaves only its
// own colours and the page: no blended colour survives the key.
TEST_F(Layers, AStretchedKeyedPictureHasNoColourOutsideTheSourceAndThePage) {
    QImage checker(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(200, 0, 0));
    f.root.writeFile("c/p/blue.bmp", bmp(solid(64, 48, Qt::blue)));
    f.root.writeFile("c/p/checker.bmp", bmp(checker));
    f.writeJournal(1, {picture(3, 1, "\\p\\blue.bmp", {0, 0, 64, 48}),
                       picture(7, 1, "\\p\\checker.bmp", {5, 5, 37, 23}, "White transparent")});
    make();
    run();
    std::set<QRgb> colours;
    for (int y = 5; y < 28; ++y)
        for (int x = 5; x < 42; ++x)
            colours.insert(at(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{qRgb(200, 0, 0), QColor(Qt::blue).rgb()}));
}

// A picture carried into the background stays when the layers disappear
// before a jump; one that only disappears is erased to the background.
TEST_F(Layers, ToBackgroundSurvivesTheErasingBeforeAJump) {
    f.root.writeFile("c/p/green.bmp", bmp(solid(64, 48, Qt::green)));
    f.root.writeFile("c/p/red.bmp", bmp(solid(8, 8, Qt::red)));
    f.root.writeFile("c/p/blue.bmp", bmp(solid(8, 8, Qt::blue)));
    auto kept = picture(5, 1, "\\p\\red.bmp", {0, 0, 8, 8});
    kept.ToBackground = "oui";
    kept.AutoDisappear = "oui";
    auto gone = picture(6, 1, "\\p\\blue.bmp", {20, 20, 8, 8});
    gone.AutoDisappear = "oui";
    f.writeJournal(1, {picture(3, 1, "\\p\\green.bmp", {0, 0, 64, 48}), kept, gone});
    make();
    run();
    ASSERT_EQ(at(2, 2), QColor(Qt::red).rgb());
    ASSERT_EQ(at(22, 22), QColor(Qt::blue).rgb());
    layers->ClearAllLayers();
    EXPECT_EQ(at(2, 2), QColor(Qt::red).rgb());
    EXPECT_EQ(at(22, 22), QColor(Qt::green).rgb());
}

// A picture that cannot be loaded keeps its place and draws nothing, so
// the next one of its layer shows its own picture; a size the layers
// refuse skips the element with message 45.
TEST_F(Layers, AFailedPictureKeepsItsPlaceAndDrawsNothing) {
    f.root.writeFile("c/p/bad.bmp", "not a bitmap");
    f.root.writeFile("c/p/blue.bmp", bmp(solid(8, 8, Qt::blue)));
    f.root.writeFile("c/p/huge.bmp", bmp(solid(8, 8, Qt::yellow)));
    f.writeJournal(1, {picture(5, 1, "\\p\\bad.bmp", {8, 8, 8, 8}),
                       picture(5, 1, "\\p\\huge.bmp", {8, 8, 8, 20000}),
                       picture(5, 1, "\\p\\blue.bmp", {8, 8, 8, 8})});
    make();
    run();
    EXPECT_EQ(seen, (QList<QRgb>{qRgb(0, 0, 0), QColor(Qt::blue).rgb()}));
    EXPECT_EQ(f.okBoxes, (QStringList{"Position 2 C:\\p\\bad.bmp could not be loaded.",
                                      "\\p\\huge.bmp could not be loaded."}));
    EXPECT_EQ(closes, 0);
}

// With archives on, the pictures come from the page's archive; a page
// without one (message 59) takes them from their files.
TEST_F(Layers, PicturesComeFromThePageArchiveOrTheirFilesWithoutOne) {
    f.root.writeFile("c/show/IMAGES/1.cds", entry("\\p\\a.bmp", bmp(solid(8, 8, Qt::red))));
    f.root.writeFile("c/p/a.bmp", bmp(solid(8, 8, Qt::blue)));
    f.writeJournal(1, {picture(5, 1, "\\p\\a.bmp", {8, 8, 8, 8})});
    f.writeJournal(2, {picture(5, 1, "\\p\\a.bmp", {8, 8, 8, 8})});
    archive->UseArchives = true;
    archive->ArchiveFolder = QStringLiteral("C:\\show\\IMAGES");
    make();
    run(1);
    EXPECT_EQ(at(10, 10), QColor(Qt::red).rgb());
    EXPECT_TRUE(f.okBoxes.isEmpty()) << f.okBoxes.join("; ").toStdString();
    EXPECT_FALSE(archive->ArchiveOpen()) << "closed after the pre-loading";
    run(2);
    EXPECT_EQ(at(10, 10), QColor(Qt::blue).rgb());
    EXPECT_EQ(f.okBoxes, QStringList{"Missing: \\show\\IMAGES\\2.CDS"});
}

// A run after another reuses the memory of the pictures it released: the
// new run still shows exactly its own decoded pictures, never the old ones.
TEST_F(Layers, ARunAfterAnotherShowsItsOwnPicturesExactly) {
    const auto jpeg = [](QColor colour, int seed) {
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, (x * seed + y) % 7 ? colour.rgb() : qRgb(x * 4, y * 5, seed));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return bytes;
    };
    const QByteArray first = jpeg(Qt::red, 3);
    const QByteArray second = jpeg(Qt::blue, 5);
    f.root.writeFile("c/p/first.jpg", first);
    f.root.writeFile("c/p/second.jpg", second);
    f.writeJournal(1, {picture(3, 1, "\\p\\first.jpg", {0, 0, 64, 48})});
    f.writeJournal(2, {picture(3, 1, "\\p\\second.jpg", {0, 0, 64, 48})});
    make();
    const std::pair<int, QByteArray> runs[] = {{1, first}, {2, second}, {1, first}};
    for (const auto& [page, bytes] : runs) {
        layers->activate();  // the window's activation: every list released
        f.seq->Reset();
        run(page);
        const media::DecodedImage expected = media::DecodeJpeg(bytes);
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(f.seq->Im1(), expected.image) << "page " << page;
        EXPECT_EQ(layers->layer(3).list.Image(0), expected.image) << "page " << page;
    }
    EXPECT_TRUE(f.okBoxes.isEmpty()) << f.okBoxes.join("; ").toStdString();
}

// A strip of frames of one colour each, 8 × 8.
QImage strip(const QList<QColor>& colours) {
    QImage image(8 * int(colours.size()), 8, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(8 * i + x, y, colours[i].rgb());
    return image;
}

const QList<QColor> kFour = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// A counted character: every tick one frame, cycles × frames ticks, then
// its end frame; end frame 3 gives the page back exactly as it was.
TEST_F(Layers, ACountedCharacterPlaysItsCyclesThenItsEndFrame) {
    f.root.writeFile("c/p/four.bmp", bmp(strip(kFour)));
    f.root.writeFile("c/p/green.bmp", bmp(solid(64, 48, Qt::green)));
    struct Case {
        int extra2;
        QList<QRgb> seen;
    };
    const auto rgb = [](QColor c) { return c.rgb(); };
    const QList<QRgb> cycle = {rgb(Qt::red), rgb(Qt::green), rgb(Qt::blue), rgb(Qt::yellow)};
    const Case cases[] = {
        {1, QList<QRgb>{rgb(Qt::green)} + cycle + cycle + QList<QRgb>{rgb(Qt::red)}},
        {2, QList<QRgb>{rgb(Qt::green)} + cycle + cycle},
        {3, QList<QRgb>{rgb(Qt::green)} + cycle + cycle + QList<QRgb>{rgb(Qt::green)}},
        {0, QList<QRgb>{rgb(Qt::green)} + cycle + cycle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra2);
        seen.clear();
        auto character = picture(24, 1, "\\p\\four.bmp", {8, 8, 8, 8});
        character.Colour1 = 4;
        character.Colour2 = 2;
        character.Extra2 = c.extra2;
        f.writeJournal(1, {picture(3, 1, "\\p\\green.bmp", {0, 0, 64, 48}), character});
        auto& seq = make();
        f.play(1, 1);
        f.clock.advance(100000);
        EXPECT_EQ(seen, c.seen);
        EXPECT_TRUE(seq.state().PageFinished);
        if (c.extra2 == 3) {
            EXPECT_EQ(seq.Im1(), solid(64, 48, Qt::green)) << "the page restored exactly";
        }
        EXPECT_FALSE(layers->strip().has_value()) << "the cells are released";
    }
}

// A character with its sound plays its frames on the music player for as
// long as the sound plays, then its end frame; the sound's player is freed
// and the music record cleared. A sound that is nowhere draws nothing.
TEST_F(Layers, ACharacterWithItsSoundPlaysFramesWhileTheSoundPlays) {
    f.root.writeFile("c/p/four.bmp", bmp(strip(kFour)));
    f.root.writeFile("c/p/green.bmp", bmp(solid(64, 48, Qt::green)));
    f.root.writeFile("c/p/voice.wav", QByteArray("RIFF"));
    const auto rgb = [](QColor c) { return c.rgb(); };
    const QList<QRgb> cycle = {rgb(Qt::red), rgb(Qt::green), rgb(Qt::blue), rgb(Qt::yellow)};
    struct Case {
        const char* sound;
        bool plays;
    };
    for (const Case& c : {Case{"\\p\\voice.wav", true}, Case{"\\p\\none.wav", false}}) {
        SCOPED_TRACE(c.sound);
        seen.clear();
        platform::testing::FakeMediaPlayerFactory players;
        layers->setMediaPlayers(&players);
        auto character = picture(24, 1, "\\p\\four.bmp", {8, 8, 8, 8});
        character.Colour1 = 4;
        character.Colour2 = 1;  // the sound, not a count, ends it
        character.Extra = "With its sound";
        character.Text = QString::fromUtf8(c.sound);
        character.Extra2 = 1;
        f.writeJournal(1, {picture(3, 1, "\\p\\green.bmp", {0, 0, 64, 48}), character});
        auto& seq = make(true);
        f.play(1, 1);
        f.clock.advance(100000);
        if (!c.plays) {
            EXPECT_EQ(seen, QList<QRgb>{rgb(Qt::green)}) << "nothing of it is drawn";
            EXPECT_EQ(layers->MusicPlayer(), nullptr);
            EXPECT_EQ(layers->MusicRecord(), 0);
            EXPECT_TRUE(seq.state().PageFinished);
            continue;
        }
        ASSERT_EQ(players.made.size(), 1u);
        auto* sound = players.made[0].data();
        ASSERT_EQ(layers->MusicPlayer(), sound);
        EXPECT_EQ(sound->mode(), platform::MediaPlayer::Mode::Playing);
        EXPECT_EQ(layers->MusicRecord(), -1);
        EXPECT_FALSE(seq.state().PageFinished) << "it plays while its sound plays";
        ASSERT_GT(seen.size(), 9);
        EXPECT_EQ(seen.mid(0, 9), QList<QRgb>{rgb(Qt::green)} + cycle + cycle);
        sound->finishPlaying();
        f.clock.advance(100000);
        EXPECT_EQ(seen.last(), rgb(Qt::red)) << "its end frame";
        EXPECT_TRUE(seq.state().PageFinished);
        EXPECT_EQ(layers->MusicPlayer(), nullptr);
        EXPECT_TRUE(players.made[0].isNull()) << "the sound's player is freed";
        EXPECT_EQ(layers->MusicRecord(), 0);
        EXPECT_FALSE(layers->strip().has_value());
    }
}

// A jump that interrupts a character while its sound plays frees the
// sound's player with the character's cells.
TEST_F(Layers, AJumpFreesTheSoundOfTheCharacterItInterrupts) {
    f.root.writeFile("c/p/four.bmp", bmp(strip(kFour)));
    f.root.writeFile("c/p/voice.wav", QByteArray("RIFF"));
    platform::testing::FakeMediaPlayerFactory players;
    layers->setMediaPlayers(&players);
    auto character = picture(24, 1, "\\p\\four.bmp", {8, 8, 8, 8});
    character.Colour1 = 4;
    character.Colour2 = 1;
    character.Extra = "With its sound";
    character.Text = "\\p\\voice.wav";
    f.writeJournal(1, {character});
    f.writeJournal(2, {});
    auto& seq = make(true);
    f.play(1, 1);
    f.clock.advance(1000);
    ASSERT_EQ(players.made.size(), 1u);
    ASSERT_FALSE(players.made[0].isNull());
    ASSERT_EQ(layers->MusicPlayer(), players.made[0].data());
    ASSERT_EQ(players.made[0]->mode(), platform::MediaPlayer::Mode::Playing);
    ASSERT_TRUE(layers->strip().has_value()) << "the character plays";
    seq.runGuarded([&] { seq.RunAction("Go to page", "2", ""); });
    EXPECT_TRUE(players.made[0].isNull()) << "the sound's player is freed";
    EXPECT_EQ(layers->MusicPlayer(), nullptr);
    EXPECT_EQ(layers->MusicRecord(), 0);
    EXPECT_FALSE(layers->strip().has_value());
}

// Characters of one layer in turn: each waits for the one before to
// finish, then plays its own strip (cut again when it is another file),
// and the one after it waits in its turn.
TEST_F(Layers, AWaitingCharacterPlaysItsOwnStripAfterTheOneBefore) {
    f.root.writeFile("c/p/four.bmp", bmp(strip(kFour)));
    f.root.writeFile("c/p/two.bmp", bmp(strip({Qt::cyan, Qt::magenta})));
    f.root.writeFile("c/p/green.bmp", bmp(solid(64, 48, Qt::green)));
    const auto rgb = [](QColor c) { return c.rgb(); };
    const QList<QRgb> four = {rgb(Qt::red), rgb(Qt::green), rgb(Qt::blue), rgb(Qt::yellow),
                              rgb(Qt::red)};
    const QList<QRgb> two = {rgb(Qt::cyan), rgb(Qt::magenta), rgb(Qt::cyan)};
    struct Case {
        QStringList files;
        QList<QRgb> seen;
    };
    const Case cases[] = {
        {{"four", "two"}, QList<QRgb>{rgb(Qt::green)} + four + two},
        {{"four", "four"}, QList<QRgb>{rgb(Qt::green)} + four + four.mid(1)},
        {{"four", "two", "four"}, QList<QRgb>{rgb(Qt::green)} + four + two + four},
        {{"two", "four", "four"}, QList<QRgb>{rgb(Qt::green)} + two + four + four.mid(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        seen.clear();
        std::vector<core::TElementRecord> records{picture(3, 1, "\\p\\green.bmp", {0, 0, 64, 48})};
        for (const QString& file : c.files) {
            auto character =
                picture(24, 1, ("\\p\\" + file + ".bmp").toUtf8().constData(), {8, 8, 8, 8});
            character.Colour1 = file == u"four" ? 4 : 2;
            character.Colour2 = 1;
            character.Extra2 = 1;
            records.push_back(character);
        }
        f.writeJournal(1, records);
        auto& seq = make();
        f.play(1, 1);
        f.clock.advance(100000);
        EXPECT_EQ(seen, c.seen);
        EXPECT_TRUE(seq.state().PageFinished);
        EXPECT_TRUE(f.okBoxes.isEmpty()) << f.okBoxes.join(u'|').toStdString();
    }
}

// A moving animation goes from its place to the arrival point in equal
// segments rounded halves to even, its zone following it, and ends with
// its frame at the arrival point.
TEST_F(Layers, AMovingAnimationStepsToItsArrivalPoint) {
    f.root.writeFile("c/p/red.bmp", bmp(strip({Qt::red})));
    struct Case {
        QPoint arrival;
        int segments;
        QList<QPoint> positions;
    };
    const Case cases[] = {
        {{40, 20}, 4, {{0, 0}, {10, 5}, {20, 10}, {30, 15}, {40, 20}}},
        {{5, 0}, 2, {{0, 0}, {2, 0}, {5, 0}}},
        {{6, 2}, 0, {{0, 0}, {6, 2}}},
    };
    for (const Case& c : cases) {
        auto moving = picture(26, 1, "\\p\\red.bmp", {0, 0, 8, 8});
        moving.Colour1 = 1;
        moving.Colour2 = c.segments;
        moving.Text = QString::number(c.arrival.x());
        moving.Extra = QString::number(c.arrival.y());
        moving.Extra2 = 2;
        f.writeJournal(1, {moving});
        auto& seq = make();
        QList<QPoint> positions;
        QObject::connect(&seq, &player::PageSequencer::repaint, [&] {
            const auto& z = seq.zones().zone(26);
            const QPoint p(z.ZoneLeft, z.ZoneTop);
            if (positions.isEmpty() || positions.last() != p)
                positions << p;
        });
        f.play(1, 1);
        f.clock.advance(100000);
        EXPECT_EQ(positions, c.positions) << c.segments;
        EXPECT_EQ(seq.Im1().pixel(c.arrival + QPoint(1, 1)), QColor(Qt::red).rgb());
        if (c.arrival.x() >= 8)
            EXPECT_EQ(seq.Im1().pixel(1, 1), qRgb(0, 0, 0)) << "the start is restored";
    }
}

// Degenerate strips play without harm: no cycles, speed 0 (3000 ms a
// frame), no frame at all.
TEST_F(Layers, DegenerateStripsEndCleanly) {
    f.root.writeFile("c/p/four.bmp", bmp(strip(kFour)));
    auto noCycles = picture(24, 1, "\\p\\four.bmp", {0, 0, 8, 8});
    noCycles.Colour1 = 4;
    noCycles.Colour2 = 0;
    noCycles.Speed = 0;
    noCycles.Extra2 = 1;
    auto noFrames = picture(27, 1, "\\p\\four.bmp", {20, 20, 8, 8});
    noFrames.Colour1 = 0;
    f.writeJournal(1, {noCycles, noFrames});
    auto& seq = make();
    f.play(1, 1);
    EXPECT_EQ(seq.timer1IntervalMs(), 3000);
    f.clock.advance(100000);
    EXPECT_TRUE(seq.state().PageFinished);
    EXPECT_EQ(seq.Im1().pixel(1, 1), QColor(Qt::red).rgb()) << "the end frame only";
    EXPECT_EQ(seq.Im1().pixel(21, 21), qRgb(0, 0, 0)) << "no frame, nothing drawn";
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// A panorama 800 x 600 seen through 400 x 300 starts with its centre: the
// part from (200, 150).
TEST_F(Layers, APanoramaStartsAtItsCentre) {
    QImage whole(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            whole.setPixel(x, y, qRgb(x / 4, y / 4, 7));
    f.root.writeFile("c/p/pano.bmp", bmp(whole));
    auto pano = picture(25, 1, "\\p\\pano.bmp", {0, 0, 40, 30});
    pano.Width = 400;
    pano.Height = 300;
    pano.Extra = "800";
    pano.ActionParam2 = "600";
    f.writeJournal(1, {pano});
    auto& seq = make();
    f.play(1, 1);
    f.clock.advance(100000);
    EXPECT_EQ(layers->PanoramaX(), 200);
    EXPECT_EQ(layers->PanoramaY(), 150);
    EXPECT_EQ(seq.Im1().pixel(0, 0), qRgb(200 / 4, 150 / 4, 7));
    EXPECT_EQ(layers->PanoramaRecord(), 1);
    EXPECT_TRUE(f.okBoxes.isEmpty()) << f.okBoxes.join("; ").toStdString();
}

}  // namespace
