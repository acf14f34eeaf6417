#include "sources/providers.h"

namespace zelora {

BuildSource buildSource()
{
    BuildSource build;
    const QString quoteHost = QStringLiteral(ZELORA_BUILD_QUOTE_HOST).trimmed();
    if (!quoteHost.isEmpty()) {
        build.provider = ProviderId::Page;
        build.quoteHost = quoteHost;
        return build;
    }
    build.provider = providerFromWord(QStringLiteral(ZELORA_BUILD_DEFAULT_SOURCE))
                         .value_or(ProviderId::Altinkaynak);
    // The page provider of a build without a page host asks the demo feed's own server.
    build.quoteHost = QString::fromLatin1(kDemoFeedHost);
    return build;
}

} // namespace zelora
