#include "scene/alpha_region.h"

#include <QList>
#include <QRect>
#include <algorithm>

namespace zelora {

namespace {

// Runs of pixels of at least minimumAlpha in one row, as [start, end) pairs.
QList<QPair<int, int>> opaqueRuns(const QImage &image, int y, int minimumAlpha)
{
    QList<QPair<int, int>> runs;
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    int x = 0;
    const int width = image.width();
    while (x < width) {
        while (x < width && qAlpha(line[x]) < minimumAlpha)
            ++x;
        const int start = x;
        while (x < width && qAlpha(line[x]) >= minimumAlpha)
            ++x;
        if (x > start)
            runs.append({start, x});
    }
    return runs;
}

} // namespace

QRegion alphaRegion(const QImage &image, int minimumAlpha)
{
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied
            || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    // Rows with the same runs are merged into one band, which keeps the region small: a rounded
    // panel becomes a few dozen rectangles instead of one per row.
    QList<QRect> rects;
    QList<QPair<int, int>> bandRuns;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (const auto &[start, end] : std::as_const(bandRuns))
            rects.append(QRect(start, bandTop, end - start, bottom - bandTop));
    };
    for (int y = 0; y < argb.height(); ++y) {
        QList<QPair<int, int>> runs = opaqueRuns(argb, y, std::max(minimumAlpha, 1));
        if (runs == bandRuns)
            continue;
        closeBand(y);
        bandRuns = std::move(runs);
        bandTop = y;
    }
    closeBand(argb.height());

    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

} // namespace zelora
