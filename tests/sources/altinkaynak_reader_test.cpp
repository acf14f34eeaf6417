/*
 * Checks how the dealer's JSON answers for the gold and currency boards become SourceAnswer
 * records: which elements are kept, which symbol each code maps to, how prices and names are read,
 * and which time each record carries. expectRecords compares a whole answer against an expected
 * list. The tests feed it captured answers, fixtures and short inline arrays.
 */
#include "sources/altinkaynak_reader.h"
#include "sources/istanbul_time.h"
#include "tests/sources/source_fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelora {
namespace {

// Passed to every read; the answer must carry it back unchanged as readAt.
const QDateTime kReadAt(QDate(2026, 6, 29), QTime(10, 48), QTimeZone::utc());

struct Expected
{
    const char *symbol;
    std::optional<double> buy;
    std::optional<double> sell;
    const char *name = ""; // the source's own name, for a code the widget does not know
};

void expectRecords(const SourceAnswer &answer, const std::vector<Expected> &expected)
{
    // ASSERT stops here when the read failed, so records are not inspected.
    ASSERT_EQ(answer.outcome, SourceOutcome::Read);
    EXPECT_EQ(answer.sourceName, "Altınkaynak");
    // The equal count, together with every expected symbol being found, means the answer holds
    // exactly these records.
    EXPECT_EQ(answer.records.size(), expected.size());
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.symbol);
        const SourceRecord *record = findRecord(answer, e.symbol);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->buy, e.buy);
        EXPECT_EQ(record->sell, e.sell);
        EXPECT_EQ(record->name, e.name);
        EXPECT_FALSE(record->change); // the dealer's board gives no change
    }
}

TEST(AltinkaynakReader, CapturedCurrencyBoardGivesEveryCurrencyAgainstTheLira)
{
    const SourceAnswer answer
        = readAltinkaynak(test::capturedAnswer("altinkaynak-currency-2026-06-29.json"),
                          AltinkaynakBoard::Currency, kReadAt);
    // Currency codes get a TRY suffix. Symbols the widget knows carry an empty name, the others
    // the dealer's description.
    expectRecords(answer,
                  {{"USDTRY", 46.49, 46.65},
                   {"EURTRY", 52.893, 53.18},
                   {"CHFTRY", 56.901, 57.65},
                   {"GBPTRY", 61.221, 61.893},
                   {"JPYTRY", 0.2832, 0.2889},
                   {"SARTRY", 12.218, 12.429},
                   {"AUDTRY", 31.428, 32.156, "Avustralya Doları"},
                   {"CADTRY", 32.469, 32.958, "Kanada Doları"},
                   {"RUBTRY", 0.5382, 0.6421, "Rus Rublesi"},
                   {"AZNTRY", 25.94, 27.533, "Azerbaycan Manatı"},
                   {"CNYTRY", 6.233, 7.272, "Çin Yuanı"},
                   {"RONTRY", 8.989, 10.278, "Romanya Leyi"},
                   {"AEDTRY", 11.946, 13.343, "B.A.E. Dirhemi"},
                   {"KWDTRY", 139.695, 153.551, "Kuveyt Dinarı"}});
    // "13:47:54" in Istanbul is 10:47:54 UTC.
    const QDateTime ownTime(QDate(2026, 6, 29), QTime(10, 47, 54), QTimeZone::utc());
    for (const SourceRecord &record : answer.records)
        EXPECT_EQ(record.ownTime, ownTime) << record.symbol;
    EXPECT_EQ(answer.readAt, kReadAt);
    EXPECT_FALSE(answer.bulletinDate.isValid());
}

TEST(AltinkaynakReader, OldGoldCodesMapToTheBoardsSymbolsAndADollarOunceIsLeftOut)
{
    const SourceAnswer answer = readAltinkaynak(
        test::fixtureAnswer("altinkaynak-gold-old-codes.json"), AltinkaynakBoard::Gold, kReadAt);
    expectRecords(answer,
                  {
                      {"GLDGRHAS", 6587, 6612},
                      {"CH_T", 6571, 6605, "Külçe Toptan"},
                      {"GLDGR", 6540.5, 6701.25},
                      {"CEYREKALTIN", 10780, 11050},
                      {"YARIMALTIN", 21560, 22100},
                      {"TAMALTIN", 42900, 44000},
                      {"ATAALTIN", 44100, 45200},
                      {"RESATALTIN", std::nullopt, 46800}, // "0": not given
                      {"YIA22", 5930, std::nullopt}, // "": not given
                      {"XAGGR", 82.15, 84.90},
                  });
    // The dollar ounce yields no record at all.
    EXPECT_EQ(findRecord(answer, "XAUUSD"), nullptr);
    EXPECT_EQ(findRecord(answer, "GLDGR")->ownTime,
              istanbulTime(QDate(2026, 6, 19), QTime(16, 10, 2)));
}

TEST(AltinkaynakReader, NewGoldCodesMapToTheSameSymbolsAndWinOverAnOldCodeInTheSameAnswer)
{
    const SourceAnswer answer = readAltinkaynak(
        test::fixtureAnswer("altinkaynak-gold-new-codes.json"), AltinkaynakBoard::Gold, kReadAt);
    // GA comes after PGA in the answer with older prices; the code of 2026 holds.
    expectRecords(answer,
                  {
                      {"GLDGR", 6545, 6699},
                      {"CEYREKALTIN", 10790, 11040},
                      {"YARIMALTIN", 21580, 22080},
                      {"TAMALTIN", 42950, 43980},
                      {"ATAALTIN", 44150, 45180},
                      {"RESATALTIN", 45300, 46750},
                      {"YIA22", 5935, 6180},
                      {"XAGGR", 82.40, 85.10},
                      {"P18", 4810, 5220, "18 Ayar"}, // named by MobilAciklama
                  });
}

TEST(AltinkaynakReader, ElementsWithoutAUsableCodeOrPriceAreSkippedOrNotGiven)
{
    // Elements that are not objects, or that have no code or an empty one, are skipped, and so is
    // the cross rate EURUSD despite its description and prices. X1 stays with no prices and,
    // lacking a description, is named by its code.
    const SourceAnswer answer = readAltinkaynak(
        R"([1, "USD", {"Aciklama":"kodsuz"}, {"Kod":"","Alis":"1"},
            {"Kod":"USD","Alis":null,"Satis":46.65},
            {"Kod":"EURUSD","Aciklama":"Euro/Dolar","Alis":"1,17","Satis":"1,18"},
            {"Kod":"X1","Alis":"-5","Satis":"abc"}])",
        AltinkaynakBoard::Currency, kReadAt);
    // A plain JSON number is taken as it is; null, a negative price or a word is not given.
    expectRecords(answer,
                  {{"USDTRY", std::nullopt, 46.65}, {"X1", std::nullopt, std::nullopt, "X1"}});
    // With no update time in the element, the record's own time is invalid.
    EXPECT_FALSE(findRecord(answer, "USDTRY")->ownTime.isValid());
}

TEST(AltinkaynakReader, AnUnknownCodeNeverTakesTheSymbolOfAKnownOne)
{
    // The dot in GA's "6.540" is read as a thousands separator, giving 6540.
    const SourceAnswer answer = readAltinkaynak(
        R"([{"Kod":"GLDGR","Aciklama":"?","Alis":"1"},{"Kod":"GA","Alis":"6.540"},
            {"Kod":"CEYREKALTIN","Alis":"2"}])",
        AltinkaynakBoard::Gold, kReadAt);
    // Only two records: the raw GLDGR element adds none of its own, and GA's price fills GLDGR
    // with no name because that symbol is known. CEYREKALTIN, without a description, is named by
    // its code.
    ASSERT_EQ(answer.records.size(), 2u);
    EXPECT_EQ(findRecord(answer, "GLDGR")->buy, 6540);
    EXPECT_EQ(findRecord(answer, "GLDGR")->name, "");
    EXPECT_EQ(findRecord(answer, "CEYREKALTIN")->name, "CEYREKALTIN"); // Aciklama missing
}

} // namespace
} // namespace zelora
