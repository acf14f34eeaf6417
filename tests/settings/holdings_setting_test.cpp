// The holdings of the settings file: which are used, which are kept as unreadable, what storing
// writes, and the model's holdings/show.
#include "settings/config_reader.h"
#include "settings/holdings_setting.h"
#include "settings/settings_model.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Wraps the given children in <config><holdings>…</holdings></config> and reads them. A read that
// is not Ok fails the calling test, but the document is still returned.
ConfigDocument documentOf(const QByteArray &holdings)
{
    const ConfigReadResult read
        = readConfig("<config><holdings>" + holdings + "</holdings></config>", u"config");
    EXPECT_EQ(read.status, ConfigReadResult::Status::Ok) << holdings.toStdString();
    return read.document;
}

// std::get throws if readHolding refuses the input, so this helper is only given valid holdings.
Holding holding(std::string_view symbol, std::string_view amount,
                std::optional<std::string_view> cost = {})
{
    return std::get<Holding>(readHolding(symbol, amount, cost));
}

// One element and what reading it must give. The refusal is checked only when holding is empty.
struct ReadCase
{
    const char *element;
    std::optional<Holding> holding;
    StoredHoldingRefusal refusal = StoredHoldingRefusal::Number;
};

TEST(HoldingsSetting, ReadsEachHoldingOrSaysWhyItCannot)
{
    using enum StoredHoldingRefusal;
    // Names run from h1 to h50, without leading zeros. A symbol with a space, which alert rules
    // accept, is refused here. The amount must use a decimal point and be above zero. A cost, when
    // given, must be a number written with a point, and an empty cost is refused.
    const ReadCase cases[] = {
        {R"(<h1 symbol="GLDGR" amount="12.5"/>)", holding("GLDGR", "12.5")},
        {R"(<h50 symbol="CEYREKALTIN" amount="3" cost="9800" note="kept"/>)",
         holding("CEYREKALTIN", "3", "9800")},
        {R"(<h2 symbol="AUDTRY" amount="0.25"/>)", holding("AUDTRY", "0.25")},
        {R"(<h1 symbol="Yeni Sembol" amount="1"/>)", {}, Symbol},
        {R"(<h1 amount="1"/>)", {}, Symbol},
        {R"(<h1 symbol="GLDGR"/>)", {}, Amount},
        {R"(<h1 symbol="GLDGR" amount="12,5"/>)", {}, Amount},
        {R"(<h1 symbol="GLDGR" amount="1.500.000"/>)", {}, Amount},
        {R"(<h1 symbol="GLDGR" amount="0"/>)", {}, Amount},
        {R"(<h1 symbol="GLDGR" amount="-2"/>)", {}, Amount},
        {R"(<h1 symbol="GLDGR" amount="2" cost=""/>)", {}, Cost},
        {R"(<h1 symbol="GLDGR" amount="2" cost="2.950,50"/>)", {}, Cost},
        {R"(<h51 symbol="GLDGR" amount="1"/>)", {}, Number},
        {R"(<h0 symbol="GLDGR" amount="1"/>)", {}, Number},
        {R"(<h07 symbol="GLDGR" amount="1"/>)", {}, Number},
        {R"(<a1 symbol="GLDGR" amount="1"/>)", {}, Number},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.element);
        const std::vector<StoredHolding> holdings = readStoredHoldings(documentOf(c.element));
        ASSERT_EQ(holdings.size(), 1u);
        // A refused element still gives one StoredHolding, with no holding in it.
        EXPECT_EQ(holdings[0].holding, c.holding);
        if (!c.holding) {
            EXPECT_EQ(holdings[0].refusal, c.refusal);
        }
        EXPECT_EQ(unreadableHoldingReports(holdings).size(), c.holding ? 0 : 1);
    }
}

// Each model opens the temporary directory and shares one reporter, so the test can check the
// lines it reports.
class HoldingsFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString file() const { return temp.filePath(QStringLiteral("Zelora.cfg")); }
    void write(const QByteArray &bytes) const { test::writeFileBytes(file(), bytes); }
    QByteArray read() const { return test::fileBytes(file()); }
    std::unique_ptr<SettingsModel> model()
    {
        // A new model reads the directory as it stands at this call.
        return std::make_unique<SettingsModel>(temp.path(), reporter);
    }

    QTemporaryDir temp;
    SettingsReporter reporter;
};

const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                         "  <window top=\"2\" left=\"1\"/>\r\n";
const QByteArray kTail = "</config>\r\n";

// Unreadable entries are told once, keep their names and bytes through an edit beside them and
// are still refused at the next read; readable ones are numbered into the names left free.
TEST_F(HoldingsFileTest, AnEditKeepsUnreadableEntriesAsReadAndRenumbersTheOthers)
{
    // h1 is refused for its decimal comma, and h99 for being past h50.
    const QByteArray unreadable = "    <h1 amount=\"1,5\" symbol=\"USDTRY\"/>\r\n"
                                  "    <h99 amount=\"2\" symbol=\"USDTRY\"/>\r\n";
    write(kHead + "  <holdings>\r\n    <h3 amount=\"12.50\" symbol=\"GLDGR\"/>\r\n"
          + "    <h4 amount=\"7\" symbol=\"EURTRY\"/>\r\n" + unreadable + "  </holdings>\r\n"
          + kTail);
    {
        auto settings = model();
        // Both unreadable entries are reported once, in file order, as soon as the model is built.
        EXPECT_EQ(reporter.lines(),
                  QStringList({"zelora: holding holdings/h1 (amount=\"1,5\" symbol=\"USDTRY\") in "
                               "the settings file cannot be used (the amount is not a decimal "
                               "number above zero); it is ignored",
                               "zelora: holding holdings/h99 (amount=\"2\" symbol=\"USDTRY\") in "
                               "the settings file cannot be used (not named h1 to h50, or named "
                               "as an earlier holding); it is ignored"}));
        std::vector<StoredHolding> holdings = settings->holdings();
        ASSERT_EQ(holdings.size(), 4u);
        // Removes EURTRY (h4, at index 1) and appends a holding with a cost.
        holdings.erase(holdings.begin() + 1);
        holdings.push_back(storedHoldingFor(holding("CEYREKALTIN", "3", "9800")));
        QSignalSpy changed(settings.get(), &SettingsModel::changed);
        settings->setHoldings(holdings);
        // One change signal, naming only Holdings.
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0][0].value<QList<Setting>>(), QList<Setting> {Setting::Holdings});
    }
    // Checked once the model is gone. h1 is held by the unreadable entry, so GLDGR moves from h3
    // to h2 and keeps its text 12.50. The new holding gets h3, with cost written before amount by
    // the attribute sort.
    EXPECT_EQ(read(),
              kHead + "  <holdings>\r\n    <h2 amount=\"12.50\" symbol=\"GLDGR\"/>\r\n" + unreadable
                  + "    <h3 cost=\"9800\" amount=\"3\" symbol=\"CEYREKALTIN\"/>\r\n"
                  + "  </holdings>\r\n" + kTail);
    auto again = model();
    // The amount text 12.50 equals a holding read from "12.5".
    EXPECT_EQ(
        usableHoldings(again->holdings()),
        (std::vector<Holding> {holding("GLDGR", "12.5"), holding("CEYREKALTIN", "3", "9800")}));
    // An empty list removes the unreadable entries as well, and with them the holdings element.
    again->setHoldings({});
    again.reset();
    EXPECT_EQ(read(), kHead + kTail) << "no holdings leave no <holdings>";
}

// A user without holdings, or who turns the total off and on again, keeps the file as it was;
// "off" is kept beside the holdings and outlives them.
TEST_F(HoldingsFileTest, ShowIsInTheFileOnlyWhileOff)
{
    const QByteArray withHolding = kHead
        + "  <holdings>\r\n    <h1 amount=\"3\" symbol=\"CEYREKALTIN\"/>\r\n  </holdings>\r\n"
        + kTail;
    // Once for a file without holdings and once for a file with one holding.
    for (const QByteArray &bytes : {kHead + kTail, withHolding}) {
        write(bytes);
        auto settings = model();
        EXPECT_TRUE(settings->isHoldingsShown());
        QSignalSpy changed(settings.get(), &SettingsModel::changed);
        settings->setHoldingsShown(false);
        settings->setHoldingsShown(false);
        settings->setHoldingsShown(true);
        // The second false changes nothing, so it gives no signal. Off and then on again give two
        // signals, and the file ends as it began.
        EXPECT_EQ(changed.size(), 2);
        EXPECT_EQ(changed[0][0].value<QList<Setting>>(), QList<Setting> {Setting::HoldingsShown});
        settings.reset();
        EXPECT_EQ(read(), bytes);
    }
    {
        auto settings = model();
        // Turning the total off and then clearing the holdings leaves a holdings element that
        // carries only show="0".
        settings->setHoldingsShown(false);
        settings->setHoldings({});
    }
    EXPECT_EQ(read(), kHead + "  <holdings show=\"0\"/>\r\n" + kTail);
    EXPECT_FALSE(model()->isHoldingsShown());

    // A show value that is neither 1 nor 0 is reported, and shown applies.
    write(kHead + "  <holdings show=\"nein\"/>\r\n" + kTail);
    // A fresh reporter, so only the lines of the next model are compared.
    reporter = SettingsReporter();
    EXPECT_TRUE(model()->isHoldingsShown());
    EXPECT_EQ(reporter.lines(),
              QStringList({"zelora: holdings/show \"nein\" in the settings file cannot be used "
                           "(neither 1 nor 0); 1 applies"}));
}

} // namespace
} // namespace zelora
