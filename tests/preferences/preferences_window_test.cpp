// The settings window offscreen: its controls and their names, the keyboard, and how each choice
// reaches the settings.
#include "preferences/alerts_page.h"
#include "preferences/autostart_entry.h"
#include "preferences/holdings_page.h"
#include "preferences/preferences_window.h"
#include "preferences/rows_page.h"
#include "settings/settings_model.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_tmpfs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zelora {
namespace {

class PreferencesWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::writeFileBytes(temp.filePath(QStringLiteral("Zelora.cfg")),
                             "<config><look opacity='80'/><window layer='above'/>"
                             "<source quote='quotes.example:8080'/></config>");
        // The file is written before the model is built from the directory, and every window in
        // this fixture starts from it: opacity 80, the "above" layer and the address
        // quotes.example:8080, as the first test checks.
        settings = std::make_unique<SettingsModel>(temp.path(), reporter);
    }

    // A fresh state for each call; the autostart entry lies in a subdirectory of the temporary
    // directory, and the program path is what the autostart box writes into that entry.
    PreferencesState state() const
    {
        PreferencesState s;
        s.autostartPath = temp.filePath(QStringLiteral("autostart/org.zelora.Zelora.desktop"));
        s.program = QStringLiteral("/usr/bin/zelora");
        return s;
    }

    // A missing child records a failure that names it but does not stop the test, and null is
    // returned.
    template<typename T> T *child(PreferencesWindow &window, const char *name)
    {
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Members are destroyed in reverse order, so the model goes first, before the reporter it was
    // given and the directory it reads.
    QTemporaryDir temp;
    SettingsReporter reporter;
    std::unique_ptr<SettingsModel> settings;
};

TEST_F(PreferencesWindowTest, ShowsTheChoicesByTheirNames)
{
    PreferencesWindow window(*settings, state());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelora Ayarları"));
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(child<QGroupBox>(window, "LayerGroup")->title(), QStringLiteral("Pencere"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerNormal")->text(), QStringLiteral("Normal"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerAbove")->text(), QStringLiteral("Her zaman üstte"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerBelow")->text(), QStringLiteral("Her zaman altta"));
    // Checked because the file says layer='above'; no other radio button is asserted.
    EXPECT_TRUE(child<QRadioButton>(window, "LayerAbove")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(window, "LayerGroup")->isEnabled());

    // The range runs from 40 to 100 in steps of 5, and 80 comes from the file's opacity.
    QSlider *slider = child<QSlider>(window, "OpacitySlider");
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Arka plan opaklığı"));
    EXPECT_EQ(slider->minimum(), 40);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->singleStep(), 5);
    EXPECT_EQ(slider->value(), 80);
    EXPECT_TRUE(slider->accessibleDescription().contains(QStringLiteral("compositing")));
    // The value label puts the percent sign first, as in "%80".
    EXPECT_EQ(child<QLabel>(window, "OpacityValue")->text(), QStringLiteral("%80"));

    EXPECT_EQ(child<QCheckBox>(window, "AutostartCheck")->text(),
              QStringLiteral("Oturum açılınca başlat"));
    EXPECT_FALSE(child<QCheckBox>(window, "AutostartCheck")->isChecked());
    QLineEdit *source = child<QLineEdit>(window, "SourceField");
    EXPECT_EQ(source->accessibleName(), QStringLiteral("Adres"));
    EXPECT_EQ(source->text(), QStringLiteral("quotes.example:8080"));
    EXPECT_EQ(child<QPushButton>(window, "CloseButton")->text(), QStringLiteral("Kapat"));

    // Each label names its control for a screen reader.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        // Only labels with one of these three texts are checked, each against the control it must
        // name.
        if (label->text() == QStringLiteral("Arka plan opaklığı")) {
            EXPECT_EQ(label->buddy(), slider);
        } else if (label->text() == QStringLiteral("Adres")) {
            EXPECT_EQ(label->buddy(), source);
        } else if (label->text() == QStringLiteral("Fiyat kaynağı")) {
            EXPECT_EQ(label->buddy(), child<QComboBox>(window, "ProviderList"));
        }
    }
}

TEST_F(PreferencesWindowTest, HoldsOnePagePerPart)
{
    PreferencesWindow window(*settings, state());
    auto *pages = child<QTabWidget>(window, "Pages");
    // Pages 1 to 3 must be the very widgets the window's accessors return, so their order in the
    // tab widget is fixed.
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Genel"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Satırlar"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Alarmlar"));
    EXPECT_EQ(pages->tabText(3), QStringLiteral("Varlıklar"));
    EXPECT_EQ(pages->widget(1), static_cast<QWidget *>(window.rowsPage()));
    EXPECT_EQ(pages->widget(2), static_cast<QWidget *>(window.alertsPage()));
    EXPECT_EQ(pages->widget(3), static_cast<QWidget *>(window.holdingsPage()));
}

TEST_F(PreferencesWindowTest, TabReachesEveryControlAndEscapeCloses)
{
    PreferencesWindow window(*settings, state());
    window.show();
    // Focus and key clicks only work in a shown and active window, so the test waits for exposure
    // before it moves focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    const QList<QWidget *> wanted {
        child<QRadioButton>(window, "LayerNormal"), // a radio group is one Tab stop
        child<QSlider>(window, "OpacitySlider"), child<QComboBox>(window, "ProviderList"),
        child<QLineEdit>(window, "SourceField"),
        // "Yenileme aralığı" is unavailable for the page's address of the file, and Tab passes it.
        child<QCheckBox>(window, "AutostartCheck"), child<QPushButton>(window, "CloseButton")};
    // From the first stop, Tab visits each control once, in the order they are shown.
    wanted.constFirst()->setFocus();
    // The first stop is taken as focused, then Tab is pressed once fewer than the list's length:
    // five presses for six stops. Comparing the whole list checks the order and that nothing else
    // was visited in between.
    QList<QWidget *> reached {QApplication::focusWidget()};
    for (qsizetype i = 1; i < wanted.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    EXPECT_EQ(reached, wanted);
    // The arrow keys go on within the group.
    wanted.constFirst()->setFocus();
    // Down moves focus within the exclusive group, from LayerNormal to the next button,
    // LayerAbove, rather than leaving the group.
    QTest::keyClick(wanted.constFirst(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(window, "LayerAbove"));

    // Escape goes to whatever holds focus, here LayerAbove, and hides the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreferencesWindowTest, EachChoiceReachesTheSettingsOnce)
{
    PreferencesWindow window(*settings, state());
    // Counts the model's changed signal, so each choice can be shown to raise it exactly once.
    QSignalSpy changed(settings.get(), &SettingsModel::changed);

    child<QRadioButton>(window, "LayerBelow")->click();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(settings->windowLayer(), WindowLayer::Below);

    // A value between the steps settles on the nearest one.
    QSlider *slider = child<QSlider>(window, "OpacitySlider");
    // 62 lies 2 from 60 and 3 from 65, so it settles on 60; the count rises by one, so only the
    // settled value reaches the model.
    slider->setValue(62);
    EXPECT_EQ(slider->value(), 60);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(settings->opacity(), 60);
    EXPECT_EQ(child<QLabel>(window, "OpacityValue")->text(), QStringLiteral("%60"));
}

// A typed source is used when the editing ends (Enter, leaving the field, closing the window),
// never on the way: one BackSpace must not send the next refresh to another port.
TEST_F(PreferencesWindowTest, ATypedSourceIsUsedWhenTheEditingEnds)
{
    // Held on the heap because closing deletes the window; the pointer is released after close so
    // it is not deleted twice.
    auto window = std::make_unique<PreferencesWindow>(*settings, state());
    window->show();
    QLineEdit *source = child<QLineEdit>(*window, "SourceField");
    QLabel *status = child<QLabel>(*window, "SourceStatus");
    source->setFocus();
    // Moves the cursor to the end without selecting, so one Backspace turns "8080" into "808".
    source->end(false);
    QTest::keyClick(source, Qt::Key_Backspace);
    // The model still holds the old address while the status already shows the text that would be
    // used.
    EXPECT_EQ(settings->quoteSource(), QStringLiteral("quotes.example:8080"));
    EXPECT_EQ(status->text(), QStringLiteral("Kullanılıyor: quotes.example:808"));
    // Return ends the editing, and only now is the shortened address stored.
    QTest::keyClick(source, Qt::Key_Return);
    EXPECT_EQ(settings->quoteSource(), QStringLiteral("quotes.example:808"));

    source->clear();
    QTest::keyClicks(source, QStringLiteral("ftp://x"));
    // The reason is the window's own Turkish, not the checker's English words.
    EXPECT_EQ(
        status->text(),
        QStringLiteral("Kullanılamaz: adres yalnızca http:// ya da https:// ile başlayabilir"));
    // The field's accessible description repeats the status, so a screen reader hears the same
    // reason.
    EXPECT_EQ(source->accessibleDescription(), status->text());
    QTest::keyClick(source, Qt::Key_Return);
    EXPECT_EQ(settings->quoteSource(), QStringLiteral("quotes.example:808")) << "refused";

    // Selecting all makes the typed text replace the old one instead of appending to it.
    source->selectAll();
    QTest::keyClicks(source, QStringLiteral("https://q.example"));
    EXPECT_EQ(settings->quoteSource(), QStringLiteral("quotes.example:808"));
    EXPECT_EQ(status->text(), QStringLiteral("Kullanılıyor: https://q.example"));
    window->close(); // deletes itself
    window.release();
    // Closing ended the editing, so the address typed last is stored; the model outlives the
    // window.
    EXPECT_EQ(settings->quoteSource(), QStringLiteral("https://q.example"));
}

// The provider list names the five providers; a file with an address alone means the page. The
// interval is offered for the live feeds only, and says why not for the others.
TEST_F(PreferencesWindowTest, TheProviderIsChosenFromTheListAndTheIntervalFollowsIt)
{
    PreferencesWindow window(*settings, state());
    auto *list = child<QComboBox>(window, "ProviderList");
    auto *interval = child<QComboBox>(window, "IntervalList");
    QLabel *why = child<QLabel>(window, "IntervalStatus");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    EXPECT_EQ(names, (QStringList {"Altınkaynak (serbest piyasa)", "Truncgil Finans (serbest piyasa)",
                                   "TCMB gösterge kurları (günlük)", "Özel adres",
                                   "Deneme verisi (uydurma fiyatlar)"}));
    // The file holds only an address, so the list shows "Özel adres" and the interval starts
    // unavailable at its default.
    EXPECT_EQ(list->currentText(), QStringLiteral("Özel adres"));
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_EQ(interval->currentText(), QStringLiteral("2 dakika"));

    // Each case is a provider name, the id it must store, whether the interval is offered, and a
    // part of the reason. An empty reason is contained in any text, so for the live feeds only the
    // id and the interval's state are really checked.
    const struct
    {
        const char *name;
        ProviderId id;
        bool intervalOffered;
        const char *reason;
    } cases[] = {
        {"TCMB gösterge kurları (günlük)", ProviderId::Tcmb, false, "günde bir kez"},
        {"Truncgil Finans (serbest piyasa)", ProviderId::Truncgil, true, ""},
        {"Deneme verisi (uydurma fiyatlar)", ProviderId::Demo, false, "dakikada bir"},
        {"Altınkaynak (serbest piyasa)", ProviderId::Altinkaynak, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int index = list->findText(QString::fromUtf8(c.name));
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt raises only for a user's pick, so it
        // is emitted by hand to act as one.
        emit list->activated(index);
        EXPECT_EQ(settings->sourceProvider(), c.id);
        EXPECT_EQ(interval->isEnabled(), c.intervalOffered);
        EXPECT_TRUE(why->text().contains(QString::fromUtf8(c.reason)));
        EXPECT_EQ(interval->accessibleDescription(), why->text());
    }
    // Runs after the last case, Altınkaynak, with the interval offered; five minutes is stored as
    // 300 seconds.
    const int fiveMinutes = interval->findText(QStringLiteral("5 dakika"));
    interval->setCurrentIndex(fiveMinutes);
    emit interval->activated(fiveMinutes);
    EXPECT_EQ(settings->sourceInterval(), 300);
    // The address is kept for the page, and says it serves it alone, never that it is in use.
    const QString addressStatus = child<QLabel>(window, "SourceStatus")->text();
    // The provider is no longer the custom address, so the address status says it serves that
    // provider alone.
    EXPECT_TRUE(addressStatus.startsWith(QStringLiteral("Yalnızca “Özel adres” kaynağı için.")))
        << addressStatus.toStdString();
    EXPECT_FALSE(addressStatus.contains(QStringLiteral("Kullanılıyor"))) << addressStatus.toStdString();
}

TEST_F(PreferencesWindowTest, SaysWhatIsNotInTheUsersHands)
{
    test::writeFileBytes(temp.filePath(QStringLiteral("Zelora.cfg")),
                         "<config><source quote='bad host'/></config>");
    // Replacing the pointer destroys the fixture's model before the new one reads the rewritten
    // file with its refused host.
    settings = std::make_unique<SettingsModel>(temp.path(), reporter);
    PreferencesState s = state();
    // The text given for an unavailable layer is shown beside the disabled group and read as the
    // radio buttons' description.
    s.layerUnavailable = QStringLiteral("Wayland");
    // The environment's host appears in the status together with the variable's name.
    s.environmentQuoteHost = QStringLiteral("env.example");
    PreferencesWindow window(*settings, s);
    EXPECT_FALSE(child<QGroupBox>(window, "LayerGroup")->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "LayerUnavailable")->text(), QStringLiteral("Wayland"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerNormal")->accessibleDescription(),
              QStringLiteral("Wayland"));
    // The file's refused text stays in the field, with its reason and the environment's override.
    EXPECT_EQ(child<QLineEdit>(window, "SourceField")->text(), QStringLiteral("bad host"));
    const QString status = child<QLabel>(window, "SourceStatus")->text();
    EXPECT_TRUE(status.contains(QStringLiteral("ZELORA_QUOTE_HOST")));
    EXPECT_TRUE(status.contains(QStringLiteral("env.example")));
    EXPECT_TRUE(status.contains(QStringLiteral("Kullanılamaz: ")));
}

TEST_F(PreferencesWindowTest, AutostartBoxIsTheFile)
{
    // Each window lives in its own block and is gone before the next is built, so the second
    // window learns the box's state from the file alone.
    PreferencesState s = state();
    {
        PreferencesWindow window(*settings, s);
        child<QCheckBox>(window, "AutostartCheck")->click();
        ASSERT_TRUE(QFile::exists(s.autostartPath));
    }
    {
        PreferencesWindow window(*settings, s); // whoever made the file, the box shows it
        QCheckBox *box = child<QCheckBox>(window, "AutostartCheck");
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_FALSE(QFile::exists(s.autostartPath));
    }
    // Where the file cannot be written the box stays as it was and says why.
    s.autostartPath = QStringLiteral("/proc/zelora-cannot/autostart/x.desktop");
    PreferencesWindow window(*settings, s);
    QCheckBox *box = child<QCheckBox>(window, "AutostartCheck");
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(child<QLabel>(window, "AutostartStatus")->isHidden());
}

TEST_F(PreferencesWindowTest, AutostartBoxRefusesAProgramPathWithANewline)
{
    PreferencesState s = state();
    // The newlines in the program path are refused before anything is written, so no entry exists
    // afterwards.
    s.program = QStringLiteral("/opt/z\nExec=touch /tmp/owned\n/zelora");
    PreferencesWindow window(*settings, s);
    QCheckBox *box = child<QCheckBox>(window, "AutostartCheck");
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(QFile::exists(s.autostartPath));
    QLabel *status = child<QLabel>(window, "AutostartStatus");
    EXPECT_FALSE(status->isHidden());
    // The reason names the control character.
    EXPECT_TRUE(status->text().contains(QStringLiteral("denetim karakteri")))
        << status->text().toStdString();
}

// On a full disk the entry is not left empty behind a ticked box: no file at all, or the old
// bytes, and the reason beside the box.
TEST_F(PreferencesWindowTest, AutostartOnAFullDiskKeepsNoEmptyEntry)
{
    PreferencesState s = state();
    const QString directory = QFileInfo(s.autostartPath).absolutePath();
    // The directory is created first so a small tmpfs can be mounted over it; where mounting is
    // not possible the test is skipped rather than failed.
    ASSERT_TRUE(QDir().mkpath(directory));
    test::SmallTmpfs device(directory, 64);
    if (!device.isMounted())
        GTEST_SKIP() << device.whyNotMounted().toStdString();
    // The device is filled before the click so the write of the new entry cannot find space.
    device.fill();
    {
        PreferencesWindow window(*settings, s);
        QCheckBox *box = child<QCheckBox>(window, "AutostartCheck");
        box->click();
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(QFile::exists(s.autostartPath)) << "no empty entry";
        const QString status = child<QLabel>(window, "AutostartStatus")->text();
        // The system's own error text is passed on to the status label.
        EXPECT_TRUE(status.contains(QStringLiteral("No space left on device")))
            << status.toStdString();
    }
    // Space is freed just long enough to write an old entry, then filled again, so the second
    // write must fail over existing bytes.
    device.releaseSpace();
    const QByteArray old = autostartEntry(QStringLiteral("/opt/old/zelora"));
    test::writeFileBytes(s.autostartPath, old);
    device.fill();
    QString error;
    // Called directly, without a window: it returns false, sets an error and leaves the old bytes
    // as they were.
    EXPECT_FALSE(writeAutostartEntry(s.autostartPath, QStringLiteral("/opt/new/zelora"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::fileBytes(s.autostartPath), old);
    // Hidden files are listed too, so a temporary file left behind would show; sorted by name,
    // "filler" comes before the entry's name.
    EXPECT_EQ(QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList {QStringLiteral("filler"), QFileInfo(s.autostartPath).fileName()}))
        << "the temporary file is removed";
}

} // namespace
} // namespace zelora
