// One refresh of a public provider: its requests one after the other through the source client,
// each answer read by its reader into one answer of records, and the change of a source that
// gives none (TCMB: the bulletin before, walked back over days without one; Altınkaynak: the
// previous different price).
#pragma once

#include "fetch/source_client.h"
#include "sources/price_changes.h"
#include "sources/providers.h"
#include "sources/source_record.h"

#include <QObject>

#include <optional>

namespace zelora {

struct SourceRoundResult
{
    // The request that brought no answer to read, as it ended; an answered round holds the last
    // request's reply, Complete with its 200 or 304.
    SourceReply reply;
    bool answered = false;
    // Read or unreadable, when answered.
    SourceAnswer answer;
};

class SourceRound : public QObject
{
    Q_OBJECT
public:
    explicit SourceRound(QObject *parent = nullptr);

    // Asks `requests` in order; a round still running is cancelled first. `base` replaces the
    // server of the dated bulletins as it replaced the requests'.
    void start(ProviderId id, const QList<SourceRequest> &requests, const QString &base,
               const QDateTime &readAt);
    // Ends a running round; ended() does not come for it.
    void cancel();
    bool isRunning() const { return m_running; }
    SourceClient &client() { return m_client; }

signals:
    void ended(const zelora::SourceRoundResult &result);

private:
    void answered(const SourceReply &reply);
    void readAnswer(const SourceReply &reply);
    void askNext();
    void askPreviousBulletin();
    void previousBulletinAnswered(const SourceReply &reply);
    void finish();

    SourceClient m_client;
    ProviderId m_provider = ProviderId::Altinkaynak;
    QList<SourceRequest> m_requests;
    qsizetype m_next = 0;
    QString m_base;
    QDateTime m_readAt;
    bool m_running = false;
    SourceRoundResult m_result;
    // The previous bulletin's walk: the addresses left to try, newest first.
    QList<QUrl> m_previousAddresses;
    bool m_walking = false;
    // The bulletin whose previous one is known, and that one's answer.
    QDate m_previousFor;
    std::optional<SourceAnswer> m_previousBulletin;
    PreviousPriceChanges m_previousPrices;
};

} // namespace zelora

Q_DECLARE_METATYPE(zelora::SourceRoundResult)
