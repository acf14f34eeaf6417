// zelora-settings-picture: draws the settings window on its "Genel" page, with one price provider
// chosen, into a PNG, off-screen, for the README's pictures.
//   zelora-settings-picture PROVIDER OUT.png
// PROVIDER: a source/provider word (altinkaynak, truncgil, tcmb, page, demo). The window is the
// real one on a settings file of its own: the provider chosen and, in "Adres", the demo feed's
// address, so that each picture shows what that choice does to the page and nothing of the user's
// settings or environment.
#include "preferences/preferences_window.h"
#include "settings/settings_model.h"
#include "settings/settings_reporter.h"
#include "sources/providers.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const std::optional<zelora::ProviderId> provider
        = arguments.size() == 3 ? zelora::providerFromWord(arguments.at(1)) : std::nullopt;
    if (!provider) {
        std::fprintf(stderr,
                     "usage: zelora-settings-picture "
                     "altinkaynak|truncgil|tcmb|page|demo OUT.png\n");
        return 2;
    }
    const QTemporaryDir home;
    zelora::SettingsReporter reporter(zelora::SettingsReporter::Output::Stderr);
    zelora::SettingsModel settings(home.path(), reporter);
    settings.setSourceProvider(*provider);
    settings.setQuoteSource(QString::fromLatin1(zelora::kDemoFeedHost));
    // No environment override, window layers available, no autostart entry: the page as a user
    // who only chose the provider sees it.
    zelora::PreferencesState state;
    state.autostartPath = home.filePath(QStringLiteral("zelora.desktop"));
    state.program = QStringLiteral("/usr/bin/zelora");
    zelora::PreferencesWindow window(settings, state);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.findChild<QTabWidget *>(QStringLiteral("Pages"))->setCurrentIndex(0);
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(arguments.at(2))) {
        std::fprintf(stderr, "zelora-settings-picture: no picture written\n");
        return 1;
    }
    return 0;
}
