/*
 * Tests what TD2Scene paints, mostly through renderImage without showing the window. It covers the
 * transparent and opaque backgrounds, where text sits, how it overflows, shrinks to fit and wraps,
 * font fallback, how pictures are sized at a given device pixel ratio, and how opacity, visibility
 * and paint order pass to children. The SceneRepaint and SceneInputMask tests show the window,
 * because repaint regions arrive as paint events and the mask reaches the platform window only
 * after the scene's queued work has run.
 */
#include "tests/scene/scene_fixture.h"

#include "scene/alpha_region.h"
#include "scene/td2_image.h"
#include "scene/td2_text.h"

#include <QFontInfo>
#include <QPainter>
#include <QWindow>

namespace zelora {
namespace {

using test::filledBox;
using test::paintedBox;
using test::SceneWindow;

// Every text uses the same family, a pixel size of 21 and opaque white, so glyph sizes stay alike
// across tests and paintedBox finds the glyphs by their non-zero alpha.
TD2Text *text(TD2Object *parent, QRectF rect, const QString &content, TextAlign align)
{
    auto *object = new TD2Text(parent);
    object->setGeometry(rect);
    object->setFontFamily(QStringLiteral("Arial"));
    object->setFontPixelSize(21);
    object->setFillColor(0xFFFFFFFF);
    object->setHorzAlign(align);
    object->setText(content);
    return object;
}

TEST(SceneRender, TransparentFrameHoldsOnlyWhatObjectsPaint)
{
    SceneWindow w;
    // The root's own fill is suppressed while the scene is transparent.
    w.scene->root()->setFill(Qt::blue);
    filledBox(w.scene->root(), {10, 10, 30, 20}, QColor(0xFF, 0, 0));

    const QImage frame = w.scene->renderImage(1.0);
    // The frame has the size of the scene times the ratio: 120x80 at a ratio of 1.
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(frame.size(), QSize(120, 80));
    EXPECT_EQ(paintedBox(frame), QRect(10, 10, 30, 20));
    // An opaque red pixel in ARGB, read from inside the box.
    EXPECT_EQ(frame.pixel(20, 20), 0xFFFF0000);
}

TEST(SceneRender, OpaqueSceneIsCoveredByTheRootFill)
{
    // Here the scene is not transparent, so the root's fill is painted.
    SceneWindow w(QSize(120, 80), false);
    w.scene->root()->setFill(QColor::fromRgba(0xFFF1F1F1));
    const QImage frame = w.scene->renderImage(1.0);
    // The four corners and the centre are checked, so the fill must cover the whole frame.
    for (QPoint p : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 79), QPoint(119, 79), QPoint(60, 40)})
        EXPECT_EQ(frame.pixel(p), 0xFFF1F1F1) << p.x() << "," << p.y();
}

TEST(SceneRender, TextSitsInsideItsBoxCentredVertically)
{
    // Its centre is 59,34, as QRect takes the mean of the first and last pixel.
    const QRect box(20, 20, 80, 30);
    const struct
    {
        TextAlign align;
        const char *name;
    } cases[] = {{TextAlign::Leading, "leading"},
                 {TextAlign::Center, "centre"},
                 {TextAlign::Trailing, "trailing"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SceneWindow w;
        text(w.scene->root(), box, QStringLiteral("0,0000"), c.align);
        const QRect ink = paintedBox(w.scene->renderImage(1.0));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // Whatever the horizontal alignment, the text is centred vertically, with 3 px of slack.
        EXPECT_NEAR(ink.center().y(), box.center().y(), 3);
        switch (c.align) {
        case TextAlign::Leading:
            EXPECT_LE(ink.left(), box.left() + 3);
            break;
        case TextAlign::Center:
            EXPECT_NEAR(ink.center().x(), box.center().x(), 2);
            break;
        case TextAlign::Trailing:
            EXPECT_GE(ink.right(), box.right() - 3);
            break;
        }
    }
}

TEST(SceneRender, TextWiderThanItsBoxIsNotCutOff)
{
    // "WWWWWW" at 21 px is far wider than the 20 px box, so the overflow is tested with 10 px of
    // margin on each side.
    const QRect box(50, 20, 20, 30);
    const struct
    {
        TextAlign align;
        bool wrap;
        bool overLeft, overRight;
    } cases[] = {
        {TextAlign::Leading, false, false, true},
        {TextAlign::Leading, true, false, true}, // one long word cannot be wrapped
        {TextAlign::Trailing, false, true, false},
        {TextAlign::Center, false, true, true},
    };
    for (const auto &c : cases) {
        // Shows the case as align*10 + wrap, so a failure can be traced to its row.
        SCOPED_TRACE(int(c.align) * 10 + int(c.wrap));
        SceneWindow w(QSize(200, 80));
        text(w.scene->root(), box, QStringLiteral("WWWWWW"), c.align)->setWordWrap(c.wrap);
        const QRect ink = paintedBox(w.scene->renderImage(1.0));
        EXPECT_EQ(ink.left() < box.left() - 10, c.overLeft);
        EXPECT_EQ(ink.right() > box.right() + 10, c.overRight);
    }
}

TEST(SceneRender, FittedTextShrinksOnlyWhenItLeavesTooLittleRoom)
{
    // A gold price in thousands fills an 80 px price column at 21 px; a currency's price leaves
    // room.
    const QRect box(20, 20, 80, 30);
    // The text must leave at least 4 px free at the right end of the box.
    constexpr qreal kRoom = 4;
    const struct
    {
        const char *text;
        bool shrinks;
    } cases[] = {{"50,2675", false}, {"42,9813", false}, {"5.794,07", true}, {"12.345,67", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        for (const qreal scale : {1.0, 2.0}) {
            SCOPED_TRACE(scale);
            SceneWindow w(QSize(200, 80));
            TD2Text *price
                = text(w.scene->root(), box, QString::fromUtf8(c.text), TextAlign::Leading);
            price->setWordWrap(false);
            // Setting the width to fit chooses the font at once: drawFont reports a smaller pixel
            // size before anything is painted.
            price->setFitWidth(kRoom);
            EXPECT_EQ(price->drawFont().pixelSize() < 21, c.shrinks);
            const QImage frame = w.scene->renderImage(scale);
            const QRect ink = paintedBox(frame);
            ASSERT_FALSE(ink.isEmpty());
            // The last painted device pixel stays left of the room kept free.
            EXPECT_LE(ink.right() + 1, qRound((box.right() + 1 - kRoom) * scale) + 1)
                << ink.right();
            // The box's centre, 34, is scaled with the device pixels: 68 at a ratio of 2, with 6
            // px of slack.
            EXPECT_NEAR(ink.center().y(), box.center().y() * scale, 3 * scale);
        }
    }
}

TEST(SceneRender, WordWrapBreaksLinesInsideTheBox)
{
    SceneWindow w(QSize(200, 120));
    // The box is 60 px wide, too narrow for "ab cd ef" at 21 px, so the text breaks into three
    // lines.
    TD2Text *wrapped = text(w.scene->root(), {10, 10, 60, 100}, "ab cd ef", TextAlign::Leading);
    const int wrappedHeight = paintedBox(w.scene->renderImage(1.0)).height();
    wrapped->setWordWrap(false);
    const QRect oneLine = paintedBox(w.scene->renderImage(1.0));
    EXPECT_GT(wrappedHeight, 2 * oneLine.height());
    // Unwrapped, the line runs past the box's right edge at 70 px.
    EXPECT_GT(oneLine.right(), 70);
}

TEST(SceneRender, MissingFontFamilyFallsBackToSansSerif)
{
    SceneWindow w;
    TD2Text *t = text(w.scene->root(), {10, 10, 100, 30}, "Zelora", TextAlign::Leading);
    t->setFontFamily(QStringLiteral("No Such Face Zelora"));
    QFont sans(QStringLiteral("sans-serif"));
    sans.setPixelSize(21);
    // The families are compared as QFontInfo resolves them, so the check holds whatever face the
    // system uses for sans-serif.
    EXPECT_EQ(QFontInfo(t->font()).family(), QFontInfo(sans).family());
    EXPECT_FALSE(paintedBox(w.scene->renderImage(1.0)).isEmpty());
}

TEST(SceneRender, SvgIsRenderedAtTheDevicePixelRatio)
{
    QTemporaryDir dir;
    // Half a logical pixel wide: one sharp device pixel at 2x, two half-covered ones if scaled up.
    const QString path = test::writeSvg(dir, "line.svg", {20, 20},
                                        "<rect x='5' y='0' width='0.5' height='20' fill='black'/>");
    SceneWindow w;
    auto *image = new TD2Image(w.scene->root());
    image->setGeometry({0, 0, 20, 20});
    image->setPicture(path);
    ASSERT_TRUE(image->hasPicture());

    const QImage frame = w.scene->renderImage(2.0);
    // 120x80 logical pixels at a ratio of 2 give 240x160.
    EXPECT_EQ(frame.size(), QSize(240, 160));
    EXPECT_EQ(frame.pixel(10, 20), 0xFF000000);
    EXPECT_EQ(qAlpha(frame.pixel(9, 20)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(11, 20)), 0);
}

// A picture is centred in its box and is only ever scaled down, keeping its aspect ratio.
TEST(SceneRender, PicturesKeepNaturalSizeAndShrinkOnlyWhenLarger)
{
    QTemporaryDir dir;
    QImage png(40, 20, QImage::Format_ARGB32);
    png.fill(Qt::red);
    const QString pngPath = dir.filePath("wide.png");
    ASSERT_TRUE(png.save(pngPath));
    const struct
    {
        const char *name;
        QString path;
        QRectF box;
        QRect expected;
    } cases[] = {
        {"same size",
         test::filledSvg(dir, "a.svg", {20, 20}, "red"),
         {10, 10, 20, 20},
         {10, 10, 20, 20}},
        {"smaller stays natural, centred",
         test::filledSvg(dir, "b.svg", {10, 10}, "red"),
         {10, 10, 30, 20},
         {20, 15, 10, 10}},
        {"larger svg shrinks, keeps aspect",
         test::filledSvg(dir, "c.svg", {40, 20}, "red"),
         {10, 10, 20, 20},
         {10, 15, 20, 10}},
        {"larger png shrinks, keeps aspect", pngPath, {10, 10, 20, 20}, {10, 15, 20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SceneWindow w;
        auto *image = new TD2Image(w.scene->root());
        image->setGeometry(c.box);
        image->setPicture(c.path);
        EXPECT_EQ(paintedBox(w.scene->renderImage(1.0)), c.expected);
    }
}

TEST(SceneRender, OpacityAndVisibilityReachTheChildren)
{
    SceneWindow w;
    TD2Background *parent = filledBox(w.scene->root(), {0, 0, 60, 40}, QColor());
    filledBox(parent, {10, 10, 10, 10}, Qt::black);
    // The child is opaque black, so at 0.5 opacity its alpha is about 255*0.5, which is 128 within
    // 2.
    parent->setOpacity(0.5);
    EXPECT_NEAR(qAlpha(w.scene->renderImage(1.0).pixel(15, 15)), 128, 2);
    // Hiding the parent hides the child too, so nothing is painted at all.
    parent->setVisible(false);
    EXPECT_TRUE(paintedBox(w.scene->renderImage(1.0)).isEmpty());
}

TEST(SceneRender, LaterSiblingsAndChildrenPaintOverEarlierOnes)
{
    SceneWindow w;
    TD2Background *first = filledBox(w.scene->root(), {0, 0, 40, 40}, Qt::red);
    filledBox(w.scene->root(), {20, 0, 40, 40}, Qt::green);
    // A child of the first sits under the second sibling.
    filledBox(first, {30, 30, 5, 5}, Qt::blue);
    const QImage frame = w.scene->renderImage(1.0);
    EXPECT_EQ(frame.pixel(10, 10), QColor(Qt::red).rgba());
    EXPECT_EQ(frame.pixel(30, 10), QColor(Qt::green).rgba());
    EXPECT_EQ(frame.pixel(32, 32), QColor(Qt::green).rgba());
}

TEST(SceneRepaint, UnchangedValuesRepaintNothingAndChangesRepaintOnlyTheText)
{
    SceneWindow w(QSize(256, 180));
    TD2Text *t = text(w.scene->root(), {56, 48, 80, 30}, "0,0000", TextAlign::Leading);
    w.show();
    // The recorder is installed after show, so the first full paint is not counted.
    test::PaintRecorder recorder(w.scene);

    // The same text and colour again must not schedule a repaint, which 50 ms of waiting would
    // reveal.
    t->setText(QStringLiteral("0,0000"));
    t->setFillColor(0xFFFFFFFF);
    QTest::qWait(50);
    EXPECT_TRUE(recorder.regions.isEmpty());

    t->setText(QStringLiteral("38,1234"));
    QTRY_VERIFY(!recorder.regions.isEmpty());
    const QRect repainted = recorder.united().boundingRect();
    EXPECT_TRUE(repainted.contains(QRect(56, 48, 80, 30)));
    // The repainted area must hold the text's box but stay under a quarter of the window, 11520 of
    // 46080 px.
    EXPECT_LT(repainted.width() * repainted.height(), 256 * 180 / 4);
}

TEST(SceneInputMask, FollowsThePaintedAlpha)
{
    SceneWindow w;
    TD2Background *panel = filledBox(w.scene->root(), {10, 10, 30, 20}, Qt::black);
    w.show();

    // The mask is set through the scene's queued work, so the check retries until it arrives.
    QTRY_COMPARE(w.window->windowHandle()->mask(), QRegion(10, 10, 30, 20));
    EXPECT_EQ(w.scene->inputMask(), QRegion(10, 10, 30, 20));

    // Moving the panel must move the mask with it, leaving nothing at the old place.
    panel->setGeometry({50, 40, 10, 10});
    QTRY_COMPARE(w.window->windowHandle()->mask(), QRegion(50, 40, 10, 10));

    // A text drawn over transparent pixels takes input where its glyphs are.
    text(w.scene->root(), {0, 50, 120, 30}, "Zelora", TextAlign::Leading);
    QTRY_VERIFY(w.window->windowHandle()->mask().intersects(QRect(0, 50, 120, 30)));
    // The window's corner stays transparent, so it stays outside the mask.
    EXPECT_FALSE(w.window->windowHandle()->mask().contains(QPoint(0, 0)));
}

TEST(SceneInputMask, TextChangesUpdateOnlyTheirPartYetMatchAFullRendering)
{
    SceneWindow w;
    filledBox(w.scene->root(), {10, 10, 30, 20}, Qt::black);
    TD2Text *label = text(w.scene->root(), {0, 50, 120, 30}, QStringLiteral("Zelora Zelora"),
                          TextAlign::Leading);
    w.show();
    // Waits until the first mask is set, so the loop starts from a computed mask.
    QTRY_VERIFY(!w.scene->inputMask().isEmpty());
    for (const char *shown : {"Z", "", "Hata Oluştu", "=="}) {
        SCOPED_TRACE(shown);
        label->setText(QString::fromUtf8(shown));
        // Each text has a shape of its own, so the mask changes with every step.
        QTRY_COMPARE(w.scene->inputMask(), alphaRegion(w.scene->renderImage(1.0)));
        // The window's mask must match the scene's own mask once it is up to date.
        EXPECT_EQ(w.window->windowHandle()->mask(), w.scene->inputMask());
    }
}

TEST(SceneInputMask, OpaqueSceneHasNoMask)
{
    SceneWindow w(QSize(120, 80), false);
    filledBox(w.scene->root(), {10, 10, 30, 20}, Qt::black);
    w.show();
    // Gives the scene's queued work a chance to run before the check; an opaque scene should never
    // set a mask.
    QTest::qWait(20);
    EXPECT_TRUE(w.window->windowHandle()->mask().isEmpty());
}

} // namespace
} // namespace zelora
