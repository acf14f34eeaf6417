// The about window for a screen reader and a keyboard: its texts and link in the accessibility
// tree, and the link reached with Tab and opened with Enter or Space.
#include "about/about_form.h"
#include "tests/support/url_recorder.h"

#include <QAccessible>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace zelora {
namespace {

// Checks the scene's accessible children one by one, in order, against four expected rows, each by
// role, by name and by its text or the lack of one.
TEST(AboutFormAccessibility, TextsLogoAndLinkAreInTheTree)
{
    TAboutForm form(
        {QStringLiteral("http://site.example:8080"), QStringLiteral("site.example:8080")}, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The scene's accessible children stand for its controls; the loop below reads them by index.
    QAccessibleInterface *scene = QAccessible::queryAccessibleInterface(form.ControlsScene);
    // The expected version line is built from the project's version constant, so this test follows
    // that constant when it changes.
    const QByteArray version = QByteArray("Sürüm ") + kZeloraVersion;
    // A null text means the child must offer no text interface at all, as for the logo.
    struct Expected
    {
        QAccessible::Role role;
        const char *name;
        const char *text;
    };
    // Order matters: child i is compared with row i. The product name's accessible name is plain,
    // while its text keeps the letters spaced apart.
    const Expected expected[] = {
        {QAccessible::Graphic, "Zelora logosu", nullptr},
        {QAccessible::StaticText, "Zelora", "Z e l o r a"},
        {QAccessible::StaticText, version.constData(), version.constData()},
        {QAccessible::Link, "site.example:8080", "site.example:8080"},
    };
    // Fatal, so the loop never indexes past the four expected rows.
    ASSERT_EQ(scene->childCount(), int(std::size(expected)));
    for (int i = 0; i < scene->childCount(); ++i) {
        SCOPED_TRACE(expected[i].name);
        QAccessibleInterface *child = scene->child(i);
        EXPECT_EQ(child->role(), expected[i].role);
        EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(expected[i].name));
        QAccessibleTextInterface *text = child->textInterface();
        // Having a text interface must match expecting a text; for the logo both are absent.
        ASSERT_EQ(text != nullptr, expected[i].text != nullptr);
        if (text) {
            // The range 0 to -1 reads the whole text.
            EXPECT_EQ(text->text(0, -1), QString::fromUtf8(expected[i].text));
        }
    }
    // Child 3 is the link, the one control here that keyboard focus may reach.
    EXPECT_TRUE(scene->child(3)->state().focusable);
}

TEST(AboutFormAccessibility, TabReachesTheLinkAndEnterOrSpaceOpensIt)
{
    test::UrlRecorder opened;
    TAboutForm form(
        {QStringLiteral("http://site.example:8080"), QStringLiteral("site.example:8080")}, nullptr);
    form.show();
    // Waits for an active window, not only an exposed one, because the key clicks below need
    // keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), form.ControlsScene);
    QTest::keyClick(form.ControlsScene, Qt::Key_Return);
    EXPECT_TRUE(opened.opened.isEmpty()) << "nothing is opened before the link has focus";

    // Tab is sent to the scene, which moves its own focus object onto the link label.
    QTest::keyClick(form.ControlsScene, Qt::Key_Tab);
    EXPECT_EQ(form.ControlsScene->focusObject(), form.Label3);
    // The accessible state must show the focus too, so that a screen reader follows it.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(form.Label3)->state().focused);
    QTest::keyClick(form.ControlsScene, Qt::Key_Return);
    QTest::keyClick(form.ControlsScene, Qt::Key_Space);
    // Both keys open the given site with a root path and a reference query added; the shown link
    // text plays no part in what is opened.
    const QUrl site(QStringLiteral("http://site.example:8080/?ref=zelora"));
    EXPECT_EQ(opened.opened, (QList<QUrl> {site, site}));
    EXPECT_TRUE(form.isVisible()) << "the about window stays open";
}

} // namespace
} // namespace zelora
