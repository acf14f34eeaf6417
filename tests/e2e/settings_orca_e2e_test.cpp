// The settings window as a blind user meets it: opened from the context menu by keys, every page
// walked with Tab and Ctrl+Tab under a real screen reader (Orca), and what Orca said read from its
// debug log, line by line.
#include "tests/e2e/atspi_session.h"
#include "tests/e2e/quote_site.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/x_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/zelora_launch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

using namespace zelora::test;


// Two rules that the page served does not fire: the gram's sell price at or above 2.950,50, and
// the euro's buy price at or below 1,50; and two holdings.
QByteArray settingsFile(const QString &source)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
           "  <source quote=\""
        + source.toUtf8()
        + "\"/>\r\n"
          "  <alerts>\r\n"
          "    <a1 symbol=\"GLDGR\" side=\"satis\" above=\"2950.5\"/>\r\n"
          "    <a2 symbol=\"EURTRY\" side=\"alis\" below=\"1.5\"/>\r\n"
          "  </alerts>\r\n"
          "  <holdings>\r\n"
          "    <h1 symbol=\"GLDGR\" amount=\"12.5\"/>\r\n"
          "    <h2 symbol=\"CEYREKALTIN\" amount=\"3\" cost=\"9800\"/>\r\n"
          "  </holdings>\r\n</config>\r\n";
}

class SettingsUnderOrca : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString missing = missingSpeech();
        if (!missing.isEmpty())
            GTEST_SKIP() << "no screen reader to listen with: " << missing.toStdString();
        ASSERT_TRUE(home.isValid());
        home.write(settingsFile(source()));
        x = std::make_unique<XSession>(WindowManager::Openbox);
        ASSERT_TRUE(x->startError().isEmpty()) << x->startError().toStdString();
        bus = std::make_unique<AtSpiSession>(x->environment());
        ASSERT_TRUE(bus->startError().isEmpty()) << bus->startError().toStdString();
        orca = std::make_unique<ScreenReader>(bus->environment(), *x);
        ASSERT_TRUE(orca->startError().isEmpty()) << orca->startError().toStdString();
        site.route(kQuotePath, pageReply(fixture(QStringLiteral("app/three_quotes.html"))));
    }

    void TearDown() override
    {
        if (orca && orca->startError().isEmpty() && HasFailure())
            std::cerr << "Orca said:\n" << orca->spokenLines().join(u'\n').toStdString() << '\n';
    }

    // The quote source the file names (the loopback site), so the field has a text to be heard.
    QString source() const { return QStringLiteral("http://") + site.hostPort(); }

    // Starts the widget with the quote host from the file; its first update is heard.
    void startZelora()
    {
        QProcessEnvironment env = zeloraEnvironment(bus->environment(), home, site.hostPort());
        env.remove(QStringLiteral("ZELORA_QUOTE_HOST"));
        x->moveMouse({1270, 1010}); // no hint window over the board
        zelora = zelora::test::startZelora(env);
        ASSERT_EQ(zelora->state(), QProcess::Running);
        ASSERT_NE(x->waitForVisibleWindowNamed(QStringLiteral("^Zelora$"), kSpeechWaitMs), 0ull)
            << "no window named Zelora appeared";
        ASSERT_TRUE(orca->waitForSpoken(QStringLiteral("notification Son Güncelleme "), 0))
            << "the first update was not announced";
    }

    // Presses keys and waits until Orca says one line that holds every one of `words`.
    void press(const QString &keys, const QStringList &words)
    {
        SCOPED_TRACE(keys.toStdString());
        const qsizetype before = orca->spokenLines().size();
        x->keys(keys.split(u' '));
        const bool said = orca->waitForSpoken(words, before);
        EXPECT_TRUE(said) << keys.toStdString() << ": no line with \""
                          << words.join(QStringLiteral("\", \"")).toStdString() << "\"; heard: "
                          << orca->spokenLines().mid(before).join(u'|').toStdString();
    }

    // The context menu's "Ayarlar…" by keys, as the window's own test opens it.
    void openSettings()
    {
        press(QStringLiteral("shift+F10"), {QStringLiteral("Zelora Hakkında")});
        press(QStringLiteral("Down"), {QStringLiteral("Güncelle")});
        press(QStringLiteral("Down"), {QStringLiteral("Grafik")});
        press(QStringLiteral("Down"), {QStringLiteral("Ayarlar")});
        press(QStringLiteral("Return"), {QStringLiteral("Genel"), QStringLiteral("page tab")});
    }

    SettingsHome home;
    ScriptedServer site {counterReply()};
    std::unique_ptr<XSession> x;
    std::unique_ptr<AtSpiSession> bus;
    std::unique_ptr<ScreenReader> orca;
    std::unique_ptr<ZeloraProcess> zelora;
};

// Each step: the keys, and the words one line that Orca says after them must hold.
struct Step
{
    const char *keys;
    QStringList heard;
};

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

TEST_F(SettingsUnderOrca, EveryPageIsWalkedByTabAndCtrlTabAndEveryControlIsHeardWithItsValue)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_NO_FATAL_FAILURE(openSettings());
    const std::vector<Step> steps = {
        // "Genel": the page tabs, its controls in reading order, then "Kapat"; and back.
        {"Tab", words({"Normal", "radio button"})},
        {"Tab", words({"Arka plan opaklığı", "slider"})},
        {"Tab", words({"Fiyat kaynağı", "combo box", "Özel adres"})},
        // "Yenileme aralığı" is unavailable for the page's address, and Tab passes it.
        {"Tab", words({"Adres", "text", "http://127.0.0.1:"})},
        {"Tab", words({"Oturum açılınca başlat", "check box"})},
        {"Tab", words({"Kapat", "push button"})},
        {"shift+Tab", words({"Oturum açılınca başlat", "check box"})},
        // A refusal beside the source field is heard as it appears, and its end too.
        {"shift+Tab End Left space", words({"Kullanılamaz"})},
        {"BackSpace", words({"Kullanılıyor"})},
        // Ctrl+Tab from a control of the page: the next page, by its name.
        {"ctrl+Tab", words({"Satırlar", "page tab"})},
        {"Tab", words({"1. satır", "combo box", "Euro"})},
        {"Down", words({"Dolar"})},
        {"Up", words({"Euro"})},
        {"Tab", words({"2. satır", "combo box", "Dolar"})},
        {"Tab", words({"3. satır", "combo box", "Altın"})},
        {"Tab", words({"Kapat", "push button"})},
        // Ctrl+PageDown from "Kapat", outside the pages.
        {"ctrl+Next", words({"Alarmlar", "page tab"})},
        // The list is heard with its size, then its first rule as it is selected.
        {"Tab", words({"Alarmlar", "List with 2 items", "Altın satış en az 2.950,50 TL"})},
        {"Down", words({"Euro alış en çok 1,5000 TL"})},
        {"Up", words({"Altın satış en az 2.950,50 TL"})},
        {"Tab", words({"Ekle", "push button"})},
        {"Tab", words({"Düzenle", "push button"})},
        {"Tab", words({"Sil", "push button"})},
        {"Tab", words({"Kapat", "push button"})},
        {"shift+Tab", words({"Sil", "push button"})},
        // Back a page, and on round from the first page to the last.
        {"ctrl+shift+Tab", words({"Satırlar", "page tab"})},
        {"ctrl+Prior", words({"Genel", "page tab"})},
        {"ctrl+Prior", words({"Varlıklar", "page tab"})},
        {"Tab", words({"Varlıklar", "List with 2 items", "12,5 gram Altın"})},
        {"Down", words({"3 adet Çeyrek Altın, maliyet 9.800,00 TL"})},
        {"Tab", words({"Ekle", "push button"})},
        {"Tab", words({"Düzenle", "push button"})},
        {"Tab", words({"Sil", "push button"})},
        {"Tab", words({"Toplamı widget'ta göster", "check box", "checked"})},
        {"space", words({"not checked"})},
        {"Tab", words({"Kapat", "push button"})},
        {"ctrl+Prior", words({"Alarmlar", "page tab"})},
    };
    for (const Step &step : steps)
        press(QString::fromLatin1(step.keys), step.heard);
}

TEST_F(SettingsUnderOrca, TheAlertEditorIsHeardFieldByFieldWithItsRefusals)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_NO_FATAL_FAILURE(openSettings());
    const std::vector<Step> steps = {
        {"ctrl+Prior", words({"Varlıklar", "page tab"})},
        {"ctrl+Prior", words({"Alarmlar", "page tab"})},
        {"Tab", words({"Alarmlar", "List with 2 items", "Altın satış en az 2.950,50 TL"})},
        // Enter on a rule opens it in the editor, on its first field.
        {"Return", words({"Enstrüman", "Altın"})},
        {"Tab", words({"Taraf", "combo box", "Satış"})},
        {"Up", words({"Alış"})},
        {"Tab", words({"Yön", "combo box", "en az"})},
        {"Tab", words({"Fiyat (TL)", "2.950,50"})},
        {"Tab", words({"Kaydet", "push button"})},
        {"Tab", words({"Vazgeç", "push button"})},
        // A price that cannot be read: the refusal beside the field is heard as it appears.
        {"shift+Tab shift+Tab ctrl+a x Return", words({"Fiyat okunamadı"})},
        {"Escape", words({"Alarmlar"})},
    };
    for (const Step &step : steps)
        press(QString::fromLatin1(step.keys), step.heard);
}

TEST_F(SettingsUnderOrca, TheHoldingEditorIsHeardFieldByFieldWithItsRefusals)
{
    ASSERT_NO_FATAL_FAILURE(startZelora());
    ASSERT_NO_FATAL_FAILURE(openSettings());
    const std::vector<Step> steps = {
        {"ctrl+Prior", words({"Varlıklar", "page tab"})},
        {"Tab", words({"Varlıklar", "List with 2 items", "12,5 gram Altın"})},
        {"Down", words({"3 adet Çeyrek Altın, maliyet 9.800,00 TL"})},
        // Enter on a holding opens it in the editor, on its first field.
        {"Return", words({"Enstrüman", "Çeyrek Altın"})},
        // Orca says a text field's value before its name.
        {"Tab", words({"3", "selected", "Miktar", "text"})},
        {"Tab", words({"9.800,00", "selected", "Birim maliyeti (TL)", "text"})},
        {"Tab", words({"Kaydet", "push button"})},
        {"Tab", words({"Vazgeç", "push button"})},
        // An amount that cannot be read: the refusal beside the field is heard as it appears.
        {"shift+Tab shift+Tab shift+Tab ctrl+a x Return", words({"Miktar okunamadı"})},
        {"Escape", words({"Varlıklar"})},
    };
    for (const Step &step : steps)
        press(QString::fromLatin1(step.keys), step.heard);
}

} // namespace
