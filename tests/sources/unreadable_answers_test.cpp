// Answers that are not the source's format: whatever comes, the reader says which source could not
// be read and gives no record.
#include "sources/source_readers.h"
#include "sources/source_texts.h"
#include "tests/sources/source_fixtures.h"

#include <gtest/gtest.h>

namespace zelora {
namespace {

// The fixed read time passed to every call; expectUnreadable checks that the answer carries this
// same value, so a reader that stamps its own clock fails every case.
const QDateTime kReadAt(QDate(2026, 6, 19), QTime(13, 40), QTimeZone::utc());

// One answer a reader must refuse: the format asked for, the bytes given, and a label that
// SCOPED_TRACE prints when that case fails.
struct BadAnswer
{
    SourceFormat format;
    QByteArray body;
    const char *what;
};

// A body the reader accepts whole; its every shorter prefix must then be refused.
struct GoodAnswer
{
    SourceFormat format;
    QByteArray body;
};

// The name a reader is expected to report for each format; both Altinkaynak formats share one
// name, and QuotePage is in none of these cases and takes the return after the switch.
const char *sourceOf(SourceFormat format)
{
    switch (format) {
    case SourceFormat::AltinkaynakGold:
    case SourceFormat::AltinkaynakCurrency:
        return "Altınkaynak";
    case SourceFormat::TruncgilToday:
        return "Truncgil Finans";
    case SourceFormat::TcmbBulletin:
        return "TCMB";
    case SourceFormat::QuotePage:
        break;
    }
    return "";
}

// The four checks together: refused, no records at all, the source named, and the read time kept.
void expectUnreadable(const SourceAnswer &answer, SourceFormat format)
{
    EXPECT_EQ(answer.outcome, SourceOutcome::Unreadable);
    EXPECT_TRUE(answer.records.empty());
    EXPECT_EQ(answer.sourceName, sourceOf(format));
    EXPECT_EQ(answer.readAt, kReadAt);
}

TEST(UnreadableAnswers, ErrorPagesBotChecksAndChangedLayoutsAreUnreadableWithTheSourceNamed)
{
    using enum SourceFormat;
    // Bodies are reused across formats, so one source's good answer is another's bad one, as the
    // TruncgilToday object given to the AltinkaynakCurrency reader.
    const QByteArray html = test::fixtureAnswer("altinkaynak-error.html");
    const QByteArray botCheck = test::fixtureAnswer("truncgil-bot-check.html");
    const QByteArray notFound = test::fixtureAnswer("tcmb-error.html");
    const QByteArray currency = test::capturedAnswer("altinkaynak-currency-2026-06-29.json");
    const QByteArray bulletin = test::capturedAnswer("tcmb-today-2020-10-08.xml");
    const QByteArray today = test::fixtureAnswer("truncgil-today.json");
    // Besides foreign formats, the inline cases are well formed but short of a usable answer, such
    // as an array holding only the dollar ounce or a complete bulletin followed by a second root.
    const BadAnswer cases[] = {
        {AltinkaynakGold, html, "HTML error page"},
        {AltinkaynakCurrency, botCheck, "bot check"},
        {AltinkaynakCurrency, test::fixtureAnswer("altinkaynak-changed-layout.json"), "object"},
        {AltinkaynakCurrency, today, "another source's object"},
        {AltinkaynakGold, "[]", "empty array"},
        {AltinkaynakGold, R"([{"Kod":"XAUUSD","Alis":"3.352,10"}])", "only the dollar ounce"},
        {AltinkaynakCurrency, R"([{"Aciklama":"Dolar"}, 5, null])", "no element with a code"},
        {AltinkaynakCurrency, "", "empty body"},
        {AltinkaynakCurrency, "null", "JSON null"},
        {TruncgilToday, botCheck, "bot check"},
        {TruncgilToday, html, "HTML error page"},
        {TruncgilToday, test::fixtureAnswer("truncgil-changed-layout.json"), "array"},
        {TruncgilToday, currency, "another source's array"},
        {TruncgilToday, R"({"Update_Date":"2026-06-19 16:10:00"})", "no instrument"},
        {TruncgilToday, R"({"USD":{"Buying":"46,48"}})", "renamed members"},
        {TruncgilToday, R"({"ons":{"Alış":"89","Satış":"$3.353,41"}})", "only the dollar ounce"},
        {TruncgilToday, "", "empty body"},
        {TcmbBulletin, notFound, "HTML error page"},
        {TcmbBulletin, botCheck, "bot check"},
        {TcmbBulletin, test::fixtureAnswer("tcmb-changed-layout.xml"), "renamed root"},
        {TcmbBulletin, currency, "JSON"},
        {TcmbBulletin, R"(<Tarih_Date Tarih="31.02.2026"><Currency Kod="USD"/></Tarih_Date>)",
         "no such date"},
        {TcmbBulletin, R"(<Tarih_Date><Currency Kod="USD"/></Tarih_Date>)", "no date"},
        {TcmbBulletin, R"(<Tarih_Date Tarih="19.06.2026"></Tarih_Date>)", "no currency"},
        {TcmbBulletin, R"(<Tarih_Date Tarih="19.06.2026"><Currency Kod="USD"/></Tarih_Date><x/>)",
         "a second root"},
        {TcmbBulletin, "", "empty body"},
    };
    for (const BadAnswer &c : cases) {
        // One loop runs every case, so the label is what tells a failure's case apart.
        SCOPED_TRACE(c.what);
        expectUnreadable(readSourceAnswer(c.format, c.body, kReadAt), c.format);
    }
    // The hint is built from the reported name alone, so this checks the user-facing text through
    // the name the TcmbBulletin reader gives.
    EXPECT_EQ(unreadableSourceHint(readSourceAnswer(TcmbBulletin, notFound, kReadAt).sourceName),
              "Kaynak okunamadı: TCMB");
}

TEST(UnreadableAnswers, EveryAnswerCutShortIsUnreadableNeverReadInPart)
{
    using enum SourceFormat;
    const GoodAnswer answers[] = {
        {AltinkaynakCurrency, test::capturedAnswer("altinkaynak-currency-2026-06-29.json")},
        {AltinkaynakGold, test::fixtureAnswer("altinkaynak-gold-new-codes.json")},
        {TruncgilToday, test::fixtureAnswer("truncgil-today.json")},
        {TcmbBulletin, test::capturedAnswer("tcmb-today-2020-10-08.xml")},
        {TcmbBulletin, test::capturedAnswer("tcmb-bulletin-2013-04-22-iso-8859-9.xml")},
    };
    for (const GoodAnswer &a : answers) {
        SCOPED_TRACE(sourceOf(a.format));
        // ASSERT ends the whole test if a full body is itself refused, since the prefix checks
        // after it would then prove nothing.
        ASSERT_EQ(readSourceAnswer(a.format, a.body, kReadAt).outcome, SourceOutcome::Read);
        // Trimmed size, so trailing whitespace may be cut without failing: a 10-byte body ending
        // in one line break trims to 9, and only prefixes of length 0 to 8 are tried.
        const qsizetype whole = a.body.trimmed().size();
        // Length 0 is included, so the empty prefix of each body must be refused too.
        for (qsizetype length = 0; length < whole; ++length) {
            const SourceAnswer cut = readSourceAnswer(a.format, a.body.first(length), kReadAt);
            // ADD_FAILURE rather than ASSERT keeps the loop going, so every length that still
            // reads is reported with its number.
            if (cut.outcome != SourceOutcome::Unreadable)
                ADD_FAILURE() << "read when cut at " << length;
        }
    }
}

} // namespace
} // namespace zelora
