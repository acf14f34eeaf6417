/*
 * Builds the scripted server's canned replies for the widget's counter and quote requests, and
 * filters the server's log down to quote requests.
 */
#include "tests/e2e/quote_site.h"

#include <algorithm>

namespace zelora::test {

Reply counterReply()
{
    return {send(okReply("GIF89a", "image/gif"))};
}

Reply pageReply(const QByteArray &page)
{
    return {send(okReply(page.toStdString()))};
}

Reply pageWithoutQuotesReply()
{
    return {send(okReply("<html><body>Piyasalar kapalı</body></html>"))};
}

Reply notFound()
{
    return {send(notFoundReply())};
}

Reply heldFirst(Reply reply)
{
    reply.insert(reply.begin(), hold());
    return reply;
}

std::vector<ScriptedServer::Request> quoteRequests(const ScriptedServer &site)
{
    std::vector<ScriptedServer::Request> quotes = site.requestLog();
    // Drops every logged request whose target does not begin with kQuotePath, and keeps the log's
    // order.
    std::erase_if(quotes, [](const ScriptedServer::Request &request) {
        return !request.target.starts_with(kQuotePath);
    });
    return quotes;
}

} // namespace zelora::test
