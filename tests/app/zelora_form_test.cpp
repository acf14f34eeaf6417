// The board window as a whole: its initial scene, its menu, a real refresh against a loopback
// server, and the position it remembers.
#include "app/zelora_form.h"
#include "scene/td2_ani_indicator.h"
#include "scene/td2_bitmap_button.h"
#include "scene/td2_image.h"
#include "scene/td2_scene.h"
#include "scene/td2_text.h"
#include "settings/window_position_store.h"
#include "tests/support/scripted_server.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zelora;

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZELORA_FIXTURES "/app/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ZeloraFormTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(configHome.isValid()); }

    std::unique_ptr<TZeloraForm> makeForm()
    {
        return std::make_unique<TZeloraForm>(
            RefreshEndpoints {server.hostPort(), server.hostPort(), server.hostPort()},
            std::make_unique<WindowPositionStore>(configHome.filePath(QStringLiteral("Zelora"))));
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

    QTemporaryDir configHome;
    zelora::test::ScriptedServer server {{zelora::test::send(zelora::test::notFoundReply())}};
};

TEST_F(ZeloraFormTest, StartsWithTheInitialBoardAndNoRequest)
{
    auto form = makeForm();
    EXPECT_EQ(form->size(), QSize(256, 180));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zelora"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->testAttribute(Qt::WA_TranslucentBackground));

    struct Expected
    {
        const char *name;
        const char *text;
        QRgb color;
        const char *hint;
    };
    const Expected rows[] = {
        {"CaptionText", "Zelora", 0xFFFFFFFF, ""},
        {"EurBuyText", "0,0000", 0xFFEEEEEE, "Euro Alış"},
        {"EurSellText", "0,0000", 0xFFFFFFFF, "Euro Satış"},
        {"EurSymbolText", "=", 0xFFFFFF00, "Değişiklik Yok"},
        {"UsdBuyText", "0,0000", 0xFFEEEEEE, "Dolar Alış"},
        {"UsdSellText", "0,0000", 0xFFFFFFFF, "Dolar Satış"},
        {"UsdSymbolText", "=", 0xFFFFFF00, "Değişiklik Yok"},
        {"GoldBuyText", "0,0000", 0xFFEEEEEE, "Altın Alış"},
        {"GoldSellText", "0,0000", 0xFFFFFFFF, "Altın Satış"},
        {"GoldSymbolText", "=", 0xFFFFFF00, "Değişiklik Yok"},
        {"StatusText", "Bağlantı kuruluyor...", 0xFFEEEEEE, ""},
    };
    for (const Expected &row : rows) {
        SCOPED_TRACE(row.name);
        TD2Text *slot = text(*form, row.name);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(slot->fillColor(), row.color);
        EXPECT_EQ(slot->hint(), QString::fromUtf8(row.hint));
        EXPECT_EQ(slot->font().family(), QStringLiteral("Arial"));
    }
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

// The window as designed, written out here rather than read from the table the form is built
// from: painting order, places, sizes, opacity, fonts, alignment and wrapping.
TEST_F(ZeloraFormTest, SceneIsTheDesignedWindow)
{
    enum Kind { Image, Text, Button, Indicator };
    using enum TextAlign;
    struct Row
    {
        const char *name;
        Kind kind;
        QRectF geometry;
        qreal opacity = 1.0;
        qreal fontSize = 0; // texts only, from here on
        TextAlign align = Leading;
        bool wordWrap = true;
    };
    const Row rows[] = {
        {"BackgroundImage", Image, {0, 0, 256, 180}, 0.95},
        {"AppLogoImage", Image, {15, 10, 20, 20}},
        {"UsdImage", Image, {15, 80, 32, 32}},
        {"EurImage", Image, {15, 47, 32, 32}},
        {"GoldImage", Image, {15, 113, 32, 32}},
        {"EurSymbolText", Text, {217, 48, 24, 30}, 1.0, 21, Center},
        {"CaptionText", Text, {39, 5, 120, 30}, 1.0, 21, Leading},
        {"EurBuyText", Text, {56, 48, 80, 30}, 1.0, 21, Leading},
        {"EurSellText", Text, {139, 48, 80, 30}, 1.0, 21, Leading},
        {"UsdBuyText", Text, {56, 81, 80, 30}, 1.0, 21, Leading},
        {"UsdSellText", Text, {139, 81, 80, 30}, 1.0, 21, Leading},
        {"UsdSymbolText", Text, {217, 81, 24, 30}, 1.0, 21, Center},
        {"GoldBuyText", Text, {56, 114, 80, 30}, 1.0, 21, Leading, false},
        {"GoldSellText", Text, {139, 114, 80, 30}, 1.0, 21, Leading, false},
        {"GoldSymbolText", Text, {217, 114, 24, 30}, 1.0, 21, Center},
        {"StatusText", Text, {56, 151, 185, 19}, 1.0, 10, Trailing},
        {"CloseButton", Button, {227, 10, 14, 16}},
        {"MinimizeButton", Button, {208, 10, 14, 16}},
        {"AniIndicator1", Indicator, {176, 6, 24, 24}},
    };
    auto form = makeForm();
    const QList<TD2Object *> children = form->scene()->root()->childObjects();
    // After the table's objects, the status announcement for screen readers, which paints nothing.
    ASSERT_EQ(children.size(), qsizetype(std::size(rows)) + 1);
    EXPECT_EQ(children.constLast()->objectName(), QStringLiteral("StatusAnnouncement"));
    for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.name);
        TD2Object *object = children[i];
        EXPECT_EQ(object->objectName(), QLatin1String(row.name));
        EXPECT_EQ(object->geometry(), row.geometry);
        EXPECT_EQ(object->opacity(), row.opacity);
        const bool interactive = row.kind == Button || row.kind == Indicator;
        EXPECT_EQ(object->hitTest(), interactive);
        EXPECT_EQ(object->popupMenu(), interactive ? nullptr : form->popupMenu());
        switch (row.kind) {
        case Image:
            EXPECT_NE(qobject_cast<TD2Image *>(object), nullptr);
            break;
        case Button:
            EXPECT_NE(qobject_cast<TD2BitmapButton *>(object), nullptr);
            break;
        case Indicator:
            EXPECT_NE(qobject_cast<TD2AniIndicator *>(object), nullptr);
            break;
        case Text: {
            const auto *text = qobject_cast<TD2Text *>(object);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->fontPixelSize(), row.fontSize);
            EXPECT_EQ(text->fontFamily(), QStringLiteral("Arial"));
            EXPECT_EQ(text->horzAlign(), row.align);
            EXPECT_EQ(text->wordWrap(), row.wordWrap);
            break;
        }
        }
    }
}

TEST_F(ZeloraFormTest, PopupMenuOffersAboutRefreshAndClose)
{
    auto form = makeForm();
    QStringList entries;
    for (QAction *action : form->popupMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(
        entries,
        (QStringList {QStringLiteral("Zelora Hakkında"), QStringLiteral("-"),
                      QStringLiteral("Güncelle"), QStringLiteral("-"), QStringLiteral("Kapat")}));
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

    // "Zelora Hakkında" shows the about window modally and releases it when it closes.
    QString aboutTitle;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            aboutTitle = modal->windowTitle();
            modal->close();
        }
    });
    form->AboutMenuItemClick();
    EXPECT_EQ(aboutTitle, QStringLiteral("Zelora Hakkında"));
    EXPECT_TRUE(form->findChildren<QDialog *>().isEmpty());

    form->MinimizeButtonClick();
    EXPECT_TRUE(form->isMinimized());
    form->showNormal();
    QTest::mouseClick(form->scene(), Qt::LeftButton, {}, QPoint(233, 17));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ZeloraFormTest, RefreshShowsTheQuotesAndStopsTheBusyIndicator)
{
    server.route(
        "/altin/",
        {zelora::test::send(zelora::test::okReply(fixture("three_quotes.html").toStdString()))});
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
    server.route(
        "/altin/",
        {zelora::test::send(zelora::test::okReply(fixture("three_quotes.html").toStdString()))});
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
        EXPECT_TRUE(QFile::exists(configHome.filePath(QStringLiteral("Zelora"))));
        EXPECT_FALSE(QFile::exists(configHome.filePath(QStringLiteral("Zelora/Zelora.cfg"))));
        form->move(100, 120);
    }
    QFile saved(configHome.filePath(QStringLiteral("Zelora/Zelora.cfg")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                         "<config>\r\n"
                         "  <window top=\"120\" left=\"100\"/>\r\n"
                         "</config>\r\n"));
    auto reopened = makeForm();
    EXPECT_EQ(reopened->pos(), QPoint(100, 120));
}

} // namespace
