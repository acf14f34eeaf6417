// The pictures load from the resources at their natural size, and the board background keeps its
// named rows and colours, its see-through corners and its opaque body at 1x and 2x.
#include "resources/pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace zelora::pictures {
namespace {

QImage render(const char *path, int scale)
{
    QSvgRenderer renderer {QString::fromLatin1(path)};
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(), QSizeF(image.size())));
    return image;
}

// The sizes the windows draw the pictures at are held to the objects that show them by the form
// tests, and the row pictures' and the background's by the tests below; here each picture must
// be drawn at the size its entry names, and every picture of the resources must have an entry.
TEST(Pictures, EveryPictureLoadsAtItsListedSize)
{
    QStringList listed;
    for (const PictureInfo &picture : allPictures()) {
        SCOPED_TRACE(picture.path);
        listed.append(QString::fromLatin1(picture.path));
        QSvgRenderer renderer {QString::fromLatin1(picture.path)};
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), picture.size);
        // Every picture has something drawn at its centre.
        const QImage image = render(picture.path, 1);
        EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
    }
    QStringList resources;
    for (const QString &name : QDir(QStringLiteral(":/zelora")).entryList(QDir::Files))
        resources.append(QStringLiteral(":/zelora/") + name);
    listed.sort();
    resources.sort();
    EXPECT_EQ(listed, resources) << "a picture without an entry, or an entry listed twice";
}

// A row's picture stands in the 32 px place of the euro, dollar and gold pictures: drawn at 2x it
// is the 1x picture with its edges twice as fine, not a stretched copy, and it leaves the corners
// of its square clear as the others do.
TEST(Pictures, RowPicturesDrawSharplyAtOneAndTwoTimes)
{
    for (const char *path :
         {Eur, Usd, Gold, Gbp, Chf, Jpy, Sar, GoldCoin, GoldBar, Silver, UnknownInstrument}) {
        SCOPED_TRACE(path);
        const QImage one = render(path, 1);
        const QImage two = render(path, 2);
        ASSERT_EQ(one.size(), QSize(32, 32));
        ASSERT_EQ(two.size(), QSize(64, 64));
        EXPECT_EQ(qAlpha(two.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(two.pixel(63, 0)), 0);
        // The 2x picture scaled down is the 1x picture, give or take the antialiasing.
        const QImage down = two.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb a = one.pixel(x, y);
                const QRgb b = down.pixel(x, y);
                const int gap
                    = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                differing += gap > 64 ? 1 : 0;
            }
        }
        EXPECT_LT(differing, 32 * 32 / 20);
        // More distinct colours at 2x: finer edges, where a stretched 1x picture would have none.
        const auto colours = [](const QImage &image) {
            QSet<QRgb> seen;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    seen.insert(image.pixel(x, y));
            }
            return seen.size();
        };
        EXPECT_GT(colours(two), colours(one));
    }
}

struct Probe
{
    int x;
    int y;
    QRgb argb;
};

// Pixels of the background at 1x, in device-independent coordinates.
constexpr Probe kBackgroundProbes[] = {
    {0, 0, 0x00000000}, // corners outside the panel and its shadow are clear
    {255, 0, 0x00000000}, // top right
    {0, 179, 0x00000000}, // bottom left
    {255, 179, 0x00000000}, // bottom right
    {128, 3, 0xFF494949}, // title band gradient, top
    {128, 33, 0xFF383838}, // title band gradient, bottom
    {128, 34, 0xFF1C1C1C}, // etched divider, dark
    {128, 35, 0xFF393939}, // etched divider, light
    {6, 36, 0xFF303030}, // main area, left edge
    {128, 90, 0xFF303030}, // main area, middle
    {249, 149, 0xFF303030}, // main area, right edge
    {128, 150, 0xFF1C1C1C}, // second divider, dark
    {128, 151, 0xFF393939}, // second divider, light
    {128, 152, 0xFF303030}, // footer band, top
    {128, 170, 0xFF252525}, // footer band, darkest at the bottom
};

TEST(Pictures, BackgroundRowsAndColoursHoldAtEveryScale)
{
    for (int scale : {1, 2}) {
        const QImage image = render(Background, scale);
        for (const Probe &probe : kBackgroundProbes) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << " at " << probe.x << "," << probe.y);
            // Every device pixel covering the logical pixel has the colour.
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    EXPECT_EQ(image.pixel(probe.x * scale + dx, probe.y * scale + dy), probe.argb);
        }
    }
}

TEST(Pictures, BackgroundBodyIsOpaqueAndShadowIsSoft)
{
    const QImage image = render(Background, 1);
    // Straight edges of the body, away from the rounded corners.
    for (int y = 12; y <= 161; ++y) {
        EXPECT_EQ(qAlpha(image.pixel(6, y)), 255) << "left edge row " << y;
        EXPECT_EQ(qAlpha(image.pixel(249, y)), 255) << "right edge row " << y;
    }
    for (int x = 15; x <= 240; ++x) {
        EXPECT_EQ(qAlpha(image.pixel(x, 3)), 255) << "top edge column " << x;
        EXPECT_EQ(qAlpha(image.pixel(x, 170)), 255) << "bottom edge column " << x;
    }
    // The shadow is black, partly transparent, and fades outwards below the panel.
    const QRgb justBelow = image.pixel(128, 171);
    const QRgb further = image.pixel(128, 177);
    EXPECT_EQ(qRed(justBelow) | qGreen(justBelow) | qBlue(justBelow), 0);
    EXPECT_GT(qAlpha(justBelow), qAlpha(further));
    EXPECT_GT(qAlpha(further), 0);
    EXPECT_LT(qAlpha(justBelow), 255);
    // The rounded corner leaves its outermost pixel to the shadow.
    EXPECT_LT(qAlpha(image.pixel(6, 3)), 128);
}

} // namespace
} // namespace zelora::pictures
