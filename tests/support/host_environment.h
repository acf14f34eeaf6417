// The environment that points the widget's three hosts (quote, counter, site) at a test server.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace zelora::test {

// `env` with ZELORA_QUOTE_HOST, ZELORA_COUNTER_HOST and ZELORA_SITE_HOST all set to `host`.
QProcessEnvironment withHosts(QProcessEnvironment env, const QString &host);

// Each of the three set to its own host.
QProcessEnvironment withHosts(QProcessEnvironment env, const QString &quote, const QString &counter,
                              const QString &site);

} // namespace zelora::test
