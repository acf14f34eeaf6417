// The alert rules of the settings file: which are used, which are kept as unreadable, and what
// storing writes.
#include "settings/alert_rules_setting.h"
#include "settings/config_reader.h"
#include "tests/support/file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Wraps the given children in <config><alerts>…</alerts></config> and reads them with root
// "config". A read that is not Ok fails the calling test and prints the snippet, but whatever
// document the read produced is still returned.
ConfigDocument documentOf(const QByteArray &alerts)
{
    const ConfigReadResult read
        = readConfig("<config><alerts>" + alerts + "</alerts></config>", u"config");
    EXPECT_EQ(read.status, ConfigReadResult::Status::Ok) << alerts.toStdString();
    return read.document;
}

// The rule expected from side="satis" above="2950.5" on GLDGR: "satis" reads as Sell and "above"
// as AtLeast.
const AlertRule kGoldAbove {"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5};

// One element and what reading it must give: a rule when it is usable, or else the refusal to
// record. The refusal defaults to Number and is only checked when rule is empty.
struct ReadCase
{
    const char *element;
    std::optional<AlertRule> rule;
    AlertRefusal refusal = AlertRefusal::Number;
};

TEST(AlertRulesSetting, ReadsEachRuleOrSaysWhyItCannot)
{
    using enum AlertRefusal;
    // Each case holds exactly one element. The first three are usable: an unknown attribute such
    // as note is ignored, a symbol may hold a space, and a20 is the highest name. Each of the
    // others fails on one point. Side is case-sensitive and required. Exactly one of above and
    // below must be given. A price that is negative, empty, not a number or written with a decimal
    // comma is refused. A symbol that is missing, empty, holds a tab (&#9;) or is 33 characters
    // long is refused. The names a21, a0, a07, b1 and a are refused as Number.
    const ReadCase cases[] = {
        {R"(<a1 symbol="GLDGR" side="satis" above="2950.5"/>)", kGoldAbove},
        {R"(<a1 symbol="USDTRY" side="alis" below="34.25" note="kept"/>)",
         AlertRule {"USDTRY", AlertSide::Buy, AlertDirection::AtMost, 34.25}},
        {R"(<a20 symbol="Yeni Sembol" side="alis" below="1"/>)",
         AlertRule {"Yeni Sembol", AlertSide::Buy, AlertDirection::AtMost, 1}},
        {R"(<a1 symbol="GLDGR" side="Satis" above="1"/>)", {}, Side},
        {R"(<a1 symbol="GLDGR" above="1"/>)", {}, Side},
        {R"(<a1 symbol="GLDGR" side="alis" above="1" below="2"/>)", {}, Direction},
        {R"(<a1 symbol="GLDGR" side="alis"/>)", {}, Direction},
        {R"(<a1 symbol="GLDGR" side="alis" above="2.950,50"/>)", {}, Price},
        {R"(<a1 symbol="GLDGR" side="alis" above="abc"/>)", {}, Price},
        {R"(<a1 symbol="GLDGR" side="alis" above="-5"/>)", {}, Price},
        {R"(<a1 symbol="GLDGR" side="alis" above=""/>)", {}, Price},
        {R"(<a1 side="alis" above="1"/>)", {}, Symbol},
        {R"(<a1 symbol="" side="alis" above="1"/>)", {}, Symbol},
        {R"(<a1 symbol="GLD&#9;GR" side="alis" above="1"/>)", {}, Symbol},
        {R"(<a1 symbol="XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX" side="alis" above="1"/>)", {}, Symbol},
        {R"(<a21 symbol="GLDGR" side="satis" above="2950.5"/>)", {}, Number},
        {R"(<a0 symbol="GLDGR" side="satis" above="2950.5"/>)", {}, Number},
        {R"(<a07 symbol="GLDGR" side="satis" above="2950.5"/>)", {}, Number},
        {R"(<b1 symbol="GLDGR" side="satis" above="2950.5"/>)", {}, Number},
        {R"(<a symbol="GLDGR" side="satis" above="2950.5"/>)", {}, Number},
    };
    // Every element must yield exactly one StoredAlert, so a refused element stays in the list
    // instead of being dropped.
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.element);
        const std::vector<StoredAlert> alerts = readStoredAlerts(documentOf(c.element));
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].rule, c.rule);
        if (!c.rule) {
            EXPECT_EQ(alerts[0].refusal, c.refusal);
        }
        // An unreadable rule gives exactly one report line, and a usable one gives none.
        EXPECT_EQ(unreadableAlertReports(alerts).size(), c.rule ? 0 : 1);
    }
}

// File order counts, a gap is no fault, and a name seen before or past a20 is unreadable.
TEST(AlertRulesSetting, ReadsInFileOrderUpToTwentyNumbers)
{
    // Builds a1 to a21, each with a price equal to its number, so a21 is the only entry past the
    // limit.
    QByteArray many;
    for (int n = 1; n <= 21; ++n)
        many += "<a" + QByteArray::number(n) + " symbol=\"GLDGR\" side=\"satis\" above=\""
            + QByteArray::number(n) + "\"/>";
    const std::vector<StoredAlert> alerts = readStoredAlerts(documentOf(many));
    // All 21 entries stay in the list, but only the first 20 give rules, and index 20 (a21) has
    // none.
    ASSERT_EQ(alerts.size(), 21u);
    EXPECT_EQ(usableAlertRules(alerts).size(), 20u);
    EXPECT_FALSE(alerts[20].rule);

    // The first a3 is usable although a2 is absent, and the a1 after it is usable too. The second
    // a3 repeats a name already seen, so it is refused.
    const std::vector<StoredAlert> gapped
        = readStoredAlerts(documentOf(R"(<a3 symbol="USDTRY" side="alis" below="30"/>)"
                                      R"(<a1 symbol="GLDGR" side="satis" above="2950.5"/>)"
                                      R"(<a3 symbol="EURTRY" side="alis" below="40"/>)"));
    // Usable rules come in file order, not name order: USDTRY from the first a3 comes before GLDGR
    // from a1.
    const std::vector<AlertRule> rules = usableAlertRules(gapped);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].symbol, "USDTRY");
    EXPECT_EQ(rules[1], kGoldAbove);
    EXPECT_EQ(gapped[2].refusal, AlertRefusal::Number);
    // The report quotes the element's attributes in the document's sort order (side, below,
    // symbol: shorter names first), not in the order the file wrote them.
    EXPECT_EQ(unreadableAlertReports(gapped),
              QStringList({"zelora: alert rule alerts/a3 (side=\"alis\" below=\"40\" "
                           "symbol=\"EURTRY\") in the settings file cannot be used (not named a1 "
                           "to a20, or named as an earlier rule); it is ignored"}));
    // A document without an alerts element gives an empty list.
    EXPECT_TRUE(readStoredAlerts(ConfigDocument()).empty());
}

// Gives each test a fresh temporary directory for Zelora.cfg, with helpers to write and read its
// raw bytes and to run the read, edit, store and flush cycle on it.
class AlertRulesFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString file() const { return temp.filePath(QStringLiteral("Zelora.cfg")); }
    void write(const QByteArray &bytes) const { test::writeFileBytes(file(), bytes); }
    QByteArray read() const { return test::fileBytes(file()); }
    // Opens the file with root "config". setFilename must succeed, and the config is returned for
    // the caller to read or edit.
    XmlConfig opened() const
    {
        XmlConfig config;
        config.setRootName(QStringLiteral("config"));
        EXPECT_TRUE(config.setFilename(file()));
        return config;
    }
    // Reads the file, lets `edit` change the list, stores and flushes it.
    template<typename Edit> void storeEdited(Edit edit)
    {
        XmlConfig config = opened();
        std::vector<StoredAlert> alerts = readStoredAlerts(config.document());
        edit(alerts);
        // The stored list reaches the file through the flush that follows, and the test fails if
        // the flush reports failure.
        storeAlerts(config, alerts);
        ASSERT_TRUE(config.flush());
    }

    QTemporaryDir temp;
};

// The prefix shared by every file these tests write, with CRLF line ends. Because the writer
// reproduces these bytes, whole files can be compared byte for byte.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                         "  <window top=\"2\" left=\"1\"/>\r\n";

// Readable rules are numbered into the names no unreadable entry holds; every unreadable entry
// keeps its name and its bytes, so that what was refused stays refused.
TEST_F(AlertRulesFileTest, StoringRenumbersReadableRulesAndKeepsUnreadableOnesAsRead)
{
    // a2 is usable. a1 is refused, because "yok" is no side, and it also carries an unknown
    // attribute extra whose value is an escaped ampersand. a7 is usable.
    write(kHead
          + "  <alerts>\r\n"
            "    <a2 side=\"satis\" above=\"2950.50\" symbol=\"GLDGR\"/>\r\n"
            "    <a1 side=\"yok\" above=\"1\" symbol=\"USDTRY\" extra=\"&amp;\"/>\r\n"
            "    <a7 side=\"alis\" below=\"30\" symbol=\"EURTRY\"/>\r\n"
            "  </alerts>\r\n</config>\r\n");
    // Drops a7 (index 2) and appends a new rule. The unreadable a1 keeps its name and values,
    // extra included, though its attributes come out sorted. Since a1 is taken, the readable rules
    // are numbered into the free names a2 and a3. GLDGR keeps the text 2950.50 as it was read.
    storeEdited([](std::vector<StoredAlert> &alerts) {
        alerts.erase(alerts.begin() + 2);
        alerts.push_back(storedAlertFor(
            AlertRule {"CEYREKALTIN", AlertSide::Buy, AlertDirection::AtMost, 4875.25}));
    });
    EXPECT_EQ(read(),
              kHead
                  + "  <alerts>\r\n"
                    "    <a2 side=\"satis\" above=\"2950.50\" symbol=\"GLDGR\"/>\r\n"
                    "    <a1 side=\"yok\" above=\"1\" extra=\"&amp;\" symbol=\"USDTRY\"/>\r\n"
                    "    <a3 side=\"alis\" below=\"4875.25\" symbol=\"CEYREKALTIN\"/>\r\n"
                    "  </alerts>\r\n</config>\r\n");

    // The list is now GLDGR, the unreadable a1 and CEYREKALTIN. Index 1 is replaced before index 0
    // is erased, because erasing first would shift the index. With no unreadable entry left,
    // numbering starts at a1. The price 100000000000000 is written as plain digits.
    storeEdited([](std::vector<StoredAlert> &alerts) {
        alerts[1] = storedAlertFor(
            AlertRule {"USDTRY", AlertSide::Sell, AlertDirection::AtLeast, 100000000000000});
        alerts.erase(alerts.begin());
    });
    EXPECT_EQ(read(),
              kHead
                  + "  <alerts>\r\n"
                    "    <a1 side=\"satis\" above=\"100000000000000\" symbol=\"USDTRY\"/>\r\n"
                    "    <a2 side=\"alis\" below=\"4875.25\" symbol=\"CEYREKALTIN\"/>\r\n"
                    "  </alerts>\r\n</config>\r\n");

    // An empty list removes the alerts element entirely.
    storeEdited([](std::vector<StoredAlert> &alerts) { alerts.clear(); });
    EXPECT_EQ(read(), kHead + "</config>\r\n");
}

// An a99, a second a1 and a rule renamed to switch it off survive the edit of the rules beside
// them, and are still refused at the next read.
TEST_F(AlertRulesFileTest, AnEditBesideUnreadableEntriesBringsNoneBackToLife)
{
    // a99 is past a20. The second a1 repeats a name that the GLDGR a1 before it already has. off3
    // is not an a-name at all.
    const QByteArray unreadable = "    <a99 side=\"alis\" above=\"1\" symbol=\"USDTRY\"/>\r\n"
                                  "    <a1 side=\"alis\" above=\"2\" symbol=\"USDTRY\"/>\r\n"
                                  "    <off3 side=\"alis\" above=\"3\" symbol=\"USDTRY\"/>\r\n";
    write(kHead + "  <alerts>\r\n    <a4 side=\"satis\" above=\"9\" symbol=\"GLDGR\"/>\r\n"
          + "    <a1 side=\"satis\" above=\"8\" symbol=\"GLDGR\"/>\r\n" + unreadable
          + "  </alerts>\r\n</config>\r\n");
    // After the edit the list is: GLDGR (usable), a99, the duplicate a1, off3, EURTRY. GLDGR takes
    // a1 even though the duplicate keeps that name as well, because the duplicate comes later and
    // is refused again as a repeat. The unreadable entries stay in their places, and EURTRY gets
    // a2.
    storeEdited([](std::vector<StoredAlert> &alerts) {
        ASSERT_EQ(alerts.size(), 5u);
        alerts.erase(alerts.begin());
        alerts.push_back(
            storedAlertFor(AlertRule {"EURTRY", AlertSide::Buy, AlertDirection::AtMost, 7}));
    });
    EXPECT_EQ(read(),
              kHead + "  <alerts>\r\n    <a1 side=\"satis\" above=\"8\" symbol=\"GLDGR\"/>\r\n"
                  + unreadable + "    <a2 side=\"alis\" below=\"7\" symbol=\"EURTRY\"/>\r\n"
                  + "  </alerts>\r\n</config>\r\n");
    // The reread gives the same five entries. Indices 1 to 3 (a99, the second a1, off3) are still
    // refused.
    const std::vector<StoredAlert> again = readStoredAlerts(opened().document());
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(usableAlertRules(again).size(), 2u);
    for (std::size_t i : {1u, 2u, 3u})
        EXPECT_FALSE(again[i].rule) << again[i].name.toStdString();
}

// A user without rules, or one whose list is stored as it was read, keeps the file as it is.
TEST_F(AlertRulesFileTest, StoringAnUnchangedListLeavesTheFileAlone)
{
    const QByteArray withoutRules = kHead + "</config>\r\n";
    const QByteArray withRules = kHead
        + "  <alerts>\r\n    <a1 side=\"satis\" above=\"2950.5\" symbol=\"GLDGR\"/>\r\n"
          "    <a2 side=\"x\"/>\r\n  </alerts>\r\n</config>\r\n";
    // The second file holds an unreadable a2 (side="x" and no price). Storing the list as read
    // must leave both the document and the bytes equal.
    for (const QByteArray &bytes : {withoutRules, withRules}) {
        write(bytes);
        XmlConfig config = opened();
        const ConfigDocument before = config.document();
        storeAlerts(config, readStoredAlerts(config.document()));
        // The document is compared before the flush, so the in-memory document must stay equal,
        // not just the bytes written.
        EXPECT_EQ(config.document(), before);
        ASSERT_TRUE(config.flush());
        EXPECT_EQ(read(), bytes);
    }
}

} // namespace
} // namespace zelora
