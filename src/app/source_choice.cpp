/*
 * Resolves the quote provider and host from two environment variables, the settings and the build
 * through chooseSource, and points a RefreshCycle at the result. decide gathers the inputs and
 * rewrites the chosen host in its kept form. sourceChoiceAtStart reports a refusal on stderr,
 * while sourceChoiceWith falls back to a default SourceChoice. followSourceSettings reapplies the
 * choice only when a relevant setting changed.
 */
#include "app/source_choice.h"

#include "quote/host_form.h"
#include "settings/settings_model.h"

#include <cstdio>

namespace zelora {

namespace {

std::optional<QString> environmentValue(const char *name)
{
    // A blank or whitespace-only variable counts as unset, so it never overrides the settings.
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// The host as the program keeps it (scheme in lower case), or as given where it cannot be used:
// the endpoints' check has told that already.
QString keptHost(const QString &host)
{
    const HostSettingCheck check = checkHostSetting(host.toStdString());
    return check.setting ? QString::fromStdString(settingText(*check.setting)) : host;
}

SourceDecision decide(const SettingsModel &settings)
{
    SourceInputs inputs;
    inputs.envSource = environmentValue("ZELORA_SOURCE");
    inputs.envQuoteHost = environmentValue("ZELORA_QUOTE_HOST");
    inputs.settingsProvider = settings.sourceProviderText();
    inputs.settingsQuoteHost = settings.quoteSource();
    inputs.build = buildSource();
    SourceDecision decision = chooseSource(inputs);
    // An empty host is left empty; only a given host is passed through checkHostSetting.
    if (decision.choice && !decision.choice->host.isEmpty())
        decision.choice->host = keptHost(decision.choice->host);
    return decision;
}

} // namespace

std::optional<SourceChoice> sourceChoiceAtStart(const SettingsModel &settings)
{
    const SourceDecision decision = decide(settings);
    if (!decision.choice)
        std::fprintf(stderr, "zelora: ZELORA_SOURCE \"%s\" cannot be used: %s\n",
                     qPrintable(qEnvironmentVariable("ZELORA_SOURCE")),
                     qPrintable(decision.refusal));
    return decision.choice;
}

SourceChoice sourceChoiceWith(const SettingsModel &settings)
{
    // A refused ZELORA_SOURCE ended the start: here it is always one of the five words.
    return decide(settings).choice.value_or(SourceChoice {});
}

void applySourceChoice(RefreshCycle &cycle, const SourceChoice &choice, int liveIntervalSeconds)
{
    cycle.setLiveInterval(liveIntervalSeconds);
    cycle.setProvider(choice.provider, choice.host);
}

void followSourceSettings(RefreshCycle &cycle, const SettingsModel &settings,
                          const QList<Setting> &what)
{
    const bool providerOrInterval
        = what.contains(Setting::SourceProvider) || what.contains(Setting::SourceInterval);
    // A change to any other setting leaves the cycle untouched.
    if (!providerOrInterval && !what.contains(Setting::QuoteSource))
        return;
    applySourceChoice(cycle, sourceChoiceWith(settings), settings.sourceInterval());
    // Only a provider or interval change refreshes at once; a host change alone waits for the next
    // scheduled refresh.
    if (providerOrInterval)
        cycle.RefreshQuotes();
}

} // namespace zelora
