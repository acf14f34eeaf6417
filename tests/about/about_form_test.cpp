// The about window: its controls, centring at every opening, and the
// link that underlines under the pointer and opens the maker's site.
#include "about/about_form.h"
#include "resources/pictures.h"
#include "tests/support/url_recorder.h"

#include <QScreen>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>

namespace zelora {
namespace {

const AboutLink kLink {QStringLiteral("http://site.example:8080"),
                       QStringLiteral("site.example:8080")};

class AboutForm : public testing::Test
{
protected:
    TAboutForm form {kLink, nullptr};

    QPoint centreOf(const TD2Object *object) const
    {
        return object->sceneRect().center().toPoint();
    }

    void showAndWait()
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    static void expectCentred(const QWidget &window)
    {
        const QPoint desktop = window.screen()->availableGeometry().center();
        const QPoint centre = window.frameGeometry().center();
        EXPECT_LE((centre - desktop).manhattanLength(), 2)
            << "centre " << centre.x() << "," << centre.y();
    }
};

TEST_F(AboutForm, IsAFixedModalDialogWithCloseBoxOnly)
{
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Zelora Hakkında"));
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.minimumSize(), QSize(285, 175));
    EXPECT_EQ(form.maximumSize(), QSize(285, 175));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.ControlsScene->transparency());
    EXPECT_EQ(form.ControlsScene->geometry(), QRect(0, 0, 285, 175));
}

// What must hold whatever the window's look: the version is the project's own, the link reads
// as it was given, the controls lie apart inside the window, the logo is not shrunk, and only the
// logo and the link take the pointer.
TEST_F(AboutForm, ControlsKeepTheRulesOfTheWindow)
{
    EXPECT_EQ(form.VersionLabel->text(),
              QStringLiteral("Sürüm %1").arg(QLatin1String(kZeloraVersion)));
    EXPECT_EQ(form.Label3->text(), kLink.text);
    EXPECT_EQ(form.Label1->text().remove(QLatin1Char(' ')), QStringLiteral("Zelora"));

    const QRectF window(QPointF(0, 0), form.size());
    const QList<const TD2Object *> controls
        = {form.Image1, form.Label1, form.VersionLabel, form.Label3};
    for (qsizetype i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i]->geometry().y());
        EXPECT_TRUE(window.contains(controls[i]->geometry()));
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()));
    }
    const auto logo
        = std::find_if(pictures::allPictures().begin(), pictures::allPictures().end(),
                       [this](const pictures::PictureInfo &info) {
                           return form.Image1->picturePath() == QLatin1String(info.path);
                       });
    ASSERT_NE(logo, pictures::allPictures().end());
    EXPECT_LE(logo->size.width(), form.Image1->geometry().width());
    EXPECT_LE(logo->size.height(), form.Image1->geometry().height());

    for (const TD2Label *label : {form.Label1, form.VersionLabel, form.Label3}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_FALSE(label->isUnderline());
        EXPECT_EQ(label->hitTest(), label == form.Label3);
        EXPECT_EQ(label->horzAlign(), TextAlign::Center);
    }
}

TEST_F(AboutForm, PaintsLogoAndNameOnTheFlatGreyGround)
{
    EXPECT_EQ(form.Image1->geometry(), QRectF(117, 16, 48, 48));
    EXPECT_TRUE(form.Image1->hitTest());
    ASSERT_TRUE(form.Image1->hasPicture());

    const QImage frame = form.ControlsScene->renderImage(1.0);
    ASSERT_EQ(frame.size(), QSize(285, 175));
    EXPECT_EQ(frame.pixel(0, 0), 0xFFF1F1F1u);
    EXPECT_EQ(frame.pixel(284, 174), 0xFFF1F1F1u);
    // The black coin, below its gloss and beside the dollar sign.
    EXPECT_LT(qGray(frame.pixel(131, 50)), 0x60);
    // The product name leaves dark pixels inside its box and none beside it.
    auto darkPixelsIn = [&frame](const QRect &box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += qGray(frame.pixel(x, y)) < 0x80;
        return count;
    };
    EXPECT_GT(darkPixelsIn(QRect(37, 72, 210, 30)), 50);
    EXPECT_EQ(darkPixelsIn(QRect(0, 72, 30, 30)), 0);
}

TEST_F(AboutForm, OpensCentredEveryTime)
{
    showAndWait();
    expectCentred(form);

    // Moved away by the user, closed, opened again: back in the middle.
    form.move(form.pos() + QPoint(-120, 90));
    form.hide();
    showAndWait();
    expectCentred(form);

    // A fresh window, as the menu command makes each time, is centred as well.
    TAboutForm second(kLink, nullptr);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    expectCentred(second);
}

TEST_F(AboutForm, LinkUnderlinesWhileThePointerIsOverIt)
{
    showAndWait();
    const auto underlined = [this] { return form.Label3->isUnderline(); };
    const auto plain = [this] { return !form.Label3->isUnderline(); };

    QTest::mouseMove(form.ControlsScene, centreOf(form.Label3));
    EXPECT_TRUE(QTest::qWaitFor(underlined, 2000));
    EXPECT_EQ(form.ControlsScene->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(form.ControlsScene, QPoint(10, 160));
    EXPECT_TRUE(QTest::qWaitFor(plain, 2000));

    QTest::mouseMove(form.ControlsScene, centreOf(form.Label3));
    EXPECT_TRUE(QTest::qWaitFor(underlined, 2000));
}

TEST_F(AboutForm, LinkClickOpensTheSiteAndLeavesTheWindowOpen)
{
    test::UrlRecorder browser;
    showAndWait();

    // The version line is no link.
    QTest::mouseClick(form.ControlsScene, Qt::LeftButton, {}, centreOf(form.VersionLabel));
    EXPECT_TRUE(browser.opened.isEmpty());

    QTest::mouseClick(form.ControlsScene, Qt::LeftButton, {}, centreOf(form.Label3));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.front(), QUrl(QStringLiteral("http://site.example:8080/?ref=zelora")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
}

TEST_F(AboutForm, DraggingTheGroundMovesTheWindowButNotFromTheLogo)
{
    showAndWait();
    const QPoint start = form.pos();

    // Press on the logo (hit-testable): the window stays.
    QTest::mousePress(form.ControlsScene, Qt::LeftButton, {}, centreOf(form.Image1));
    QTest::mouseMove(form.ControlsScene, centreOf(form.Image1) + QPoint(30, 20));
    QTest::mouseRelease(form.ControlsScene, Qt::LeftButton, {},
                        centreOf(form.Image1) + QPoint(30, 20));
    EXPECT_EQ(form.pos(), start);

    // Press on the empty ground: the window follows the pointer.
    const QPoint ground(20, 20);
    QTest::mousePress(form.ControlsScene, Qt::LeftButton, {}, ground);
    QTest::mouseMove(form.ControlsScene, ground + QPoint(30, 20));
    QTest::mouseRelease(form.ControlsScene, Qt::LeftButton, {}, ground + QPoint(30, 20));
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));
    EXPECT_EQ(form.size(), QSize(285, 175));
}

} // namespace
} // namespace zelora
