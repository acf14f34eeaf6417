/*
 * Checks how each widget setting is read from its stored text and written back through
 * WidgetSettings. The table tests pass optional text to the read functions and compare the value
 * applied with whether a refusal message came back. The fixture tests write a ConfigDocument to a
 * temporary file, open it with XmlConfig, and watch how the WidgetSettings setters change that
 * document. Reading never writes, and refused values fall back to defaults without being removed.
 * The last test flushes and rereads the file to show that changes survive into a new XmlConfig.
 */
#include "settings/config_writer.h"
#include "settings/widget_settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Marks a case whose stored text is missing entirely, as opposed to present but empty.
constexpr std::optional<const char16_t *> kAbsent = std::nullopt;

// Turns a case's optional literal into the optional QString the readers take; an absent literal
// stays std::nullopt, and any present one becomes a QString, even an empty one.
std::optional<QString> textOf(std::optional<const char16_t *> text)
{
    return text ? std::optional<QString>(QString::fromUtf16(*text)) : std::nullopt;
}

struct LayerCase
{
    std::optional<const char16_t *> text;
    WindowLayer expected;
    // True when the read must return a non-empty refusal message along with the fallback value.
    bool refused;
};

TEST(WidgetSettingsRead, WindowLayerTable)
{
    // Only the exact lower-case words are accepted. A capital, a leading blank, an empty text, an
    // unknown word or a trailing CR LF is refused and falls back to Normal, while a missing text
    // gives Normal without a refusal.
    const LayerCase cases[] = {
        {kAbsent, WindowLayer::Normal, false},     {u"normal", WindowLayer::Normal, false},
        {u"above", WindowLayer::Above, false},     {u"below", WindowLayer::Below, false},
        {u"Above", WindowLayer::Normal, true},     {u" above", WindowLayer::Normal, true},
        {u"", WindowLayer::Normal, true},          {u"top", WindowLayer::Normal, true},
        {u"below\r\n", WindowLayer::Normal, true},
    };
    for (const LayerCase &c : cases) {
        // Labels any failure with the case's text, or with <absent> for a missing one.
        SCOPED_TRACE(textOf(c.text).value_or(QStringLiteral("<absent>")).toStdString());
        const auto read = readWindowLayer(textOf(c.text));
        EXPECT_EQ(read.value, c.expected);
        EXPECT_EQ(!read.refusal.isEmpty(), c.refused);
    }
    // Round trip: the text written for each layer must read back as that same layer.
    for (WindowLayer layer : {WindowLayer::Normal, WindowLayer::Above, WindowLayer::Below})
        EXPECT_EQ(readWindowLayer(windowLayerText(layer)).value, layer);
}

struct OpacityCase
{
    std::optional<const char16_t *> text;
    int expected;
    bool refused;
};

TEST(WidgetSettingsRead, OpacityTable)
{
    // Every accepted value here is a multiple of five from 40 to 100, so 42 is refused as well as
    // 35 and 105. A leading blank is allowed and a 0x prefix is read as hex, so 0x50 gives 80.
    // Refused and missing texts both apply 95, and a value past the int range is refused.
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

TEST(WidgetSettingsRead, QuoteSourceTable)
{
    // An empty or blank source counts as no source and is not refused. The scheme is lower-cased
    // while the host keeps its case, and a bare host and port, an IP address or a bracketed IPv6
    // address is kept; another scheme, port 0, a path, user info or an inner blank is refused.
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
        // Compared as optional QStrings, so a missing expectation means the read must return no
        // source at all.
        EXPECT_EQ(read.value, textOf(c.expected));
        EXPECT_EQ(!read.refusal.isEmpty(), c.refused);
    }
}

ConfigDocument documentWith(const QList<ConfigElement> &elements)
{
    return ConfigDocument(elements);
}

class WidgetSettingsTest : public testing::Test
{
protected:
    // Writes the document to a temporary file and opens it through XmlConfig. An ASSERT failure
    // here only leaves this helper, not the calling test. The written document is kept in stored
    // so a test can check later that nothing was rewritten.
    void load(const ConfigDocument &document)
    {
        const QString file = temp.filePath(QStringLiteral("Zelora.cfg"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(writeConfig(u"config", document));
        out.close();
        // The same root name that writeConfig was given above.
        config.setRootName(QStringLiteral("config"));
        ASSERT_TRUE(config.setFilename(file));
        stored = document;
    }

    QTemporaryDir temp;
    XmlConfig config;
    ConfigDocument stored;
};

// Refused values apply their defaults but stay in the file until the user changes that setting.
TEST_F(WidgetSettingsTest, RefusedValuesStayUntilChanged)
{
    load(documentWith(
        {{QStringLiteral("look"), {{QStringLiteral("opacity"), QStringLiteral("3")}}},
         {QStringLiteral("source"), {{QStringLiteral("quote"), QStringLiteral("gopher://x")}}},
         {QStringLiteral("window"),
          {{QStringLiteral("top"), QStringLiteral("5")},
           {QStringLiteral("left"), QStringLiteral("7")},
           {QStringLiteral("layer"), QStringLiteral("sky")}}}}));
    // Opacity 3, a gopher source and the layer sky are all refused, so each getter gives its
    // default.
    WidgetSettings settings(config);
    EXPECT_EQ(settings.windowLayer(), WindowLayer::Normal);
    EXPECT_EQ(settings.opacity(), kDefaultOpacity);
    EXPECT_EQ(settings.quoteSource(), std::nullopt);
    // Choosing what already applies changes nothing.
    settings.setWindowLayer(WindowLayer::Normal);
    settings.setOpacity(kDefaultOpacity);
    // A refused source returns its message and leaves the file as it was.
    EXPECT_FALSE(settings.setQuoteSource(QStringLiteral("nowhere/at/all")).isEmpty());
    EXPECT_EQ(config.document(), stored);

    // A real change writes only its own key: the refused opacity and the untouched window edges
    // keep their text from the file.
    settings.setWindowLayer(WindowLayer::Below);
    EXPECT_EQ(config.document().value(u"window/layer"), QStringLiteral("below"));
    EXPECT_EQ(config.document().value(u"look/opacity"), QStringLiteral("3"));
    EXPECT_EQ(config.document().value(u"window/left"), QStringLiteral("7"));
}

TEST_F(WidgetSettingsTest, ChangesAreStoredAsTheFileWritesThem)
{
    load(ConfigDocument());
    WidgetSettings settings(config);
    EXPECT_EQ(config.document(), ConfigDocument()); // reading writes nothing
    settings.setOpacity(63); // the slider's steps: the nearest one
    EXPECT_EQ(settings.opacity(), 65);
    settings.setOpacity(10);
    // 10 is below the lowest step, so 40 is stored.
    EXPECT_EQ(config.document().value(u"look/opacity"), QStringLiteral("40"));
    // Blanks around the text are dropped and the scheme is lower-cased before storing; an empty
    // return means the source was accepted.
    EXPECT_TRUE(settings.setQuoteSource(QStringLiteral(" HTTP://q.example:81 ")).isEmpty());
    EXPECT_EQ(config.document().value(u"source/quote"), QStringLiteral("http://q.example:81"));
    // An empty text clears the source and leaves an empty value in the document rather than a
    // refusal.
    EXPECT_TRUE(settings.setQuoteSource(QString()).isEmpty());
    EXPECT_EQ(settings.quoteSource(), std::nullopt);
    EXPECT_EQ(config.document().value(u"source/quote"), QString());
    settings.setWindowLayer(WindowLayer::Above);
    // The values reach the file only at flush; a second XmlConfig then reads them back from disk.
    ASSERT_TRUE(config.flush());

    XmlConfig reread;
    reread.setRootName(QStringLiteral("config"));
    ASSERT_TRUE(reread.setFilename(config.filename()));
    WidgetSettings again(reread);
    EXPECT_EQ(again.windowLayer(), WindowLayer::Above);
    EXPECT_EQ(again.opacity(), 40);
    EXPECT_EQ(again.quoteSource(), std::nullopt);
}

} // namespace
} // namespace zelora
