// What the demo feed answers on each path: the quote page, the counter image, an about page, and
// its prices in the formats of the public sources, which may be asked for conditionally.
#pragma once

#include "tools/demo_http_message.h"
#include "tools/demo_price_model.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace zelora {

class DemoFeedRoutes
{
public:
    using Clock = std::function<QDateTime()>;

    // Every quote page moves `model` one step first, so consecutive pages differ. The boards of
    // the public formats move it at most once a minute, so an answer can be asked for again
    // unchanged (304) within the minute, as at the real sources.
    DemoFeedRoutes(DemoPriceModel &model, Clock clock);

    DemoResponse respond(const DemoRequest &request);

private:
    std::optional<DemoResponse> respondInSourceFormat(const DemoRequest &request);
    void step();
    void stepIfDue();

    DemoPriceModel &m_model;
    Clock m_clock;
    QDateTime m_steppedAt; // when the prices last moved
};

// The counter image: a transparent GIF of one pixel.
QByteArray demoCounterImage();

} // namespace zelora
