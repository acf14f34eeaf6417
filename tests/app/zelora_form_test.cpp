// The board window as a whole: its initial scene, its menu, a real refresh against a loopback
// server, and the position it remembers.
#include "about/about_form.h"
#include "app/zelora_form.h"
#include "app/zelora_form_layout.h"
#include "preferences/preferences_window.h"
#include "preferences/rows_page.h"
#include "resources/pictures.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_bitmap_button.h"
#include "scene/td2_image.h"
#include "scene/td2_scene.h"
#include "scene/td2_text.h"
#include "settings/settings_model.h"
#include "tests/support/board_window.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_server.h"
#include "tests/support/url_recorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace zelora;

namespace {

class ZeloraFormTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    std::unique_ptr<TZeloraForm> makeForm()
    {
        return test::makeBoardWindow(
            {.host = server.hostPort(), .settings = &home, .reporter = &reporter});
    }

    // A refresh starts nothing while the previous counter request still runs.
    static bool counterReturned(TZeloraForm &form)
    {
        return QTest::qWaitFor([&] {
            const THTTPThread *counter = form.refreshCycle().counterWorker();
            return counter && counter->isTerminated();
        });
    }

    TD2Text *text(TZeloraForm &form, const char *name)
    {
        return qobject_cast<TD2Text *>(form.object(QString::fromLatin1(name)));
    }

    // The settings file as the window writes it with only a position in it.
    QByteArray savedConfig() const { return home.bytes(); }
    static QByteArray positionConfig(int left, int top)
    {
        return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                          "<config>\r\n"
                          "  <window top=\"")
            + QByteArray::number(top) + "\" left=\"" + QByteArray::number(left)
            + "\"/>\r\n"
              "</config>\r\n";
    }

    test::SettingsHome home;
    SettingsReporter reporter;
    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
};

TEST_F(ZeloraFormTest, StartsWithTheInitialBoardAndNoRequest)
{
    auto form = makeForm();
    EXPECT_EQ(form->size(), QSize(256, 180));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zelora"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->testAttribute(Qt::WA_TranslucentBackground));

    // Each slot of the board has one text in the scene, named after it, that shows it.
    for (int i = 0; i < kBoardSlotCount; ++i) {
        const auto slot = static_cast<BoardSlot>(i);
        const QString name = QString::fromUtf8(slotName(slot));
        SCOPED_TRACE(name.toStdString());
        const auto bound
            = std::count_if(zeloraFormLayout().begin(), zeloraFormLayout().end(),
                            [&](const FormObjectRow &row) { return row.boardSlot == slot; });
        EXPECT_EQ(bound, 1);
        const TD2Text *shown = qobject_cast<TD2Text *>(form->object(name));
        ASSERT_NE(shown, nullptr);
        const TextSlot &expected = form->board().slot(slot);
        EXPECT_EQ(shown->text(), QString::fromStdString(expected.text));
        EXPECT_EQ(shown->fillColor(), expected.color);
        EXPECT_EQ(shown->hint(), QString::fromStdString(expected.hint));
    }
    EXPECT_EQ(form->board(), QuoteBoard());
    EXPECT_EQ(text(*form, "CaptionText")->text(), QStringLiteral("Zelora"));
    auto *indicator
        = qobject_cast<TD2AniIndicator *>(form->object(QStringLiteral("AniIndicator1")));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(indicator->isEnabled());
    EXPECT_TRUE(form->refreshCycle().loaderTimer().isActive());
    EXPECT_EQ(form->refreshCycle().loaderTimer().interval(), 1000);
    EXPECT_FALSE(form->refreshCycle().refreshTimer().isActive());
    EXPECT_EQ(server.connectionCount(), 0);
}

// What must hold of any layout of the window: the scene is the table in its order, the prices
// never cover one another, no picture is shrunk into its box, and only the controls take the
// pointer while the rest open the menu.
// A row's symbol comes from a page or a settings file: its picture is named without the markup
// and the reordering marks it may carry.
TEST_F(ZeloraFormTest, RowPicturesAreNamedPlainly)
{
    auto form = makeForm();
    form->displayRows({"EURTRY", "<b>XU\u202E100</b>", "GLDGR"});
    const auto *picture = qobject_cast<TD2Image *>(form->object(QStringLiteral("UsdImage")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->accessibleName(), QStringLiteral("bXU100/b"));
    EXPECT_EQ(qobject_cast<TD2Image *>(form->object(QStringLiteral("EurImage")))->accessibleName(),
              QStringLiteral("Euro"));
}

TEST_F(ZeloraFormTest, SceneKeepsTheRulesOfItsLayout)
{
    auto form = makeForm();
    const std::span<const FormObjectRow> layout = zeloraFormLayout();
    const QList<TD2Object *> children = form->scene()->root()->childObjects();
    // After the table's objects, the status announcement for screen readers, which paints nothing.
    ASSERT_EQ(children.size(), qsizetype(layout.size()) + 1);
    EXPECT_EQ(children.constLast()->objectName(), QStringLiteral("StatusAnnouncement"));
    const QRectF window(0, 0, kFormWidth, kFormHeight);
    QList<QRectF> priceBoxes;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const FormObjectRow &row = layout[i];
        SCOPED_TRACE(row.name);
        TD2Object *object = children[qsizetype(i)];
        EXPECT_EQ(object->objectName(), QLatin1String(row.name));
        EXPECT_TRUE(window.contains(object->geometry()));
        const bool control
            = row.kind == ObjectKind::PictureButton || row.kind == ObjectKind::BusyIndicator;
        EXPECT_EQ(object->hitTest(), control);
        EXPECT_EQ(object->popupMenu(), control ? nullptr : form->popupMenu());
        for (const char *picture : {row.picture, row.hoverPicture}) {
            if (!picture)
                continue;
            const auto known
                = std::find_if(pictures::allPictures().begin(), pictures::allPictures().end(),
                               [&](const pictures::PictureInfo &info) {
                                   return qstrcmp(info.path, picture) == 0;
                               });
            ASSERT_NE(known, pictures::allPictures().end()) << picture;
            EXPECT_LE(known->size.width(), object->geometry().width()) << picture;
            EXPECT_LE(known->size.height(), object->geometry().height()) << picture;
        }
        if (row.kind == ObjectKind::Text) {
            EXPECT_EQ(qobject_cast<TD2Text *>(object)->fontFamily(), QStringLiteral("Arial"));
        }
        const bool price = row.boardSlot && row.textRole == TextRole::Plain
            && row.boardSlot != BoardSlot::StatusText;
        if (!price)
            continue;
        for (const QRectF &other : std::as_const(priceBoxes))
            EXPECT_FALSE(object->geometry().intersects(other));
        priceBoxes.append(object->geometry());
    }
    EXPECT_EQ(priceBoxes.size(), 2 * kRowCount);
}

TEST_F(ZeloraFormTest, PopupMenuOffersAboutRefreshSettingsAndClose)
{
    auto form = makeForm();
    QStringList entries;
    for (QAction *action : form->popupMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries,
              (QStringList {QStringLiteral("Zelora Hakkında"), QStringLiteral("-"),
                            QStringLiteral("Güncelle"), QStringLiteral("Ayarlar\u2026"),
                            QStringLiteral("-"), QStringLiteral("Kapat")}));
}

// One settings window at a time; its choices reach the widget and the file at once, and it goes
// when the widget closes.
TEST_F(ZeloraFormTest, SettingsWindowAppliesAndSavesEachChoice)
{
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->openSettingsWindow();
    QPointer<PreferencesWindow> window = form->preferencesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    form->openSettingsWindow();
    EXPECT_EQ(form->preferencesWindow(), window) << "choosing the entry again raises the same one";

    window->findChild<QSlider *>(QStringLiteral("OpacitySlider"))->setValue(50);
    EXPECT_DOUBLE_EQ(form->object(QStringLiteral("BackgroundImage"))->opacity(), 0.5);
    window->findChild<QRadioButton *>(QStringLiteral("LayerBelow"))->click();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(form->isVisible());
    test::ScriptedServer other {{test::send(test::notFoundReply())}};
    auto *source = window->findChild<QLineEdit *>(QStringLiteral("SourceField"));
    source->setText(QStringLiteral("https://") + other.hostPort());
    QTest::keyClick(source, Qt::Key_Return);
    EXPECT_TRUE(form->refreshCycle().quoteUrl().startsWith(
        QStringLiteral("https://") + other.hostPort() + QStringLiteral("/altin/")));
    // One write a moment after the burst of choices; generous for a busy machine.
    const QByteArray expected
        = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n"
                     "  <look opacity=\"50\"/>\r\n  <window layer=\"below\"/>\r\n"
                     "  <source quote=\"https://")
        + other.hostPort().toUtf8() + "\"/>\r\n</config>\r\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedConfig() == expected; }, 10000))
        << savedConfig().toStdString();

    // The rows are chosen on a page of the same window; a choice is shown at once and saved.
    auto *rows = window->findChild<RowsPage *>();
    ASSERT_NE(rows, nullptr);
    auto *pages = window->findChild<QTabWidget *>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(pages->indexOf(rows)), QStringLiteral("Satırlar"));
    QComboBox *firstRow = rows->rowList(0);
    const std::string before = form->board().rowSymbols()[0];
    QTest::keyClick(firstRow, Qt::Key_Down);
    EXPECT_NE(form->board().rowSymbols()[0], before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedConfig().contains("<board row1=\""); }, 10000))
        << savedConfig().toStdString();

    form->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
}

TEST_F(ZeloraFormTest, CommandsReachTheirHandlers)
{
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    // Right press on a price opens the menu at the pointer; on the close button nothing opens.
    const QPoint onPrice(60, 60);
    QTest::mousePress(form->scene(), Qt::RightButton, {}, onPrice);
    EXPECT_TRUE(form->popupMenu()->isVisible());
    EXPECT_EQ(form->popupMenu()->pos(), form->scene()->mapToGlobal(onPrice));
    form->popupMenu()->hide();
    QTest::mouseClick(form->scene(), Qt::RightButton, {}, QPoint(233, 17));
    EXPECT_FALSE(form->popupMenu()->isVisible());

    // "Zelora Hakkında" shows the about window modally, linked to the site host (here one without
    // a scheme), and releases it when it closes.
    QString aboutTitle;
    QString linkText;
    test::UrlRecorder browser;
    QTimer::singleShot(0, [&] {
        if (auto *about = qobject_cast<TAboutForm *>(QApplication::activeModalWidget())) {
            aboutTitle = about->windowTitle();
            linkText = about->Label3->text();
            QTest::mouseClick(about->ControlsScene, Qt::LeftButton, {},
                              about->Label3->sceneRect().center().toPoint());
            about->close();
        }
    });
    form->AboutMenuItemClick();
    EXPECT_EQ(aboutTitle, QStringLiteral("Zelora Hakkında"));
    EXPECT_EQ(linkText, server.hostPort());
    EXPECT_EQ(browser.opened,
              QList<QUrl> {QUrl(QStringLiteral("http://%1/?ref=zelora").arg(server.hostPort()))});
    EXPECT_TRUE(form->findChildren<QDialog *>().isEmpty());

    form->MinimizeButtonClick();
    EXPECT_TRUE(form->isMinimized());
    form->showNormal();
    QTest::mouseClick(form->scene(), Qt::LeftButton, {}, QPoint(233, 17));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ZeloraFormTest, RefreshShowsTheQuotesAndStopsTheBusyIndicator)
{
    server.route("/altin/",
                 {zelora::test::send(zelora::test::okReply(
                     zelora::test::fixtureText(QStringLiteral("app/three_quotes.html"))))});
    auto form = makeForm();
    QSignalSpy completed(&form->refreshCycle(), &RefreshCycle::quoteCompleted);
    form->show();
    ASSERT_TRUE(completed.wait(10000));

    EXPECT_EQ(text(*form, "EurBuyText")->text(), QStringLiteral("3,9120"));
    EXPECT_EQ(text(*form, "EurSymbolText")->text(), QStringLiteral("="));
    EXPECT_EQ(text(*form, "UsdSellText")->text(), QStringLiteral("3,5190"));
    EXPECT_EQ(text(*form, "UsdSymbolText")->text(), QStringLiteral("▼"));
    EXPECT_EQ(text(*form, "UsdSymbolText")->fillColor(), 0xFFFF0000u);
    EXPECT_EQ(text(*form, "UsdSymbolText")->hint(), QStringLiteral("Düşüyor (-0.31)"));
    EXPECT_EQ(text(*form, "GoldBuyText")->text(), QStringLiteral("145,68"));
    EXPECT_EQ(text(*form, "GoldSellText")->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(text(*form, "GoldSymbolText")->hint(), QStringLiteral("Yükseliyor (+1.5)"));
    EXPECT_TRUE(text(*form, "StatusText")->text().startsWith(QStringLiteral("Son Güncelleme ")));
    EXPECT_FALSE(form->object(QStringLiteral("AniIndicator1"))->isVisible());
    EXPECT_FALSE(form->refreshCycle().loaderTimer().isActive());
    EXPECT_TRUE(form->refreshCycle().refreshTimer().isActive());
    EXPECT_EQ(server.requestCount("/altin/?rand="), 1);
    // The counter request runs beside the quote request and may land a little later.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return server.requestCount("/swidget/zeloratakip.gif") == 1; }));
}

TEST_F(ZeloraFormTest, FailedRequestKeepsPricesAndSaysSo)
{
    server.route("/altin/",
                 {zelora::test::send(zelora::test::okReply(
                     zelora::test::fixtureText(QStringLiteral("app/three_quotes.html"))))});
    auto form = makeForm();
    QSignalSpy completed(&form->refreshCycle(), &RefreshCycle::quoteCompleted);
    form->show();
    ASSERT_TRUE(completed.wait(10000));

    server.route("/altin/",
                 {zelora::test::send("HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nyok")});
    ASSERT_TRUE(counterReturned(*form));
    form->MenuItem2Click();
    EXPECT_TRUE(form->object(QStringLiteral("AniIndicator1"))->isVisible());
    EXPECT_EQ(text(*form, "StatusText")->text(), QStringLiteral("Bağlantı kuruluyor..."));
    ASSERT_TRUE(completed.wait(10000));
    EXPECT_EQ(text(*form, "StatusText")->text(), QStringLiteral("Hata Oluştu"));
    EXPECT_EQ(text(*form, "UsdSellText")->text(), QStringLiteral("3,5190"));
    EXPECT_FALSE(form->object(QStringLiteral("AniIndicator1"))->isVisible());

    server.route("/altin/",
                 {zelora::test::send(zelora::test::okReply("<html>no quotes today</html>"))});
    ASSERT_TRUE(counterReturned(*form));
    form->MenuItem2Click();
    ASSERT_TRUE(completed.wait(10000));
    EXPECT_EQ(text(*form, "StatusText")->text(), QStringLiteral("Hata Oluştu "));
    EXPECT_EQ(text(*form, "UsdSellText")->text(), QStringLiteral("3,5190"));
}

TEST_F(ZeloraFormTest, OpensCentredThenWhereItWasLeft)
{
    QPoint centred;
    {
        auto form = makeForm();
        QRect expected(QPoint(), QSize(256, 180));
        expected.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        centred = expected.topLeft();
        EXPECT_EQ(form->pos(), centred);
        EXPECT_TRUE(QFile::exists(home.directory()));
        EXPECT_FALSE(home.exists());
        form->move(100, 120);
    }
    EXPECT_EQ(savedConfig(), positionConfig(100, 120));
    auto reopened = makeForm();
    EXPECT_EQ(reopened->pos(), QPoint(100, 120));
}

// The session manager asks running programs to save before the session ends; the window's
// position is saved then, while it keeps running.
TEST_F(ZeloraFormTest, EndOfTheSessionSavesThePosition)
{
    auto form = makeForm();
    form->move(140, 60);
    // A QSessionManager cannot be made outside Qt: the signal is raised with no manager, which
    // the settings' slot, taking no argument, never reads.
    const int signal = QGuiApplication::staticMetaObject.indexOfSignal(
        "commitDataRequest(QSessionManager&)");
    ASSERT_GE(signal, 0);
    void *arguments[] = {nullptr, nullptr};
    QMetaObject::activate(qGuiApp, signal, arguments);
    EXPECT_EQ(savedConfig(), positionConfig(140, 60));
}

} // namespace
