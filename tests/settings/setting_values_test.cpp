/*
 * Tests how settings texts are read and written. The table tests pass raw attribute texts to
 * readWindowLayer, readOpacity and readQuoteSource and check each value they return and whether a
 * refusal text came with it. The fixture tests run a SettingsModel over a file in a temporary
 * directory: they write a document or raw bytes first, let the model read and change it, and then
 * read the file back. The model saves when it is destroyed, so each test closes a scope before it
 * checks the file, and a fresh model shows what a later run would read.
 */
#include "settings/config_writer.h"
#include "quote/board_rows.h"
#include "settings/setting_values.h"
#include "settings/settings_model.h"
#include "tests/support/file_bytes.h"

#include <QFile>
#include <span>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Marks a missing attribute in the case tables, which is not the same as an attribute that is
// present with empty text.
constexpr std::optional<const char16_t *> kAbsent = std::nullopt;

// Turns a table entry into what the readers take: absent stays absent and any literal becomes a
// QString, so u"" gives a present, empty text.
std::optional<QString> textOf(std::optional<const char16_t *> text)
{
    return text ? std::optional<QString>(QString::fromUtf16(*text)) : std::nullopt;
}

struct LayerCase
{
    std::optional<const char16_t *> text;
    WindowLayer expected;
    // True when the reader must return a non-empty refusal text along with the fallback value.
    bool refused;
};

TEST(SettingValuesRead, WindowLayerTable)
{
    // Only the three exact lower-case words are accepted. A different case, a leading blank,
    // trailing line ends or an empty text are refused and fall back to Normal, while an absent
    // value gives Normal with no refusal.
    const LayerCase cases[] = {
        {kAbsent, WindowLayer::Normal, false},     {u"normal", WindowLayer::Normal, false},
        {u"above", WindowLayer::Above, false},     {u"below", WindowLayer::Below, false},
        {u"Above", WindowLayer::Normal, true},     {u" above", WindowLayer::Normal, true},
        {u"", WindowLayer::Normal, true},          {u"top", WindowLayer::Normal, true},
        {u"below\r\n", WindowLayer::Normal, true},
    };
    for (const LayerCase &c : cases) {
        SCOPED_TRACE(textOf(c.text).value_or(QStringLiteral("<absent>")).toStdString());
        const auto read = readWindowLayer(textOf(c.text));
        EXPECT_EQ(read.value, c.expected);
        EXPECT_EQ(!read.refusal.isEmpty(), c.refused);
    }
    // Each layer's written text must read back as the same layer, so the writer and the reader
    // agree on spelling.
    for (WindowLayer layer : {WindowLayer::Normal, WindowLayer::Above, WindowLayer::Below})
        EXPECT_EQ(readWindowLayer(windowLayerText(layer)).value, layer);
}

struct OpacityCase
{
    std::optional<const char16_t *> text;
    int expected;
    bool refused;
};

TEST(SettingValuesRead, OpacityTable)
{
    // Accepted values run from 40 to 100 in steps of 5. A leading blank and a 0x prefix are
    // allowed, so "0x50" reads as 80. Values out of range ("35", "105"), off the step ("42"),
    // signed, fractional, with a suffix, not numeric or beyond int range fall back to 95 with a
    // refusal.
    const OpacityCase cases[] = {
        {kAbsent, 95, false}, {u"95", 95, false},  {u"40", 40, false},   {u"100", 100, false},
        {u"75", 75, false},   {u" 60", 60, false}, {u"0x50", 80, false}, {u"35", 95, true},
        {u"105", 95, true},   {u"42", 95, true},   {u"-50", 95, true},   {u"", 95, true},
        {u"0.5", 95, true},   {u"50%", 95, true},  {u"fifty", 95, true}, {u"2147483648", 95, true},
    };
    for (const OpacityCase &c : cases) {
        SCOPED_TRACE(textOf(c.text).value_or(QStringLiteral("<absent>")).toStdString());
        const auto read = readOpacity(textOf(c.text));
        EXPECT_EQ(read.value, c.expected);
        EXPECT_EQ(!read.refusal.isEmpty(), c.refused);
    }
}

struct SourceCase
{
    std::optional<const char16_t *> text;
    std::optional<const char16_t *> expected;
    bool refused;
};

TEST(SettingValuesRead, QuoteSourceTable)
{
    // Empty or blank text means the built-in source, with no refusal. The scheme is lower-cased
    // while the host keeps its case, and a bare host with a port or a bracketed IPv6 address is
    // kept. A scheme other than http or https, port 0, a path, user info or a blank inside the
    // text is refused.
    const SourceCase cases[] = {
        {kAbsent, kAbsent, false},
        {u"", kAbsent, false},
        {u"  ", kAbsent, false},
        {u"quotes.example:8080", u"quotes.example:8080", false},
        {u"HTTPS://Quotes.Example", u"https://Quotes.Example", false},
        {u"http://127.0.0.1:18080", u"http://127.0.0.1:18080", false},
        {u"[::1]:9000", u"[::1]:9000", false},
        {u"ftp://quotes.example", kAbsent, true},
        {u"quotes.example:0", kAbsent, true},
        {u"quotes.example/altin/", kAbsent, true},
        {u"user@quotes.example", kAbsent, true},
        {u"quotes example", kAbsent, true},
    };
    for (const SourceCase &c : cases) {
        SCOPED_TRACE(textOf(c.text).value_or(QStringLiteral("<absent>")).toStdString());
        const auto read = readQuoteSource(textOf(c.text));
        EXPECT_EQ(read.value, textOf(c.expected));
        EXPECT_EQ(!read.refusal.isEmpty(), c.refused);
    }
}

ConfigDocument documentWith(const QList<ConfigElement> &elements)
{
    return ConfigDocument(elements);
}

class SettingValuesModelTest : public testing::Test
{
protected:
    QString file() const { return temp.filePath(QStringLiteral("Zelora.cfg")); }
    // Writes the document as the program would and remembers it in stored, so a test can later
    // check that a run which changed nothing left the file equal to it.
    void load(const ConfigDocument &document)
    {
        test::writeFileBytes(file(), writeConfig(u"config", document));
        stored = document;
    }
    void write(const QByteArray &bytes) const { test::writeFileBytes(file(), bytes); }
    QByteArray read() const { return test::fileBytes(file()); }
    // Parses the file apart from the model, with the same root name, so comparisons see what is on
    // disk rather than what the model holds.
    ConfigDocument reread() const
    {
        XmlConfig config;
        config.setRootName(QStringLiteral("config"));
        EXPECT_TRUE(config.setFilename(file()));
        return config.document();
    }
    // Each call builds a new model over the temporary directory, which reads the file as it is at
    // that moment.
    std::unique_ptr<SettingsModel> model()
    {
        return std::make_unique<SettingsModel>(temp.path(), reporter);
    }

    QTemporaryDir temp;
    SettingsReporter reporter;
    ConfigDocument stored;
};

// Refused values apply their defaults, are told once each, and stay in the file until the user
// changes that setting.
TEST_F(SettingValuesModelTest, RefusedValuesStayUntilChanged)
{
    // Every value here except window top and left is refused by its reader: opacity 3 is out of
    // range, gopher is not an allowed scheme and sky is not a layer.
    load(documentWith(
        {{QStringLiteral("look"), {{QStringLiteral("opacity"), QStringLiteral("3")}}},
         {QStringLiteral("source"), {{QStringLiteral("quote"), QStringLiteral("gopher://x")}}},
         {QStringLiteral("window"),
          {{QStringLiteral("top"), QStringLiteral("5")},
           {QStringLiteral("left"), QStringLiteral("7")},
           {QStringLiteral("layer"), QStringLiteral("sky")}}}}));
    {
        auto settings = model();
        // The report has one line per refused setting, in the order window, look, source, not in
        // the order of the file's elements.
        EXPECT_EQ(reporter.lines(),
                  (QStringList {
                      "zelora: window/layer \"sky\" in the settings file cannot be used (not one "
                      "of normal, above, below); normal applies",
                      "zelora: look/opacity \"3\" in the settings file cannot be used (not a "
                      "percentage from 40 to 100 in steps of 5); 95 applies",
                      "zelora: source/quote \"gopher://x\" in the settings file cannot be used "
                      "(the scheme 'gopher' is neither http nor https); the built-in source "
                      "applies"}));
        EXPECT_EQ(settings->windowLayer(), WindowLayer::Normal);
        EXPECT_EQ(settings->opacity(), kDefaultOpacity);
        EXPECT_EQ(settings->quoteSource(), std::nullopt);
        // quoteSourceText keeps the refused text for display, while quoteSource reports the
        // built-in source.
        EXPECT_EQ(settings->quoteSourceText(), QStringLiteral("gopher://x"));
        // Choosing what already applies changes nothing.
        settings->setWindowLayer(WindowLayer::Normal);
        settings->setOpacity(kDefaultOpacity);
        // A refused source returns its refusal text and leaves the stored text as it was.
        EXPECT_FALSE(settings->setQuoteSource(QStringLiteral("nowhere/at/all")).isEmpty());
    }
    // Nothing really changed, so the file must read back exactly as loaded, refused values
    // included.
    EXPECT_EQ(reread(), stored);

    // A real change to the layer rewrites the file, but only that attribute: the refused opacity
    // and the window position stay as they were.
    model()->setWindowLayer(WindowLayer::Below);
    const ConfigDocument after = reread();
    EXPECT_EQ(after.value(u"window/layer"), QStringLiteral("below"));
    EXPECT_EQ(after.value(u"look/opacity"), QStringLiteral("3"));
    EXPECT_EQ(after.value(u"window/left"), QStringLiteral("7"));
}

TEST_F(SettingValuesModelTest, ChangesAreStoredAsTheFileWritesThem)
{
    {
        auto settings = model();
        settings->setOpacity(63); // the slider's steps: the nearest one
        EXPECT_EQ(settings->opacity(), 65);
        // Below 40 the value is raised to 40.
        settings->setOpacity(10);
        EXPECT_EQ(settings->opacity(), 40);
        // Blanks at both ends are trimmed and the scheme is lower-cased before the source is
        // stored.
        EXPECT_TRUE(settings->setQuoteSource(QStringLiteral(" HTTP://q.example:81 ")).isEmpty());
        EXPECT_EQ(settings->quoteSource(), QStringLiteral("http://q.example:81"));
        // An empty text clears the source back to the built-in one, without a refusal.
        EXPECT_TRUE(settings->setQuoteSource(QString()).isEmpty());
        EXPECT_EQ(settings->quoteSource(), std::nullopt);
        settings->setWindowLayer(WindowLayer::Above);
    }
    // The cleared source reads back with no text, and a fresh model sees every change the first
    // one made, with nothing reported.
    EXPECT_EQ(reread().value(u"source/quote"), QString());
    auto again = model();
    EXPECT_EQ(again->windowLayer(), WindowLayer::Above);
    EXPECT_EQ(again->opacity(), 40);
    EXPECT_EQ(again->quoteSource(), std::nullopt);
    EXPECT_EQ(reporter.text(), "");
}

// A 33-character symbol, which the row reader refuses, as the expected rows below show.
const QByteArray kLong = QByteArray(33, 'X');
// Written in the program's own layout: row1 is usable, row2 is too long and row3 holds an escaped
// tab.
const QByteArray kRowsFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                             "  <board row1=\"TAMALTIN\" row2=\""
    + kLong + "\" row3=\"GLD&#9;GR\"/>\r\n</config>\r\n";

TEST_F(SettingValuesModelTest, RowsReadTheUsableSymbolsAndReadingNeverWrites)
{
    // A read-only model reads the rows and never creates or rewrites the file.
    const auto readOnly = [this] {
        return SettingsModel(temp.path(), reporter, SettingsModel::Access::ReadOnly).rows();
    };
    EXPECT_EQ(readOnly(), defaultRowSymbols());
    EXPECT_FALSE(QFile::exists(file())) << "reading made a file";
    write(kRowsFile);
    // The refused row2 comes back as USDTRY and row3 as GLDGR, while the file's bytes stay as
    // written.
    EXPECT_EQ(readOnly(), (RowSymbols {"TAMALTIN", "USDTRY", "GLDGR"}));
    EXPECT_EQ(read(), kRowsFile);
    // An empty row text and a file that is not XML both give the default rows.
    write("<config><board row1=\"\"/></config>");
    EXPECT_EQ(readOnly(), defaultRowSymbols());
    write("not a settings file");
    EXPECT_EQ(readOnly(), defaultRowSymbols());
    EXPECT_EQ(read(), "not a settings file");
}

// Only the rows the user changed are written: a bad value of a row left alone stays as it was.
TEST_F(SettingValuesModelTest, StoringWritesOnlyTheChangedRows)
{
    write(kRowsFile);
    {
        auto settings = model();
        // Storing the rows as they already read is no change. In the next call row2 equals the
        // value the model already holds, so only row1 and row3 count as changed and row2's
        // over-long text is left in the file.
        settings->setRows(settings->rows());
        settings->setRows({"CEYREKALTIN", "USDTRY", "XAGGR"});
    }
    EXPECT_EQ(read(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
              "  <board row1=\"CEYREKALTIN\" row2=\""
                  + kLong + "\" row3=\"XAGGR\"/>\r\n</config>\r\n");
    EXPECT_EQ(model()->rows(), (RowSymbols {"CEYREKALTIN", "USDTRY", "XAGGR"}));
}

// Whatever the model is asked to keep, the file it writes reads back as what it keeps: texts that
// the reader would refuse or a display would trip over are refused before they are stored.
TEST_F(SettingValuesModelTest, EveryStoredValueReadsBack)
{
    // In the middle: a blank-like character at either end is trimmed from a typed source.
    const std::string unwelcome[] = {
        "A\xEF\xBF\xBE" "B", "A\xEF\xBF\xBF" "B", "A\xEF\xB7\x90" "B", "A\xF4\x8F\xBF\xBF" "B",
        "A\xE2\x80\xAE" "B", "A\xE2\x81\xA6" "B", "A\xE2\x80\x8F" "B", "A\xD8\x9C" "B",
        "A\xE2\x80\xA8" "B", "A\xE2\x80\xA9" "B", "A\x01" "B",         "A\xC2\x85" "B",
    };
    // Only as bytes: a QString would already hold U+FFFD in their place.
    const std::string invalid[] = {"A\xFF", "A\xC0\x80", "A\xED\xA0\x80", "A\xE2\x82"};
    const std::string welcome[] = {"GLDGR", "XU100", "ÇEYREK", "金", "A&B<\"'>", "\xF0\x9F\x92\xB0"};
    // Both groups must be refused everywhere a symbol is stored. As a row the whole set is refused
    // and the rows stay the defaults; in an alert the alert is dropped.
    for (const auto &symbols : {std::span<const std::string>(unwelcome), std::span<const std::string>(invalid)}) {
        for (const std::string &symbol : symbols) {
            SCOPED_TRACE(testing::PrintToString(symbol));
            EXPECT_FALSE(isUsableRowSymbol(symbol));
            auto settings = model();
            settings->setRows({symbol, "USDTRY", "GLDGR"});
            EXPECT_EQ(settings->rows(), defaultRowSymbols());
            settings->setAlerts({storedAlertFor({symbol, AlertSide::Buy, AlertDirection::AtLeast, 1})});
            EXPECT_TRUE(settings->alerts().empty());
            // The span's data pointer tells the two groups apart; only the first group is also
            // tried as a quote source.
            if (symbols.data() == unwelcome) {
                EXPECT_FALSE(settings->setQuoteSource(QString::fromUtf8(symbol.c_str())).isEmpty());
            }
        }
    }
    for (const std::string &symbol : welcome) {
        SCOPED_TRACE(symbol);
        // The fractional limit checks that the alert amount reads back exactly.
        const AlertRule rule {symbol, AlertSide::Sell, AlertDirection::AtMost, 1234.5678};
        {
            auto settings = model();
            settings->setRows({symbol, symbol, "GLDGR"});
            settings->setAlerts({storedAlertFor(rule)});
            settings->setOpacity(45);
            // Other settings change at the same time so the file holds several elements, and a
            // negative coordinate is stored as well.
            settings->setWindowPosition({-3, 9});
        }
        auto again = model();
        EXPECT_EQ(again->rows(), (RowSymbols {symbol, symbol, "GLDGR"}));
        ASSERT_EQ(again->alerts().size(), 1u);
        EXPECT_EQ(again->alerts().front().rule, rule);
        EXPECT_EQ(again->opacity(), 45);
    }
    // No accepted value may cause a report when the file is read back.
    EXPECT_EQ(reporter.text(), "");
}

} // namespace
} // namespace zelora
