// The about window's link: the text it is given, and the site it is given with "?ref=zelora".
#include "about/about_form.h"
#include "tests/support/url_recorder.h"

#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Each row pairs a link with the address a click must open: the link's site with a root path and
// the reference query, with or without a port or https.
TEST(AboutLink, ShowsItsTextAndOpensTheSiteWithTheReference)
{
    const struct
    {
        AboutLink link;
        const char *opened;
    } rows[] = {
        {{QStringLiteral("https://site.example:8443"), QStringLiteral("site.example:8443")},
         "https://site.example:8443/?ref=zelora"},
        {{QStringLiteral("http://site.example"), QStringLiteral("site.example")},
         "http://site.example/?ref=zelora"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.opened);
        // The recorder and the form are made afresh in each pass, so the opened list starts empty
        // and holds only this row's click.
        test::UrlRecorder browser;
        TAboutForm form(row.link, nullptr);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.Label3->text(), row.link.text);
        // The label's centre in scene coordinates, which is where the click on the scene lands.
        const QPoint link = form.Label3->sceneRect().center().toPoint();
        QTest::mouseClick(form.ControlsScene, Qt::LeftButton, {}, link);
        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_EQ(browser.opened.front(), QUrl(QString::fromLatin1(row.opened)));
    }
}

} // namespace
} // namespace zelora
