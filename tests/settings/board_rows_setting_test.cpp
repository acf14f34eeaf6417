/*
 * Tests the three board rows read from Zelora.cfg in a directory. boardRowsIn only reads and never
 * creates or changes the file. It falls back to defaultRowSymbols for a missing or unreadable
 * file, and when row1 is empty. In the file read below, a row whose value is refused takes its
 * default while the other rows keep their values. storeChangedBoardRows compares the rows shown
 * with the new ones and writes only the rows that differ, so a bad value left untouched stays in
 * the file.
 */
#include "settings/board_rows_setting.h"

#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelora {
namespace {

class BoardRowsSettingTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString file() const { return temp.filePath(QStringLiteral("Zelora.cfg")); }
    void write(const QByteArray &bytes) const { test::writeFileBytes(file(), bytes); }
    QByteArray read() const { return test::fileBytes(file()); }

    QTemporaryDir temp;
};

const QByteArray kLong = QByteArray(33, 'X');
// row2 is 33 characters long and row3 holds a tab, so these two rows are refused when read.
const QByteArray kFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                         "  <board row1=\"TAMALTIN\" row2=\""
    + kLong + "\" row3=\"GLD&#9;GR\"/>\r\n</config>\r\n";

TEST_F(BoardRowsSettingTest, ReadingTakesTheUsableRowsAndNeverWrites)
{
    EXPECT_EQ(boardRowsIn(temp.path()), defaultRowSymbols());
    EXPECT_FALSE(QFile::exists(file())) << "reading made a file";

    write(kFile);
    // Rows 2 and 3 fall back to their defaults, which here are USDTRY and GLDGR, and the file
    // bytes stay as they were.
    EXPECT_EQ(boardRowsIn(temp.path()), (RowSymbols {"TAMALTIN", "USDTRY", "GLDGR"}));
    EXPECT_EQ(read(), kFile);

    write("<config><board row1=\"\"/></config>");
    EXPECT_EQ(boardRowsIn(temp.path()), defaultRowSymbols());
    write("not a settings file");
    EXPECT_EQ(boardRowsIn(temp.path()), defaultRowSymbols());
}

// Only the rows the user changed are written: a bad value of a row left alone stays as it was.
TEST_F(BoardRowsSettingTest, StoringWritesOnlyTheChangedRows)
{
    write(kFile);
    XmlConfig config;
    config.setRootName(QStringLiteral("config"));
    ASSERT_TRUE(config.setFilename(file()));
    const RowSymbols shown = readBoardRows(config);
    const ConfigDocument before = config.document();
    // When the shown and new rows are the same, the document is not touched.
    storeChangedBoardRows(config, shown, shown);
    EXPECT_EQ(config.document(), before);

    // row2 is passed as USDTRY, the value shown, so its 33-character text stays in the file. Only
    // rows 1 and 3 are written.
    storeChangedBoardRows(config, shown, {"CEYREKALTIN", "USDTRY", "XAGGR"});
    ASSERT_TRUE(config.flush());
    EXPECT_EQ(read(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <board row1=\"CEYREKALTIN\" row2=\""
                  + kLong + "\" row3=\"XAGGR\"/>\r\n</config>\r\n");
    EXPECT_EQ(boardRowsIn(temp.path()), (RowSymbols {"CEYREKALTIN", "USDTRY", "XAGGR"}));
}

} // namespace
} // namespace zelora
