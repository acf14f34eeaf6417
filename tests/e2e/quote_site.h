// The loopback site the end-to-end tests run the widget against, on the shared scripted server:
// the counter gets a small image, quote requests get the reply the test routes to kQuotePath.
#pragma once

#include "tests/support/scripted_server.h"

#include <QByteArray>
#include <string>
#include <vector>

namespace zelora::test {

// The quote request's path; every other request the widget sends is the counter's.
inline const std::string kQuotePath = "/altin/";

// What the server answers where no route applies: the counter's 200.
Reply counterReply();
Reply pageReply(const QByteArray &page);
// A page that loads but holds no quotes, like the site's "markets closed" page.
Reply pageWithoutQuotesReply();
Reply notFound();
// Holds the reply until the server's next release, then sends it.
Reply heldFirst(Reply reply);

std::vector<ScriptedServer::Request> quoteRequests(const ScriptedServer &site);

} // namespace zelora::test
