/*
 * Tests alphaRegion, which turns an image into the QRegion of its pixels whose alpha is not zero.
 * drawn paints each case into a transparent premultiplied image. The first test checks every
 * pixel's membership, and the second checks that identical rows merge into a single rectangle.
 */
#include "scene/alpha_region.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace zelora {
namespace {

QImage drawn(QSize size, const std::function<void(QPainter &)> &draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Without the transparent fill, unpainted pixels would hold undefined alpha.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

TEST(AlphaRegion, ContainsExactlyThePixelsWithAlpha)
{
    const struct
    {
        const char *name;
        QImage image;
    } cases[] = {
        {"nothing painted", drawn({16, 16}, [](QPainter &) {})},
        {"one pixel", drawn({16, 16}, [](QPainter &p) { p.fillRect(3, 5, 1, 1, Qt::red); })},
        {"faint alpha counts",
         drawn({8, 8}, [](QPainter &p) { p.fillRect(0, 0, 8, 1, QColor(0, 0, 0, 1)); })},
        {"antialiased disc",
         drawn({40, 30},
               [](QPainter &p) {
                   p.setRenderHint(QPainter::Antialiasing);
                   p.setBrush(Qt::black);
                   p.drawEllipse(QRectF(3.5, 2.5, 30, 24));
               })},
        {"frame with a hole",
         drawn({20, 20},
               [](QPainter &p) {
                   p.fillRect(0, 0, 20, 20, Qt::blue);
                   p.setCompositionMode(QPainter::CompositionMode_Clear);
                   p.fillRect(5, 5, 10, 10, Qt::transparent);
               })},
        {"checkerboard",
         drawn({9, 7},
               [](QPainter &p) {
                   for (int y = 0; y < 7; ++y)
                       for (int x = (y % 2); x < 9; x += 2)
                           p.fillRect(x, y, 1, 1, Qt::green);
               })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRegion region = alphaRegion(c.image);
        for (int y = 0; y < c.image.height(); ++y) {
            for (int x = 0; x < c.image.width(); ++x) {
                // ASSERT ends the test at the first wrong pixel rather than reporting a whole
                // image of them.
                ASSERT_EQ(region.contains(QPoint(x, y)), qAlpha(c.image.pixel(x, y)) != 0)
                    << "pixel " << x << "," << y;
            }
        }
        // The region never reaches outside the image, unless it is empty.
        EXPECT_TRUE(c.image.rect().contains(region.boundingRect()) || region.isEmpty());
    }
}

TEST(AlphaRegion, IdenticalRowsShareOneBand)
{
    const QImage image
        = drawn({50, 100}, [](QPainter &p) { p.fillRect(10, 10, 30, 80, Qt::black); });
    // All 80 painted rows span the same columns 10 to 39, so they form one band and one rectangle
    // rather than 80 single-row rectangles.
    EXPECT_EQ(alphaRegion(image).rectCount(), 1);
}

} // namespace
} // namespace zelora
