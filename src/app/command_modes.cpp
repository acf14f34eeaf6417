#include "app/command_modes.h"

#include "app/board_owner.h"
#include "app/endpoints.h"
#include "app/history_join.h"
#include "app/holdings_view.h"
#include "app/quote_formats.h"
#include "app/refresh_triggers.h"
#include "app/single_instance.h"
#include "app/source_choice.h"
#include "app/zelora_form.h"
#include "history/history_location.h"
#include "platform/desktop_platform.h"
#include "quote/board_printout.h"
#include "quote/board_update.h"
#include "resources/pictures.h"
#include "scene/td2_scene.h"
#include "settings/settings_directory.h"
#include "settings/settings_model.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <cstdio>

namespace zelora {

namespace {

constexpr int kSnapshotWaitMs = 10000;

// The board, then the holdings' total valued at `prices` when there are holdings.
int printBoardAndExitStatus(const QuoteBoard &board, const std::vector<Holding> &holdings,
                            const SymbolRecords &prices)
{
    const std::string printout
        = printBoard(board) + printHoldings(holdingsDisplay(valueHoldings(holdings, prices), {}));
    std::fwrite(printout.data(), 1, printout.size(), stdout);
    std::fflush(stdout);
    return exitStatusFor(board);
}

} // namespace

int runWidget(const QString &settingsDirectory)
{
    // Read before anything is claimed, so that a refused host ends the start; the form reports
    // the file's refused values itself.
    SettingsReporter quiet; // the settings tell their faults once, below, when this one runs
    const SettingsModel fileSettings(settingsDirectory, quiet, SettingsModel::Access::ReadOnly);
    const auto endpoints = endpointsFromBuildAndEnvironment(fileSettings.quoteSource());
    if (!endpoints)
        return kExitUsage;
    const auto source = sourceChoiceAtStart(fileSettings);
    if (!source)
        return kExitUsage;
    SingleInstance instance(settingsDirectory);
    switch (instance.claim()) {
    case SingleInstance::Claim::Ours:
        break;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::NoAnswer:
        std::fprintf(stderr, "zelora: another Zelora runs for %s but does not answer\n",
                     qPrintable(settingsDirectory));
        return 1;
    }
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(pictures::AppIcon)));
    // Made only by the one instance that runs: it owns the file from now on, and saves at exit.
    TZeloraForm form(*endpoints, std::make_unique<SettingsModel>(settingsDirectory, stderrReporter()));
    applySourceChoice(form.refreshCycle(), *source, fileSettings.sourceInterval());
    // Only the widget records prices: one instance at a time writes the history.
    const HistoryJoin history(form, historyDirectory());
    // Only the widget itself follows the desktop; the one-shot modes and the tests' windows do not.
    const RefreshTriggers triggers(form.refreshCycle());
    // None where another holder has the signals or the system has none: then nothing to follow.
    const std::unique_ptr<TerminationSignals> termination = TerminationSignals::claim();
    if (termination)
        QObject::connect(termination.get(), &TerminationSignals::terminationRequested, &form,
                         &QWidget::close);
    QObject::connect(&instance, &SingleInstance::showRequested, &form,
                     [&form] { bringBack(form); });
    form.show();
    return QApplication::exec();
}

int runReadPage(const QString &file)
{
    QFile page;
    const bool opened = file == QLatin1String("-")
        ? page.open(stdin, QIODevice::ReadOnly)
        : (page.setFileName(file), page.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "zelora: cannot read %s: %s\n", qPrintable(file),
                     qPrintable(page.errorString()));
        return kExitUsage;
    }
    const QByteArray body = page.readAll();
    SettingsReporter quiet; // the rows and holdings only, without a word about the rest
    const SettingsModel settings(settingsDirectory(), quiet, SettingsModel::Access::ReadOnly);
    // What is left out of the total is told, as --once tells it.
    for (const QString &line : unreadableHoldingReports(settings.holdings()))
        stderrReporter().report(line);
    const std::vector<Holding> holdings = usableHoldings(settings.holdings());
    QuoteBoard board(settings.rows());
    FurtherPicks picks {holdingSymbols(holdings), {}};
    ProcessQuotePage(std::string_view(body.constData(), size_t(body.size())), board,
                     quoteFormatsFromPlatform(),
                     updateTimesFromPlatform(std::chrono::system_clock::now()).status, &picks);
    return printBoardAndExitStatus(board, holdings, picks.records);
}

int runOnce()
{
    const SettingsModel settings(settingsDirectory(), stderrReporter(),
                                 SettingsModel::Access::ReadOnly);
    const auto endpoints = endpointsFromBuildAndEnvironment(settings.quoteSource());
    if (!endpoints)
        return kExitUsage;
    const auto source = sourceChoiceAtStart(settings);
    if (!source)
        return kExitUsage;
    BoardOwner board(*endpoints, boardWritingFromPlatform()); // no window: printed at the end
    applySourceChoice(board.refreshCycle(), *source, settings.sourceInterval());
    board.setRows(settings.rows());
    const std::vector<Holding> holdings = usableHoldings(settings.holdings());
    board.setHoldingSymbols(holdingSymbols(holdings));
    int status = 1;
    QObject::connect(&board.refreshCycle(), &RefreshCycle::quoteCompleted, [&] {
        status = printBoardAndExitStatus(board.board(), holdings, board.holdingPrices());
        QCoreApplication::quit();
    });
    board.refreshCycle().RefreshQuotes();
    QCoreApplication::exec();
    return status;
}

int runSnapshot(const QString &file, qreal scale)
{
    const SettingsModel settings(settingsDirectory(), stderrReporter(),
                                 SettingsModel::Access::ReadOnly);
    const auto endpoints = endpointsFromBuildAndEnvironment(settings.quoteSource());
    if (!endpoints)
        return kExitUsage;
    const auto source = sourceChoiceAtStart(settings);
    if (!source)
        return kExitUsage;
    // A snapshot leaves the user's saved position alone, but looks as the user chose.
    TZeloraForm form(*endpoints, nullptr);
    applySourceChoice(form.refreshCycle(), *source, settings.sourceInterval());
    form.displayRows(settings.rows());
    form.setBodyOpacity(settings.opacity());
    form.holdingsView().setHoldings(usableHoldings(settings.holdings()));
    form.holdingsView().setShown(settings.isHoldingsShown());
    form.show();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, qApp, &QCoreApplication::quit);
    QObject::connect(&form.refreshCycle(), &RefreshCycle::quoteCompleted, qApp,
                     &QCoreApplication::quit);
    deadline.start(kSnapshotWaitMs);
    QApplication::exec();

    const QImage frame = form.scene()->renderImage(scale);
    if (!frame.save(file, "PNG")) {
        std::fprintf(stderr, "zelora: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace zelora
