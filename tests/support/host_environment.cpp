/*
 * Returns a copy of a process environment with the quote, counter and site host variables set, so
 * a child process started with it reaches test servers; the one-host form sets all three alike.
 */
#include "tests/support/host_environment.h"

namespace zelora::test {

QProcessEnvironment withHosts(QProcessEnvironment env, const QString &host)
{
    return withHosts(std::move(env), host, host, host);
}

QProcessEnvironment withHosts(QProcessEnvironment env, const QString &quote, const QString &counter,
                              const QString &site)
{
    // insert replaces any value the environment already had for the same name.
    env.insert(QStringLiteral("ZELORA_QUOTE_HOST"), quote);
    env.insert(QStringLiteral("ZELORA_COUNTER_HOST"), counter);
    env.insert(QStringLiteral("ZELORA_SITE_HOST"), site);
    return env;
}

} // namespace zelora::test
