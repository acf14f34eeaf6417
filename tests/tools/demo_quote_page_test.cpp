/*
 * Renders demo quote pages from seeded DemoPriceModel quotes at a fixed moment, then reads them
 * back the way the widget does, by cutting out the JSON array after the marker. The tests check
 * the page's size and shape, the fields and price order of every record, the names and price
 * levels of the symbols the widget's rows show, and the mix of string and number prices. They also
 * check that the model drifts on each step, stays near its levels over a long run, and repeats
 * itself for the same seed.
 */
#include "quote/instrument_names.h"
#include "tools/demo_price_model.h"
#include "tools/demo_quote_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace zelora {
namespace {

// Every record's tarih and saat come from this moment, written as "15.06.2017" and "14:05:09".
const QDateTime kNow(QDate(2017, 6, 15), QTime(14, 5, 9));
const QByteArray kMarker = "var $altinData = ";
// Only records with these three symbols are kept by widgetRecords.
const QStringList kWidgetSymbols {"EURTRY", "USDTRY", "GLDGR"};

// Cuts the array out the way the widget does: from the marker to the first "];".
QJsonArray quoteArray(const QByteArray &page)
{
    const qsizetype start = page.indexOf(kMarker);
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value; a failure is recorded and parsing goes on.
    EXPECT_GE(start, 0);
    const qsizetype end = page.indexOf("];", start);
    EXPECT_GT(end, start);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        page.mid(start + kMarker.size(), end + 1 - start - kMarker.size()), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isArray());
    return document.array();
}

std::map<QString, QJsonObject> widgetRecords(const QByteArray &page)
{
    std::map<QString, QJsonObject> found;
    for (const QJsonValue &value : quoteArray(page)) {
        const QJsonObject record = value.toObject();
        // A later record with the same symbol would replace an earlier one; the first test shows
        // that no symbol repeats.
        if (kWidgetSymbols.contains(record.value("sembolkisa").toString()))
            found[record.value("sembolkisa").toString()] = record;
    }
    return found;
}

double number(const QJsonObject &record, const char *name)
{
    const QJsonValue value = record.value(QLatin1String(name));
    // A price may be a JSON string or a number, and both are read as a double; text that cannot be
    // read gives 0.
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

TEST(DemoQuotePage, HoldsTheMarkerOnceAndAStrictJsonArrayOfManyRecords)
{
    const DemoPriceModel model(7);
    const QByteArray page = renderDemoQuotePage(model.quotes(), kNow);

    // The whole page must be between 100 and 300 KiB.
    EXPECT_GE(page.size(), 100 * 1024);
    EXPECT_LE(page.size(), 300 * 1024);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(page.count(kMarker), 1);
    EXPECT_TRUE(page.contains("NOT real"));

    const QJsonArray records = quoteArray(page);
    // At least 140 records, each with its own symbol, all twelve named fields, a positive buy
    // below its sell, and a low no higher than its high.
    ASSERT_GE(records.size(), 140);
    QSet<QString> symbols;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        SCOPED_TRACE(record.value("sembolkisa").toString().toStdString());
        EXPECT_FALSE(symbols.contains(record.value("sembolkisa").toString()));
        symbols.insert(record.value("sembolkisa").toString());
        EXPECT_GE(record.size(), 12);
        for (const char *name :
             {"sembol", "sembolkisa", "aciklama", "alis", "satis", "yuzdedegisim", "degisim",
              "dusuk", "yuksek", "kapanis", "tarih", "saat"})
            EXPECT_TRUE(record.contains(QLatin1String(name))) << name;
        EXPECT_GT(number(record, "alis"), 0);
        EXPECT_LT(number(record, "alis"), number(record, "satis"));
        EXPECT_LE(number(record, "dusuk"), number(record, "yuksek"));
        EXPECT_EQ(record.value("tarih").toString(), "15.06.2017");
        EXPECT_EQ(record.value("saat").toString(), "14:05:09");
    }
}

// Every symbol a row of the widget can show, with the widget's name for it and the range its
// made-up price starts in: today's levels, give or take a few percent.
TEST(DemoQuotePage, ServesEveryRowSymbolByItsNameAtTodaysLevelsInStrings)
{
    const DemoPriceModel model(7);
    const QByteArray page = renderDemoQuotePage(model.quotes(), kNow);
    std::map<QString, QJsonObject> records;
    for (const QJsonValue &value : quoteArray(page))
        records[value.toObject().value("sembolkisa").toString()] = value.toObject();

    struct Case
    {
        const char *symbol;
        const char *name;
        double low, high;
        int decimals;
    };
    // low is checked against the buy price and high against the sell price. decimals is the number
    // of digits after the dot in the buy string.
    const Case cases[] = {
        {"EURTRY", "Euro", 48, 52, 4},
        {"USDTRY", "Dolar", 41, 45, 4},
        {"GLDGR", "Altın", 5500, 6100, 2},
        {"GBPTRY", "Sterlin", 54, 60, 4},
        {"CHFTRY", "İsviçre Frangı", 50, 58, 4},
        {"JPYTRY", "Japon Yeni", 0.25, 0.31, 4},
        {"SARTRY", "Suudi Riyali", 10.5, 12.5, 4},
        {"GLDGRHAS", "Has Altın", 5450, 6100, 2},
        {"CEYREKALTIN", "Çeyrek Altın", 9500, 11000, 2},
        {"YARIMALTIN", "Yarım Altın", 19000, 22000, 2},
        // The coin the widest price of a row comes from: over 40.000 TL.
        {"TAMALTIN", "Tam Altın", 40000, 44000, 2},
        {"ATAALTIN", "Ata Altın", 40000, 45000, 2},
        {"RESATALTIN", "Reşat Altın", 40000, 46000, 2},
        {"XAGGR", "Gümüş", 70, 80, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol);
        ASSERT_TRUE(records.count(QLatin1String(c.symbol)));
        const QJsonObject &record = records.at(QLatin1String(c.symbol));
        EXPECT_EQ(record.value("aciklama").toString(), QString::fromUtf8(c.name));
        for (const char *name : {"alis", "satis", "yuzdedegisim"})
            EXPECT_TRUE(record.value(QLatin1String(name)).isString()) << name;
        const QString buy = record.value("alis").toString();
        // For "43.1234" this gives 7 − 2 − 1 = 4. With no dot, indexOf returns −1 and the whole
        // length is counted.
        EXPECT_EQ(buy.size() - buy.indexOf('.') - 1, c.decimals) << buy.toStdString();
        EXPECT_GT(number(record, "alis"), c.low);
        EXPECT_LT(number(record, "satis"), c.high);
        // The HTML table names the row too, so a reader of the page sees what the widget shows.
        EXPECT_TRUE(page.contains("title=\"" + QByteArray(c.name) + "\""));
    }
}

// Every symbol the widget has a name for can be chosen for a row and tried on the demo feed.
TEST(DemoQuotePage, ServesEveryKnownSymbolUnderTheWidgetsName)
{
    const QByteArray page = renderDemoQuotePage(DemoPriceModel(7).quotes(), kNow);
    std::map<QString, QString> names;
    for (const QJsonValue &value : quoteArray(page))
        names[value.toObject().value("sembolkisa").toString()]
            = value.toObject().value("aciklama").toString();
    // The known symbols and names are string views, so each is turned into a QString from its data
    // and size.
    for (const KnownInstrument &known : knownInstruments()) {
        const QString symbol = QString::fromUtf8(known.symbol.data(), known.symbol.size());
        SCOPED_TRACE(symbol.toStdString());
        ASSERT_TRUE(names.count(symbol));
        EXPECT_EQ(names.at(symbol), QString::fromUtf8(known.name.data(), known.name.size()));
    }
}

TEST(DemoQuotePage, NumbersAndStringsAreMixedAcrossTheRecords)
{
    const DemoPriceModel model(7);
    int textPrices = 0;
    int numberPrices = 0;
    for (const QJsonValue &value : quoteArray(renderDemoQuotePage(model.quotes(), kNow))) {
        const QJsonValue buy = value.toObject().value("alis");
        // Each record adds 1 to at most one of the counts: isDouble holds for a JSON number and
        // isString for text.
        textPrices += buy.isString();
        numberPrices += buy.isDouble();
    }
    EXPECT_GT(textPrices, 20);
    EXPECT_GT(numberPrices, 20);
}

TEST(DemoPriceModel, PricesDriftOnEveryPageAndTheChangeTurnsBothWays)
{
    DemoPriceModel model(11);
    // The first page is rendered before any step, so the first comparison is against the model's
    // starting prices.
    std::map<QString, QJsonObject> previous
        = widgetRecords(renderDemoQuotePage(model.quotes(), kNow));
    std::map<QString, int> moves, rises, falls;
    constexpr int kPages = 60;
    for (int i = 0; i < kPages; ++i) {
        model.step();
        const auto current = widgetRecords(renderDemoQuotePage(model.quotes(), kNow));
        for (const QString &symbol : kWidgetSymbols) {
            const QJsonObject &now = current.at(symbol);
            // QJsonValue also compares type, so a price that turns from string into number counts
            // as a move too.
            moves[symbol] += now.value("alis") != previous.at(symbol).value("alis");
            rises[symbol] += number(now, "yuzdedegisim") > 0;
            falls[symbol] += number(now, "yuzdedegisim") < 0;
        }
        previous = current;
    }
    for (const QString &symbol : kWidgetSymbols) {
        SCOPED_TRACE(symbol.toStdString());
        // kPages × 9 / 10 = 54, so each symbol's buy price must change on more than 54 of the 60
        // pages.
        EXPECT_GT(moves[symbol], kPages * 9 / 10);
        EXPECT_GT(rises[symbol], 0);
        EXPECT_GT(falls[symbol], 0);
    }
}

TEST(DemoPriceModel, StaysNearThePreviousCloseOverALongRun)
{
    DemoPriceModel model(3);
    // After 20000 steps every quote's change must stay under 2 percent either way, and its buy
    // price must stay between its low and high.
    for (int i = 0; i < 20000; ++i)
        model.step();
    for (const DemoQuote &quote : model.quotes()) {
        SCOPED_TRACE(quote.instrument->shortSymbol.toStdString());
        EXPECT_LT(std::abs(quote.changePercent()), 2.0);
        EXPECT_LE(quote.low, quote.buy());
        EXPECT_GE(quote.high, quote.buy());
    }
}

TEST(DemoPriceModel, TheSameSeedGivesTheSamePrices)
{
    // a and b share a seed and must render byte for byte the same after one step, while c, with
    // another seed, must differ.
    DemoPriceModel a(5), b(5), c(6);
    a.step();
    b.step();
    c.step();
    EXPECT_EQ(renderDemoQuotePage(a.quotes(), kNow), renderDemoQuotePage(b.quotes(), kNow));
    EXPECT_NE(renderDemoQuotePage(a.quotes(), kNow), renderDemoQuotePage(c.quotes(), kNow));
}

} // namespace
} // namespace zelora
