// The about window's link keeps the scheme the site host was given with.
#include "about/about_form.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Receives what QDesktopServices would have handed to the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Registers this object for both web schemes, so any link opened through QDesktopServices
    // lands in `opened` instead of a browser; the slot name "open" must match the slot declared
    // below.
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unsets both handlers, so the next row's recorder, or a later test, never finds a handler
    // that points at a destroyed object.
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST(AboutLink, OpensTheSiteWithItsSchemeAndShowsItsName)
{
    const struct
    {
        const char *siteHost;
        const char *text;
        const char *url;
    } rows[] = {
        {"https://site.example:8443", "site.example:8443", "https://site.example:8443/?ref=zelora"},
        {"http://site.example", "site.example", "http://site.example/?ref=zelora"},
        {"site.example:8080", "site.example:8080", "http://site.example:8080/?ref=zelora"},
    };
    // Each row gets a fresh recorder and form, so `opened` holds only that row's click;
    // "site.example:8080", given without a scheme, must open as http with "/?ref=zelora" added,
    // while the label shows only host and port.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.siteHost);
        UrlRecorder browser;
        TAboutForm form(QString::fromLatin1(row.siteHost), nullptr);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.Label3->text(), QString::fromLatin1(row.text));
        const QPoint link = form.Label3->sceneRect().center().toPoint();
        QTest::mouseClick(form.ControlsScene, Qt::LeftButton, {}, link);
        // Asserted first, so that front() is never called on an empty list.
        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_EQ(browser.opened.front(), QUrl(QString::fromLatin1(row.url)));
    }
}

} // namespace
} // namespace zelora

#include "about_link_test.moc"
