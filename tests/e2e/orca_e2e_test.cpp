// What a blind user hears: the built widget under a real screen reader (Orca) on a private X
// server, with its own session and accessibility buses, speaking through speech-dispatcher into a
// null audio sink. The test presses the keys a user presses and reads what Orca said from its debug
// log.
#include "tests/e2e/atspi_session.h"
#include "tests/e2e/quote_site.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/x_session.h"
#include "tests/support/zelora_launch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

using namespace zelora::test;


QByteArray threeQuotesPage()
{
    QFile file(QStringLiteral(ZELORA_FIXTURES "/app/three_quotes.html"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ZeloraUnderOrca : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = missingSpeech();
        if (!missing.isEmpty())
            GTEST_SKIP() << "no screen reader to listen with: " << missing.toStdString();
        ASSERT_TRUE(home.isValid());
        x = std::make_unique<XSession>(WindowManager::Openbox);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        bus = std::make_unique<AtSpiSession>(x->environment());
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
        orca = std::make_unique<ScreenReader>(bus->environment(), *x);
        ASSERT_TRUE(orca->startError().isEmpty()) << orca->startError().toStdString();
        site.route(kQuotePath, pageReply(threeQuotesPage()));
    }

    void TearDown() override
    {
        if (orca && orca->startError().isEmpty() && HasFailure())
            std::cerr << "Orca said:\n" << orca->spokenLines().join(u'\n').toStdString() << '\n';
    }

    // Starts the widget; its window takes the focus as it opens, and its first update is heard.
    void startZelora()
    {
        x->moveMouse({1270, 1010}); // no hint window over the board
        zelora = zelora::test::startZelora(
            zeloraEnvironment(bus->environment(), home, site.hostPort()));
        ASSERT_EQ(zelora->state(), QProcess::Running);
        window = x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kSpeechWaitMs);
        ASSERT_NE(window, 0ull) << "no window named Zelora appeared";
        ASSERT_TRUE(heard(QStringLiteral("notification Son Güncelleme "), 0))
            << "the first update was not announced";
    }

    // Presses keys and waits until Orca says words after them; returns what it said since.
    QStringList press(const QStringList &keys, const QString &words)
    {
        const qsizetype before = orca->spokenLines().size();
        x->keys(keys);
        EXPECT_TRUE(heard(words, before))
            << keys.join(u' ').toStdString() << ": no \"" << words.toStdString() << "\"";
        return orca->spokenLines().mid(before);
    }

    bool heard(const QString &words, qsizetype since) const
    {
        return orca->waitForSpoken(words, since);
    }

    // Key echoes and the Shift presses that move Orca's log on are left out.
    static QStringList withoutKeyEchoes(const QStringList &lines)
    {
        QStringList spoken;
        for (const QString &line : lines) {
            if (!line.contains(QLatin1String("shift")) && line != QLatin1String("tab")
                && line != QLatin1String("escape") && !line.startsWith(u'F'))
                spoken.append(line);
        }
        return spoken;
    }

    SettingsHome home;
    ScriptedServer site {counterReply()};
    std::unique_ptr<XSession> x;
    std::unique_ptr<AtSpiSession> bus;
    std::unique_ptr<ScreenReader> orca;
    std::unique_ptr<ZeloraProcess> zelora;
    qulonglong window = 0;
};

TEST_F(ZeloraUnderOrca, FocusSpeaksTheWindowAndItsStatusAndEveryPriceIsHeardByKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    const QStringList opening = orca->spokenLines();
    const qsizetype frame = opening.indexOf(QStringLiteral("Zelora frame."));
    ASSERT_GE(frame, 0) << "the window was not announced as it took focus";
    ASSERT_LT(frame + 2, opening.size());
    EXPECT_FALSE(opening[frame + 1].isEmpty()) << "the window's status follows its name";
    EXPECT_TRUE(opening[frame + 2].startsWith(QString::fromUtf8("Euro Alış ")))
        << "focus lands on the first price: " << opening[frame + 2].toStdString();

    // Tab and the arrows go through the board row by row: each price by its row and column
    // and value, each indicator by its meaning with the decimal comma.
    struct Step
    {
        const char *key;
        const char *heard;
    };
    const Step steps[] = {
        {"Tab", "Euro Satış 3,9260 label"},
        {"Right", "Değişiklik Yok label"},
        {"Down", "Dolar Alış 3,5120 label"},
        {"Right", "Dolar Satış 3,5190 label"},
        {"Right", "Düşüyor (-0,31) label"},
        {"Down", "Altın Alış 145,68 label"},
        {"Left", "Düşüyor (-0,31) label"},
        {"Up", "Dolar Satış 3,5190 label"},
        // On round the gold row and the status line to the buttons, by name and role.
        {"Right", "Düşüyor (-0,31) label"},
        {"Right", "Altın Alış 145,68 label"},
        {"Right", "Altın Satış 1.234,50 label"},
        {"Right", "Yükseliyor (+1,5) label"},
        {"Tab", "Son Güncelleme "},
        {"Tab", "Simge Durumuna Küçült push button"},
        {"Tab", "Kapat push button"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.key);
        press({QString::fromLatin1(step.key)}, QString::fromUtf8(step.heard));
    }

    for (const QString &line : orca->spokenLines()) {
        EXPECT_FALSE(line.contains(QString::fromUtf8("▲")) || line.contains(QString::fromUtf8("▼"))
                     || line.contains(QString::fromUtf8("triangle")))
            << "a glyph was read out: " << line.toStdString();
    }
}

TEST_F(ZeloraUnderOrca, F5AndAFailureAreAnnouncedWithoutMovingTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    press({QStringLiteral("Tab")}, QString::fromUtf8("Euro Satış 3,9260 label"));

    // The same page again: nothing on the board changes, and the update is still heard once.
    const QStringList update = withoutKeyEchoes(
        press({QStringLiteral("F5")}, QString::fromUtf8("notification Son Güncelleme ")));
    EXPECT_EQ(update.size(), 1) << update.join(u'|').toStdString();

    site.route(kQuotePath, notFound());
    const QStringList failure = withoutKeyEchoes(
        press({QStringLiteral("F5")}, QString::fromUtf8("notification Hata Oluştu")));
    EXPECT_EQ(failure.size(), 1) << failure.join(u'|').toStdString();

    // The focus stayed on the price: the next arrow goes on from it.
    press({QStringLiteral("Right")}, QString::fromUtf8("Değişiklik Yok label"));
}

TEST_F(ZeloraUnderOrca, TheMenuIsHeardAsAMenuAndEscapeSpeaksThePlaceTheUserReturnsTo)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    press({QStringLiteral("Down")}, QString::fromUtf8("Euro Satış 3,9260 label"));

    const QStringList opened = withoutKeyEchoes(
        press({QStringLiteral("shift+F10")}, QString::fromUtf8("Zelora Hakkında")));
    press({QStringLiteral("Down")}, QString::fromUtf8("Güncelle"));
    for (const QString &line : opened)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Zelora frame")))
            << "the window was announced over its open menu";

    const QStringList closed = withoutKeyEchoes(
        press({QStringLiteral("Escape")}, QString::fromUtf8("Euro Satış 3,9260 label")));
    ASSERT_FALSE(closed.isEmpty());
    EXPECT_TRUE(closed.constLast().startsWith(QString::fromUtf8("Euro Satış 3,9260")))
        << "the place is what is heard last: " << closed.join(u'|').toStdString();
}

} // namespace
