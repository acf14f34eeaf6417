// Alert rules in the window: the rules the settings file gives it at start-up.
#include "app/zelora_form.h"
#include "settings/window_position_store.h"
#include "tests/support/scripted_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Gives each test a temporary config home with a Zelora directory, and builds windows whose three
// endpoints all point at one scripted server.
class AlertRulesFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A temporary directory that could not be made stops the test before any file is written.
        ASSERT_TRUE(configHome.isValid());
        ASSERT_TRUE(QDir().mkpath(directory()));
    }

    // The directory given to WindowPositionStore; SetUp creates it so that writeConfig can open
    // its file.
    QString directory() const { return configHome.filePath(QStringLiteral("Zelora")); }
    QString file() const { return directory() + QStringLiteral("/Zelora.cfg"); }
    void writeConfig(const QByteArray &bytes) const
    {
        QFile out(file());
        // Opening fails if the directory is missing, and the test stops there.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray savedConfig() const
    {
        QFile saved(file());
        // An absent or unreadable file reads as empty bytes.
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }
    // With withSettings false the window gets no store, like a window that has no settings file.
    std::unique_ptr<TZeloraForm> makeForm(bool withSettings = true)
    {
        return std::make_unique<TZeloraForm>(
            RefreshEndpoints {server.hostPort(), server.hostPort(), server.hostPort()},
            withSettings ? std::make_unique<WindowPositionStore>(directory()) : nullptr);
    }

    QTemporaryDir configHome;
    // Every request gets a 404, so the window's start-up fetches fail on loopback without reaching
    // any outside host.
    test::ScriptedServer server {{test::send(test::notFoundReply())}};
};

// Three rules: a1 is usable, a2 has a price that is not a number, and a3 uses below instead of
// above. The CRLF line ends and the indentation are part of what the save must keep.
const QByteArray kRulesFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                              "  <alerts>\r\n"
                              "    <a1 side=\"satis\" above=\"2950.5\" symbol=\"GLDGR\"/>\r\n"
                              "    <a2 side=\"alis\" above=\"abc\" symbol=\"USDTRY\"/>\r\n"
                              "    <a3 side=\"alis\" below=\"34.25\" symbol=\"USDTRY\"/>\r\n"
                              "  </alerts>\r\n</config>\r\n";

// The usable rules reach the window; the unreadable one is told once and stays in the file.
TEST_F(AlertRulesFormTest, StartUpPassesTheUsableRulesAndTellsTheOthersOnce)
{
    writeConfig(kRulesFile);
    // Stderr is captured around construction, because the rules are read and reported while the
    // window is built.
    testing::internal::CaptureStderr();
    auto form = makeForm();
    const std::string told = testing::internal::GetCapturedStderr();
    // a2 is dropped and the file's order is kept; above gives AtLeast and below gives AtMost.
    EXPECT_EQ(form->alertRules(),
              (std::vector<AlertRule> {
                  {"GLDGR", AlertSide::Sell, AlertDirection::AtLeast, 2950.5},
                  {"USDTRY", AlertSide::Buy, AlertDirection::AtMost, 34.25},
              }));
    EXPECT_EQ(told,
              "zelora: alert rule alerts/a2 (side=\"alis\" above=\"abc\" symbol=\"USDTRY\") in "
              "the settings file cannot be used (the price is not a decimal number above zero); "
              "it is ignored\n");
    // Destroying the window saves the settings, so the file is only compared after the reset.
    form.reset();
    // The alerts block runs from its indentation up to the closing config tag, CRLF included;
    // finding it unchanged in the saved file shows that the unusable a2 was kept.
    const qsizetype from = kRulesFile.indexOf("  <alerts>");
    const QByteArray alerts = kRulesFile.mid(from, kRulesFile.indexOf("</config>") - from);
    EXPECT_TRUE(savedConfig().contains(alerts)) << savedConfig().toStdString();

    // A window without a settings file (a snapshot's) reads no rules.
    testing::internal::CaptureStderr();
    // Without a store there are no rules and nothing is printed.
    EXPECT_TRUE(makeForm(false)->alertRules().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace zelora
