// The shipped language tables: their format, the messages the programs use
// (by the lists below and by the headers that name message numbers), and the
// keyword lines that element records store and that the player and the
// installer must recognise in their own table.
#include "core/lang_table.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

namespace {

using core::LangTable;
using platform::testing::programDir;
using platform::testing::sourceDir;

struct Range {
    int first;
    int last;
};

std::vector<int> lines(std::initializer_list<Range> ranges) {
    std::vector<int> out;
    for (const Range& r : ranges) {
        for (int n = r.first; n <= r.last; ++n) {
            out.push_back(n);
        }
    }
    return out;
}

// The highest message number any program uses.
constexpr int kLastMessage = 503;
constexpr int kMaxLineLength = 249;

// Every message the authoring tool shows, compares or stores.
const std::vector<int> kToolMessages =
    lines({{0, 17},    {19, 25},   {27, 31},   {33, 45},   {47, 66},   {68, 68},
           {70, 95},   {97, 125},  {130, 140}, {142, 142}, {145, 148}, {150, 170},
           {180, 182}, {187, 190}, {194, 195}, {200, 216}, {220, 261}, {280, 291},
           {300, 360}, {380, 382}, {390, 392}, {395, 397}, {400, 423}, {430, 448},
           {456, 456}, {459, 460}, {462, 472}, {500, 503}});

// Every message of rlang.asc that the player uses.
const std::vector<int> kPlayerMessages =
    lines({{0, 0},     {3, 3},     {16, 16},   {18, 19},   {24, 24},   {40, 45},
           {48, 50},   {59, 59},   {120, 125}, {130, 140}, {145, 147}, {180, 182},
           {194, 195}, {200, 216}, {220, 261}, {280, 291}, {380, 382}, {390, 392},
           {395, 397}, {401, 408}});

// Every message of rlang.asc that the installer uses.
const std::vector<int> kInstallerMessages =
    lines({{2, 3}, {28, 28}, {41, 41}, {180, 181}, {285, 285}, {288, 288}});

// Lines where the player's table holds its own text: the number means
// something else to the player (0, 24, 50, 59, 401-408), or the player glues
// the text to a different neighbour (43, 48).
const std::vector<int> kPlayerOwnLines =
    lines({{0, 0}, {24, 24}, {43, 43}, {48, 48}, {50, 50}, {59, 59}, {401, 408}});

// Texts that follow another text directly and may start with a blank.
const QSet<int> kMayStartWithBlank = {43, 48, 82};

// Keyword groups: texts that records store or lists offer, with the capacity
// of the record field that holds them (0: not stored as text).
struct KeywordGroup {
    const char* name;
    std::vector<int> lines;
    int capacity;
};

const std::vector<KeywordGroup>& keywordGroups() {
    static const std::vector<KeywordGroup> groups = {
        {"FileName markers", lines({{120, 124}}), 249},
        // A zone's FileName is message 168, a blank and the zone number (up to 10).
        {"zone label and keyword list marker", lines({{168, 168}, {170, 170}}), 249 - 3},
        // The transition engine tests 220, then 125, then the others, first match wins.
        {"transitions", lines({{125, 125}, {220, 261}}), 100},
        // Font styles: an item of the font block (Text) and the style of kinds 60, 61 (Extra).
        {"font styles", lines({{130, 140}}), 40},
        // The first item of the layout block (Effect, 30 characters) before three
        // numbers of up to four characters each and their commas.
        {"alignments", lines({{145, 147}}), 30 - 15},
        {"gradient kinds", lines({{180, 182}}), 150},
        {"final frames", lines({{187, 190}}), 0},
        {"character sound options", lines({{194, 195}}), 40},
        {"filters and effects", lines({{200, 216}}), 30},
        {"actions", lines({{280, 291}}), 100},
        {"row captions", lines({{300, 360}}), 0},
        {"sound modes", lines({{380, 382}}), 150},
        {"video control bars", lines({{390, 392}}), 30},
        {"video modes", lines({{395, 397}}), 150},
    };
    return groups;
}

struct Table {
    QString label;
    QStringList lines;
    QStringList problems;  // found while reading

    QString text(int n) const { return LangTable(lines).text(n); }
};

bool isControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0); }

// A staged table: Windows-1252 with CRLF after every line.
Table readStaged(const QString& relative) {
    Table t{relative, {}, {}};
    QFile file(programDir() + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        t.problems << relative + u" cannot be read"_qs;
        return t;
    }
    QByteArray bytes = file.readAll();
    if (!bytes.isEmpty()) {
        if (bytes.endsWith("\r\n")) {
            bytes.chop(2);
        } else {
            t.problems << u"the last line does not end with CRLF"_qs;
        }
    }
    const QList<QByteArray> raw = bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray line = raw[i];
        if (line.endsWith('\r')) {
            line.chop(1);
        } else if (i + 1 < raw.size()) {
            t.problems << u"line %1 ends with a bare LF"_qs.arg(i);
        }
        if (line.contains('\r')) {
            t.problems << u"line %1 holds a bare CR"_qs.arg(i);
        }
        for (const char ch : line) {
            const auto b = static_cast<unsigned char>(ch);
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
                t.problems << u"line %1 holds byte 0x%2, undefined in Windows-1252"_qs.arg(i).arg(
                    b, 2, 16, QChar(u'0'));
            }
        }
        t.lines << platform::cp1252::decode(line);
    }
    return t;
}

// A source table: UTF-8, every character representable in Windows-1252.
Table readSource(const QString& relative) {
    Table t{relative, {}, {}};
    QFile file(sourceDir() + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        t.problems << relative + u" cannot be read"_qs;
        return t;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        t.problems << u"not valid UTF-8"_qs;
    }
    t.lines = text.split(u'\n');
    if (!t.lines.isEmpty() && t.lines.back().isEmpty()) {
        t.lines.removeLast();
    }
    for (qsizetype i = 0; i < t.lines.size(); ++i) {
        if (t.lines[i].endsWith(u'\r')) t.lines[i].chop(1);
        if (!platform::cp1252::isRepresentable(t.lines[i])) {
            t.problems << u"line %1 holds a character that Windows-1252 lacks"_qs.arg(i);
        }
    }
    return t;
}

// Line i is "i," and its text, no line is too long, none holds a control
// character, and every used number has a line.
void checkLines(Table& t) {
    if (t.lines.size() <= kLastMessage) {
        t.problems << u"%1 lines, fewer than %2"_qs.arg(t.lines.size()).arg(kLastMessage + 1);
    }
    for (qsizetype i = 0; i < t.lines.size(); ++i) {
        const QString& line = t.lines[i];
        if (!line.startsWith(QString::number(i) + u',')) {
            t.problems << u"line %1 does not begin with \"%1,\": %2"_qs.arg(i).arg(line.left(40));
        }
        if (line.size() > kMaxLineLength) {
            t.problems << u"line %1 has %2 characters"_qs.arg(i).arg(line.size());
        }
        for (const QChar c : line) {
            if (isControl(c)) {
                t.problems << u"line %1 holds control character U+%2"_qs.arg(i).arg(
                    c.unicode(), 4, 16, QChar(u'0'));
                break;
            }
        }
    }
}

QString joined(const QStringList& problems) { return problems.join(u"\n"_qs); }

// The languages staged in the program folder's lang folder.
QStringList stagedLanguages() {
    QStringList out;
    for (const QString& name : QDir(programDir() + u"/lang"_qs).entryList({u"*.asc"_qs}, QDir::Files)) {
        out << name.chopped(4);
    }
    return out;
}

// A table read with read and checked, once per test program. The staged and
// the source paths never coincide, so the relative path alone is the key.
const Table& checkedTable(Table (*read)(const QString&), const QString& relative) {
    static std::map<QString, Table> cache;
    auto it = cache.find(relative);
    if (it == cache.end()) {
        Table t = read(relative);
        checkLines(t);
        it = cache.emplace(relative, std::move(t)).first;
    }
    return it->second;
}

const Table& toolTable(const QString& language) {
    return checkedTable(readStaged, u"lang/"_qs + language + u".asc"_qs);
}

// The player's table of a language as its source holds it.
const Table& playerSourceTable(const QString& language) {
    return checkedTable(readSource, u"data/lang/rlang-"_qs + language + u".txt"_qs);
}

const Table& shippedPlayerTable() {
    return checkedTable(readStaged, u"rlang.asc"_qs);
}

// Every table of every language: the tool's, the player's source and the
// shipped player's table.
std::vector<const Table*> allTables() {
    std::vector<const Table*> out;
    for (const QString& language : stagedLanguages()) {
        out.push_back(&toolTable(language));
        out.push_back(&playerSourceTable(language));
    }
    out.push_back(&shippedPlayerTable());
    return out;
}

QString missingTexts(const Table& t, const std::vector<int>& numbers) {
    QStringList missing;
    for (int n : numbers) {
        if (t.text(n).trimmed().isEmpty()) missing << QString::number(n);
    }
    return missing.join(u", "_qs);
}

// The headers that name message numbers: every messages.h and *_messages.h
// of the source tree (build trees and hidden folders left out), by path
// relative to the source tree.
QStringList messageHeaders() {
    QStringList found;
    const QDir root(sourceDir());
    std::vector<QString> folders = {sourceDir()};
    while (!folders.empty()) {
        const QDir folder(folders.back());
        folders.pop_back();
        if (folder.exists(u"CMakeCache.txt"_qs)) continue;
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!name.startsWith(u'.')) folders.push_back(folder.filePath(name));
        }
        for (const QString& name :
             folder.entryList({u"messages.h"_qs, u"*_messages.h"_qs}, QDir::Files)) {
            found << root.relativeFilePath(folder.filePath(name));
        }
    }
    found.sort();
    return found;
}

// The message numbers the headers name, by qualified name
// ("core::msg::kUntitled"), with where each is named. A header line that
// speaks of constexpr but is not "[inline] constexpr int kName = <number or
// name>;" is a problem, as is a name that refers to no named number or a
// header that names none: a header the test cannot read is never skipped.
struct NamedMessage {
    QString header;
    QString name;
    int number = 0;
};
struct MessageNames {
    std::vector<NamedMessage> names;
    QStringList problems;
};

MessageNames readMessageNames(const QStringList& headers) {
    static const QRegularExpression named(uR"(^\s*(?:inline\s+)?constexpr\s+int\s+(k\w+)\s*=)"
                                          uR"(\s*(\d+|[A-Za-z_][\w:]*)\s*;\s*(?://.*)?$)"_qs);
    static const QRegularExpression opens(uR"(^\s*namespace\s+([A-Za-z_][\w:]*)\s*\{)"_qs);
    struct Raw {
        QString header;
        QString name;   // qualified
        QString value;  // digits or a name
        QString scope;  // the namespace it is named in
    };
    MessageNames out;
    std::vector<Raw> raw;
    for (const QString& header : headers) {
        QFile file(sourceDir() + u'/' + header);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out.problems << header + u" cannot be read"_qs;
            continue;
        }
        // The open namespaces with the brace depth each was opened at.
        std::vector<std::pair<QString, int>> scopes;
        int depth = 0;
        int count = 0;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            const QString code = line.left(line.indexOf(u"//"_qs));
            if (const auto m = opens.match(code); m.hasMatch()) {
                scopes.emplace_back(m.captured(1), depth);
            }
            if (code.contains(u"constexpr"_qs)) {
                const auto m = named.match(line);
                if (!m.hasMatch()) {
                    out.problems << u"%1, line %2: not \"constexpr int kName = number;\": %3"_qs
                                        .arg(header)
                                        .arg(i + 1)
                                        .arg(line.trimmed());
                } else {
                    QStringList names;
                    for (const auto& s : scopes) names << s.first;
                    const QString scope = names.join(u"::"_qs);
                    raw.push_back({header, scope + u"::"_qs + m.captured(1), m.captured(2), scope});
                    ++count;
                }
            }
            depth += code.count(u'{') - code.count(u'}');
            while (!scopes.empty() && depth <= scopes.back().second) scopes.pop_back();
        }
        if (count == 0) {
            out.problems << header + u" names no message number"_qs;
        }
    }
    std::map<QString, QString> values;
    for (const Raw& r : raw) values[r.name] = r.value;
    for (const Raw& r : raw) {
        QString value = r.value;
        QString scope = r.scope;
        // A name refers to another named number, qualified or in its own
        // namespace; a chain longer than the names is a loop.
        for (size_t step = 0; step <= raw.size() && !value.front().isDigit(); ++step) {
            const QString target = value.contains(u"::"_qs) ? value : scope + u"::"_qs + value;
            const auto it = values.find(target);
            if (it == values.end()) break;
            value = it->second;
            scope = target.left(target.lastIndexOf(u"::"_qs));
        }
        if (!value.front().isDigit()) {
            out.problems
                << u"%1: %2 = %3 refers to no named number"_qs.arg(r.header, r.name, r.value);
            continue;
        }
        out.names.push_back({r.header, r.name, value.toInt()});
    }
    return out;
}

TEST(LanguageTables, EveryNamedMessageHasATextInBothLanguages) {
    const QStringList headers = messageHeaders();
    for (const char* expected :
         {"core/messages.h", "media/media_messages.h", "workspace/messages.h",
          "player/messages.h", "export/messages.h"}) {
        EXPECT_TRUE(headers.contains(QString::fromUtf8(expected)))
            << expected << " not found among " << joined(headers).toStdString();
    }
    const MessageNames found = readMessageNames(headers);
    EXPECT_TRUE(found.problems.isEmpty()) << joined(found.problems).toStdString();
    EXPECT_GE(found.names.size(), size_t(40));
    for (const QString& language : {u"FRENCH"_qs, u"ENGLISH"_qs}) {
        const Table& t = toolTable(language);
        for (const NamedMessage& m : found.names) {
            EXPECT_FALSE(t.text(m.number).trimmed().isEmpty())
                << "lang/" << language.toStdString() << ".asc has no text for " << m.number << ", "
                << m.name.toStdString() << " of " << m.header.toStdString();
        }
    }
}

TEST(LanguageTables, TheDefaultAndTheEnglishTablesAreStaged) {
    const QStringList languages = stagedLanguages();
    EXPECT_TRUE(languages.contains(u"FRENCH"_qs)) << joined(languages).toStdString();
    EXPECT_TRUE(languages.contains(u"ENGLISH"_qs)) << joined(languages).toStdString();
    EXPECT_TRUE(QFile::exists(programDir() + u"/rlang.asc"_qs));
    // A player's table is not a language of the authoring tool.
    for (const QString& language : languages) {
        EXPECT_FALSE(language.startsWith(u"rlang"_qs)) << language.toStdString();
    }
}

TEST(LanguageTables, EveryLineIsNumberedAndInWindows1252) {
    for (const Table* t : allTables()) {
        EXPECT_TRUE(t->problems.isEmpty()) << t->label.toStdString() << ":\n"
                                           << joined(t->problems).toStdString();
    }
}

TEST(LanguageTables, EveryToolMessageHasATextInEveryLanguage) {
    for (const QString& language : stagedLanguages()) {
        EXPECT_EQ(missingTexts(toolTable(language), kToolMessages).toStdString(), "")
            << "lang/" << language.toStdString() << ".asc lacks these messages";
    }
}

TEST(LanguageTables, EveryPlayerAndInstallerMessageHasATextInEveryLanguage) {
    std::vector<const Table*> tables = {&shippedPlayerTable()};
    for (const QString& language : stagedLanguages()) {
        tables.push_back(&playerSourceTable(language));
    }
    for (const Table* t : tables) {
        EXPECT_EQ(missingTexts(*t, kPlayerMessages).toStdString(), "")
            << t->label.toStdString() << " lacks these player messages";
        EXPECT_EQ(missingTexts(*t, kInstallerMessages).toStdString(), "")
            << t->label.toStdString() << " lacks these installer messages";
    }
}

TEST(LanguageTables, KeywordLinesAreTheSameInThePlayersTable) {
    for (const QString& language : stagedLanguages()) {
        const Table& tool = toolTable(language);
        const Table& player = playerSourceTable(language);
        for (const KeywordGroup& group : keywordGroups()) {
            for (int n : group.lines) {
                EXPECT_EQ(player.text(n).toStdString(), tool.text(n).toStdString())
                    << language.toStdString() << ", " << group.name << ", line " << n;
            }
        }
    }
}

TEST(LanguageTables, ThePlayersTableDiffersOnlyAtItsOwnLines) {
    const QSet<int> own(kPlayerOwnLines.begin(), kPlayerOwnLines.end());
    for (const QString& language : stagedLanguages()) {
        const Table& tool = toolTable(language);
        const Table& player = playerSourceTable(language);
        ASSERT_EQ(player.lines.size(), tool.lines.size()) << language.toStdString();
        for (int n = 0; n < tool.lines.size(); ++n) {
            if (own.contains(n)) {
                EXPECT_FALSE(player.text(n).isEmpty()) << language.toStdString() << ", line " << n;
            } else {
                EXPECT_EQ(player.lines[n].toStdString(), tool.lines[n].toStdString())
                    << language.toStdString();
            }
        }
    }
}

TEST(LanguageTables, TheShippedPlayersTableIsTheChosenLanguage) {
    const Table& source = playerSourceTable(QStringLiteral(ORVALIS_SHIPPED_LANGUAGE));
    const Table& shipped = shippedPlayerTable();
    ASSERT_EQ(shipped.lines.size(), source.lines.size());
    for (qsizetype i = 0; i < source.lines.size(); ++i) {
        EXPECT_EQ(shipped.lines[i].toStdString(), source.lines[i].toStdString());
    }
}

TEST(LanguageTables, KeywordsAreDistinctWithinAndAcrossGroups) {
    for (const QString& language : stagedLanguages()) {
        const Table& t = toolTable(language);
        // Lists find a stored keyword ignoring letter case, and no field may
        // read as a keyword of another group.
        std::map<QString, int> owner;
        for (const KeywordGroup& group : keywordGroups()) {
            for (int n : group.lines) {
                const QString key = t.text(n).toCaseFolded();
                if (key.isEmpty()) continue;  // reported by the used-message test
                const auto [it, fresh] = owner.emplace(key, n);
                EXPECT_TRUE(fresh) << language.toStdString() << ": lines " << it->second << " and "
                                   << n << " read \"" << t.text(n).toStdString() << "\"";
            }
        }
    }
}

TEST(LanguageTables, StoredKeywordsFitTheirRecordFields) {
    for (const QString& language : stagedLanguages()) {
        const Table& t = toolTable(language);
        for (const KeywordGroup& group : keywordGroups()) {
            if (group.capacity == 0) continue;
            for (int n : group.lines) {
                EXPECT_LE(t.text(n).size(), group.capacity)
                    << language.toStdString() << ", " << group.name << ", line " << n;
            }
        }
    }
}

TEST(LanguageTables, FileNameMarkersNeverLookLikePaths) {
    // Readers compare FileName with these texts before taking it for a path,
    // and the grid shows the part after the last backslash or colon.
    for (const QString& language : stagedLanguages()) {
        const Table& t = toolTable(language);
        for (int n : {120, 121, 122, 123, 124, 168, 170}) {
            const QString text = t.text(n);
            EXPECT_FALSE(text.contains(u'\\') || text.contains(u'/') || text.contains(u':') ||
                         text.contains(u'.'))
                << language.toStdString() << ", line " << n << ": " << text.toStdString();
        }
    }
}

TEST(LanguageTables, CommaListItemsHoldNoComma) {
    // Font name, styles and alignments are items of the text element's comma lists.
    for (const QString& language : stagedLanguages()) {
        const Table& t = toolTable(language);
        for (int n : lines({{130, 140}, {142, 142}, {145, 147}})) {
            EXPECT_FALSE(t.text(n).contains(u',') || t.text(n).contains(u'"'))
                << language.toStdString() << ", line " << n;
        }
    }
}

TEST(LanguageTables, RowCaptionsNameAllSixtyOneRows) {
    for (const QString& language : stagedLanguages()) {
        const Table& t = toolTable(language);
        QSet<QString> seen;
        for (int row = 1; row <= 61; ++row) {
            const QString caption = t.text(299 + row);
            EXPECT_FALSE(caption.isEmpty()) << language.toStdString() << ", row " << row;
            EXPECT_FALSE(seen.contains(caption)) << language.toStdString() << ", row " << row;
            seen.insert(caption);
        }
    }
}

TEST(LanguageTables, TextsUsedAsFileNamesAreValidNames) {
    // 465 + ".exe" is the installer in every presentation folder; 110, 111,
    // 402 and 403 are the default media sub-folders of an export; 158 is the
    // media library program.
    for (const QString& language : stagedLanguages()) {
        const Table& t = toolTable(language);
        for (int n : {465, 110, 111, 402, 403, 158}) {
            const QString name = t.text(n);
            bool valid = !name.isEmpty() && name == name.trimmed() && !name.endsWith(u'.');
            for (const QChar c : name) {
                if (QStringView(u"\\/:*?\"<>| ").contains(c)) valid = false;
            }
            EXPECT_TRUE(valid) << language.toStdString() << ", line " << n << ": \""
                               << name.toStdString() << "\"";
        }
    }
}

TEST(LanguageTables, TheCaptionFontIsOneEveryMachineHas) {
    // fontconfig maps these three to the metric-compatible Liberation fonts.
    const QStringList available = {u"Arial"_qs, u"Times New Roman"_qs, u"Courier New"_qs};
    for (const QString& language : stagedLanguages()) {
        EXPECT_TRUE(available.contains(toolTable(language).text(142))) << language.toStdString();
    }
}

TEST(LanguageTables, TextsHaveNoStrayBlanks) {
    // Blanks at the ends of a text are invisible in an editor and easily lost
    // or added; the programs add the blanks between the parts they join.
    for (const Table* t : allTables()) {
        for (int n = 0; n < t->lines.size(); ++n) {
            const QString text = t->text(n);
            if (text.isEmpty()) continue;
            EXPECT_FALSE(text.back().isSpace()) << t->label.toStdString() << ", line " << n;
            if (!kMayStartWithBlank.contains(n)) {
                EXPECT_FALSE(text.front().isSpace()) << t->label.toStdString() << ", line " << n;
            }
        }
    }
}

}  // namespace
