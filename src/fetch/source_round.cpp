/*
 * Runs one refresh of a provider through the single source client, one request at a time. askNext
 * sends the next request, and answered either ends the round on a failure or adds the reply's
 * records to m_result and moves on. After the last request, a TCMB round with a bulletin not seen
 * before walks back through dated addresses for the previous bulletin. finish then applies price
 * changes and emits ended. m_walking decides whether a client reply belongs to the requests or to
 * the walk.
 */
#include "fetch/source_round.h"

#include "sources/schedule.h"
#include "sources/source_readers.h"

namespace zelora {

namespace {

constexpr int kOk = 200;
constexpr int kNotFound = 404;

// A 304 counts only when the client marked it notModified, which means it supplied the remembered
// body.
bool isAnswer(const SourceReply &reply)
{
    return reply.end == RequestEnd::Complete && (reply.status == kOk || reply.notModified);
}

} // namespace

SourceRound::SourceRound(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<SourceRoundResult>();
    connect(&m_client, &SourceClient::finished, this, &SourceRound::answered);
}

void SourceRound::start(ProviderId id, const QList<SourceRequest> &requests, const QString &base,
                        const QDateTime &readAt)
{
    cancel();
    // The previous bulletin and previous prices belong to one provider, so switching providers
    // forgets them.
    if (id != m_provider) {
        m_previousPrices = {};
        m_previousBulletin.reset();
        m_previousFor = {};
    }
    m_provider = id;
    m_requests = requests;
    m_next = 0;
    m_base = base;
    m_readAt = readAt;
    m_result = {};
    // The outcome starts as Read, and readAnswer only ever replaces it with a failure.
    m_result.answer.outcome = SourceOutcome::Read;
    m_result.answer.sourceName = provider(id).shortName;
    m_result.answer.readAt = readAt;
    m_running = true;
    askNext();
}

void SourceRound::cancel()
{
    m_client.cancel();
    // Clearing m_walking too keeps a later round's replies from being taken for walk answers.
    m_running = false;
    m_walking = false;
}

void SourceRound::askNext()
{
    if (m_next >= m_requests.size()) {
        // m_previousFor is set before the walk, so a walk that fails is not retried for the same
        // bulletin. A repeated bulletin date reuses the earlier walk's answer.
        if (m_provider == ProviderId::Tcmb && m_result.answer.bulletinDate.isValid()
            && m_previousFor != m_result.answer.bulletinDate) {
            // Read once per new bulletin: the one before it never changes.
            m_previousFor = m_result.answer.bulletinDate;
            m_previousBulletin.reset();
            m_previousAddresses = previousBulletinAddresses(m_previousFor, m_base);
            m_walking = true;
            askPreviousBulletin();
            return;
        }
        finish();
        return;
    }
    m_client.get(m_requests[m_next].url);
}

void SourceRound::answered(const SourceReply &reply)
{
    if (m_walking) {
        previousBulletinAnswered(reply);
        return;
    }
    m_result.reply = reply;
    // A failed request ends the round unanswered, even if earlier requests already added records.
    if (!isAnswer(reply)) {
        m_running = false;
        emit ended(m_result);
        return;
    }
    readAnswer(reply);
    if (m_result.answer.outcome != SourceOutcome::Read) {
        m_result.answered = true;
        m_running = false;
        emit ended(m_result);
        return;
    }
    ++m_next;
    askNext();
}

void SourceRound::readAnswer(const SourceReply &reply)
{
    SourceAnswer read = readSourceAnswer(m_requests[m_next].format, reply.body, m_readAt);
    if (read.outcome != SourceOutcome::Read) {
        m_result.answer.outcome = read.outcome;
        return;
    }
    for (SourceRecord &record : read.records)
        m_result.answer.records.push_back(std::move(record));
    // A later request's bulletin date replaces an earlier one.
    if (read.bulletinDate.isValid())
        m_result.answer.bulletinDate = read.bulletinDate;
}

void SourceRound::askPreviousBulletin()
{
    if (m_previousAddresses.isEmpty()) {
        m_walking = false;
        finish();
        return;
    }
    m_client.get(m_previousAddresses.takeFirst());
}

// Days without a bulletin answer 404 and are passed over; any other failure leaves the
// indicators without a change this time, and the walk is not tried again for this bulletin.
void SourceRound::previousBulletinAnswered(const SourceReply &reply)
{
    if (isAnswer(reply)) {
        SourceAnswer previous = readSourceAnswer(SourceFormat::TcmbBulletin, reply.body, m_readAt);
        if (previous.outcome == SourceOutcome::Read)
            m_previousBulletin = std::move(previous);
        // Clearing the list ends the walk at the next step, even when the bulletin found could not
        // be read.
        m_previousAddresses.clear();
    } else if (!(reply.end == RequestEnd::Complete && reply.status == kNotFound)) {
        m_previousAddresses.clear();
    }
    askPreviousBulletin();
}

void SourceRound::finish()
{
    // TCMB without a previous bulletin gets no changes.
    if (m_provider == ProviderId::Tcmb && m_previousBulletin)
        applyBulletinChanges(m_result.answer, *m_previousBulletin);
    else if (m_provider == ProviderId::Altinkaynak)
        m_previousPrices.apply(m_result.answer);
    m_result.answered = true;
    m_running = false;
    emit ended(m_result);
}

} // namespace zelora
