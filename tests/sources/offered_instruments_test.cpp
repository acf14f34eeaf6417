/*
 * Checks offeredInstruments, which turns an answer's records into the list of symbols and names
 * the widget offers. Both of the dealer's boards are read into one answer the way a refresh does.
 * The list's order and names are then compared entry by entry: known symbols first, in the order
 * of the widget's names table, then the rest by their own names in Turkish order. The list is cut
 * to kMaxOfferedSymbols.
 */
#include "quote/board_rows.h"
#include "sources/altinkaynak_reader.h"
#include "sources/offered_instruments.h"
#include "tests/sources/source_fixtures.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <vector>

namespace zelora {
namespace {

const QDateTime kReadAt(QDate(2026, 6, 29), QTime(10, 48), QTimeZone::utc());

// Both of the dealer's boards read into one answer, gold first, as a refresh asks them.
SourceAnswer bothBoards(const QByteArray &gold, const QByteArray &currency)
{
    // The answer's outcome and source name come from the gold read; only the currency records are
    // appended after it.
    SourceAnswer answer = readAltinkaynak(gold, AltinkaynakBoard::Gold, kReadAt);
    for (SourceRecord &record :
         readAltinkaynak(currency, AltinkaynakBoard::Currency, kReadAt).records)
        answer.records.push_back(std::move(record));
    return answer;
}

QByteArray item(const char *code, const char *name)
{
    // Every element gets the same prices and update time, so items differ only in code and name.
    return QByteArray(R"({"Kod":")") + code + R"(","Aciklama":")" + name
        + R"(","Alis":"1,000","Satis":"1,100","GuncellenmeZamani":"29.06.2026 13:47:54"})";
}

TEST(OfferedInstruments, KnownOnesInTheNamesTablesOrderThenTheOthersByTheirOwnNamesInTurkishOrder)
{
    struct Case
    {
        const char *what;
        SourceAnswer answer;
        std::vector<OfferedInstrument> expected;
    };
    // In the second case, BEL's control character and LONG's 65 letters make each fall back to its
    // code as its name, and those codes sort among the other names: BEL after Aynı Ad, LONG after
    // İngiliz Altını. HH_T is offered as GLDGRHAS under the widget's name, and ZZ, found on both
    // boards, appears once under the gold board's name.
    const Case cases[] = {
        {"the dealer's boards as they are served: gold first in the answer, the Euro first in the "
         "list; the 18 carat by its MobilAciklama, currencies without a Turkish name by the "
         "dealer's, \"Çin\" between \"B\" and \"K\"",
         bothBoards(test::fixtureAnswer("altinkaynak-gold-new-codes.json"),
                    test::capturedAnswer("altinkaynak-currency-2026-06-29.json")),
         {{"EURTRY", "Euro"},
          {"USDTRY", "Dolar"},
          {"GLDGR", "Altın"},
          {"GBPTRY", "Sterlin"},
          {"CHFTRY", "İsviçre Frangı"},
          {"JPYTRY", "Japon Yeni"},
          {"SARTRY", "Suudi Riyali"},
          {"YIA22", "22 Ayar Bilezik"},
          {"CEYREKALTIN", "Çeyrek Altın"},
          {"YARIMALTIN", "Yarım Altın"},
          {"TAMALTIN", "Tam Altın"},
          {"ATAALTIN", "Ata Altın"},
          {"RESATALTIN", "Reşat Altın"},
          {"XAGGR", "Gümüş"},
          {"P18", "18 Ayar"},
          {"AUDTRY", "Avustralya Doları"},
          {"AZNTRY", "Azerbaycan Manatı"},
          {"AEDTRY", "B.A.E. Dirhemi"},
          {"CNYTRY", "Çin Yuanı"},
          {"CADTRY", "Kanada Doları"},
          {"KWDTRY", "Kuveyt Dinarı"},
          {"RONTRY", "Romanya Leyi"},
          {"RUBTRY", "Rus Rublesi"}}},
        {"dotless I before İ; a known code by the widget's name, not the dealer's; a code on both "
         "boards once; a name that is no clean text or far too long by its code; equal names by "
         "their codes",
         bothBoards("[" + item("ING", "İngiliz Altını") + "," + item("HH_T", "Has Toptan") + ","
                        + item("ZZ", "Aynı Ad") + "," + item("BEL", "Zil\\u0007") + ","
                        + item("LONG", QByteArray(65, 'U').constData()) + ","
                        + item("AA", "Aynı Ad") + "]",
                    "[" + item("IQD", "Irak Dinarı") + "," + item("USD", "Amerikan Doları") + ","
                        + item("ZZ", "Başka Ad") + "]"),
         {{"USDTRY", "Dolar"},
          {"GLDGRHAS", "Has Altın"},
          {"AA", "Aynı Ad"},
          {"ZZ", "Aynı Ad"},
          {"BEL", "BEL"},
          {"IQDTRY", "Irak Dinarı"},
          {"ING", "İngiliz Altını"},
          {"LONG", "LONG"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<OfferedInstrument> offered = offeredInstruments(c.answer);
        // ASSERT on the size first, so the loop never indexes past either list.
        ASSERT_EQ(offered.size(), c.expected.size());
        for (std::size_t i = 0; i < offered.size(); ++i) {
            EXPECT_EQ(offered[i].symbol, c.expected[i].symbol) << i;
            EXPECT_EQ(offered[i].name, c.expected[i].name) << i;
        }
    }
}

// However many instruments an answer holds, the list stays short enough to fill at once; the
// known ones come first in it.
TEST(OfferedInstruments, AnAnswerOfManyInstrumentsIsCutAfterTheKnownOnes)
{
    SourceAnswer answer;
    SourceRecord record;
    // 5000 unknown records come before the one known symbol, which has no name of its own and is
    // last in the answer.
    for (int i = 0; i < 5000; ++i) {
        record.symbol = "X" + std::to_string(i);
        record.name = "Ad " + std::to_string(i);
        answer.records.push_back(record);
    }
    record.symbol = "GLDGR";
    record.name.clear();
    answer.records.push_back(record);
    const std::vector<OfferedInstrument> offered = offeredInstruments(answer);
    ASSERT_EQ(offered.size(), kMaxOfferedSymbols);
    // Though last in the answer, GLDGR heads the cut list under the widget's name.
    EXPECT_EQ(offered.front(), (OfferedInstrument {"GLDGR", "Altın"}));
}

} // namespace
} // namespace zelora
