// The settings window offscreen: its controls and their names, the keyboard, and what each choice
// reports.
#include "preferences/preferences_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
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
    PreferencesState state() const
    {
        PreferencesState s;
        s.layer = WindowLayer::Above;
        s.opacity = 80;
        s.quoteSourceText = QStringLiteral("quotes.example:8080");
        s.autostartPath = temp.filePath(QStringLiteral("autostart/org.zelora.Zelora.desktop"));
        s.program = QStringLiteral("/usr/bin/zelora");
        return s;
    }

    template<typename T> T *child(PreferencesWindow &window, const char *name)
    {
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir temp;
};

TEST_F(PreferencesWindowTest, ShowsTheChoicesByTheirNames)
{
    PreferencesWindow window(state());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zelora Ayarları"));
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(child<QGroupBox>(window, "LayerGroup")->title(), QStringLiteral("Pencere"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerNormal")->text(), QStringLiteral("Normal"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerAbove")->text(), QStringLiteral("Her zaman üstte"));
    EXPECT_EQ(child<QRadioButton>(window, "LayerBelow")->text(), QStringLiteral("Her zaman altta"));
    EXPECT_TRUE(child<QRadioButton>(window, "LayerAbove")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(window, "LayerGroup")->isEnabled());

    QSlider *slider = child<QSlider>(window, "OpacitySlider");
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Arka plan opaklığı"));
    EXPECT_EQ(slider->minimum(), 40);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->singleStep(), 5);
    EXPECT_EQ(slider->value(), 80);
    EXPECT_TRUE(slider->accessibleDescription().contains(QStringLiteral("compositing")));
    EXPECT_EQ(child<QLabel>(window, "OpacityValue")->text(), QStringLiteral("%80"));

    EXPECT_EQ(child<QCheckBox>(window, "AutostartCheck")->text(),
              QStringLiteral("Oturum açılınca başlat"));
    EXPECT_FALSE(child<QCheckBox>(window, "AutostartCheck")->isChecked());
    QLineEdit *source = child<QLineEdit>(window, "SourceField");
    EXPECT_EQ(source->accessibleName(), QStringLiteral("Fiyat kaynağı"));
    EXPECT_EQ(source->text(), QStringLiteral("quotes.example:8080"));
    EXPECT_EQ(child<QPushButton>(window, "CloseButton")->text(), QStringLiteral("Kapat"));

    // Each label names its control for a screen reader.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Arka plan opaklığı")) {
            EXPECT_EQ(label->buddy(), slider);
        } else if (label->text() == QStringLiteral("Fiyat kaynağı")) {
            EXPECT_EQ(label->buddy(), source);
        }
    }
}

TEST_F(PreferencesWindowTest, MorePagesAreOneCallEach)
{
    PreferencesWindow window(state());
    window.addPage(new QLabel(QStringLiteral("rows")), QStringLiteral("Satırlar"));
    auto *pages = child<QTabWidget>(window, "Pages");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Satırlar"));
}

TEST_F(PreferencesWindowTest, TabReachesEveryControlAndEscapeCloses)
{
    PreferencesWindow window(state());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    const QList<QWidget *> wanted {
        child<QRadioButton>(window, "LayerNormal"), // a radio group is one Tab stop
        child<QSlider>(window, "OpacitySlider"), child<QLineEdit>(window, "SourceField"),
        child<QCheckBox>(window, "AutostartCheck"), child<QPushButton>(window, "CloseButton")};
    // From the first stop, Tab visits each control once, in the order they are shown.
    wanted.constFirst()->setFocus();
    QList<QWidget *> reached {QApplication::focusWidget()};
    for (qsizetype i = 1; i < wanted.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    EXPECT_EQ(reached, wanted);
    // The arrow keys go on within the group.
    wanted.constFirst()->setFocus();
    QTest::keyClick(wanted.constFirst(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(window, "LayerAbove"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreferencesWindowTest, EachChoiceIsReportedOnce)
{
    PreferencesWindow window(state());
    QSignalSpy layers(&window, &PreferencesWindow::windowLayerChosen);
    QSignalSpy opacities(&window, &PreferencesWindow::opacityChosen);
    QSignalSpy sources(&window, &PreferencesWindow::quoteSourceChosen);

    child<QRadioButton>(window, "LayerBelow")->click();
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers.at(0).at(0).value<WindowLayer>(), WindowLayer::Below);

    // A value between the steps settles on the nearest one.
    QSlider *slider = child<QSlider>(window, "OpacitySlider");
    slider->setValue(62);
    EXPECT_EQ(slider->value(), 60);
    ASSERT_EQ(opacities.size(), 1);
    EXPECT_EQ(opacities.at(0).at(0).toInt(), 60);
    EXPECT_EQ(child<QLabel>(window, "OpacityValue")->text(), QStringLiteral("%60"));

    QLineEdit *source = child<QLineEdit>(window, "SourceField");
    QLabel *status = child<QLabel>(window, "SourceStatus");
    source->clear();
    QTest::keyClicks(source, QStringLiteral("ftp://x"));
    // The reason is the window's own Turkish, not the checker's English words.
    EXPECT_EQ(
        status->text(),
        QStringLiteral("Kullanılamaz: adres yalnızca http:// ya da https:// ile başlayabilir"));
    EXPECT_EQ(source->accessibleDescription(), status->text());
    const qsizetype beforeFix = sources.size();
    for (const QVariantList &chosen : sources)
        EXPECT_FALSE(chosen.at(0).toString().startsWith(QStringLiteral("ftp:")));
    source->selectAll();
    QTest::keyClicks(source, QStringLiteral("https://q.example"));
    EXPECT_GT(sources.size(), beforeFix);
    EXPECT_EQ(sources.constLast().at(0).toString(), QStringLiteral("https://q.example"));
    EXPECT_EQ(status->text(), QStringLiteral("Kullanılıyor: https://q.example"));
}

TEST_F(PreferencesWindowTest, SaysWhatIsNotInTheUsersHands)
{
    PreferencesState s = state();
    s.layerUnavailable = QStringLiteral("Wayland");
    s.environmentQuoteHost = QStringLiteral("env.example");
    s.quoteSourceText = QStringLiteral("bad host");
    PreferencesWindow window(s);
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
    PreferencesState s = state();
    {
        PreferencesWindow window(s);
        child<QCheckBox>(window, "AutostartCheck")->click();
        ASSERT_TRUE(QFile::exists(s.autostartPath));
    }
    {
        PreferencesWindow window(s); // whoever made the file, the box shows it
        QCheckBox *box = child<QCheckBox>(window, "AutostartCheck");
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_FALSE(QFile::exists(s.autostartPath));
    }
    // Where the file cannot be written the box stays as it was and says why.
    s.autostartPath = QStringLiteral("/proc/zelora-cannot/autostart/x.desktop");
    PreferencesWindow window(s);
    QCheckBox *box = child<QCheckBox>(window, "AutostartCheck");
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(child<QLabel>(window, "AutostartStatus")->isHidden());
}

} // namespace
} // namespace zelora
