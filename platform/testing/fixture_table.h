#pragma once

// Regression fixtures kept in a folder with a table of expected outcomes:
// every file in the folder must have its row, so that no fixture added there
// goes untested.
#include <gtest/gtest.h>
#include <QDir>
#include <QString>
#include <set>

namespace platform::testing {

// Table: rows with a `file` member naming a file of folder.
template <class Table>
void ExpectEveryFixtureInTable(const QString& folder, const Table& table) {
    std::set<QString> listed;
    for (const auto& row : table) {
        listed.insert(QString::fromLatin1(row.file));
    }
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << qPrintable(folder) << " holds no fixture";
    for (const QString& name : files) {
        EXPECT_TRUE(listed.count(name)) << qPrintable(name) << " has no entry in the fixture table";
    }
}

}  // namespace platform::testing
