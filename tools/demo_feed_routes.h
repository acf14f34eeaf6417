// What the demo feed answers on each path: the quote page, the counter image and an about page.
#pragma once

#include "tools/demo_http_message.h"
#include "tools/demo_price_model.h"

#include <QDateTime>
#include <functional>

namespace zelora {

class DemoFeedRoutes
{
public:
    using Clock = std::function<QDateTime()>;

    // Every quote page moves `model` one step first, so consecutive pages differ.
    DemoFeedRoutes(DemoPriceModel &model, Clock clock);

    DemoResponse respond(const DemoRequest &request);

private:
    DemoPriceModel &m_model;
    Clock m_clock;
};

// The counter image: a transparent GIF of one pixel.
QByteArray demoCounterImage();

} // namespace zelora
