/*
 * Renders the quotes in three more feed formats. The first is a compact JSON dealer board, holding
 * either gold rows under the dealer's codes or lira rates under their currency codes. The second
 * is a JSON object keyed by currency code or gold key, and the third an XML bulletin of lira rates
 * for a day. liraRateCode is the shared filter for lira rows, and timestamps are converted with
 * inIstanbul. currentBulletinDate, bulletinRate and bulletinPathDate let the bulletin of any
 * weekday be asked again with the same numbers.
 */
#include "tools/demo_source_formats.h"

#include "sources/istanbul_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace zelora {
namespace {

struct DealerCode
{
    const char *shortSymbol;
    const char *code;
};

// The dealer's codes of 2026, the has and silver codes it kept, and the dollar ounce.
constexpr DealerCode kDealerCodes[] = {
    {"GLDGRHAS", "HH_T"}, {"GLDGR", "PGA"},     {"CEYREKALTIN", "PC"}, {"YARIMALTIN", "PY"},
    {"TAMALTIN", "PT"},   {"ATAALTIN", "PA"},   {"RESATALTIN", "PR"},  {"YIA22", "PB"},
    {"XAGGR", "AG_T"},    {"XAUUSD", "XAUUSD"},
};

struct TodayKey
{
    const char *shortSymbol;
    const char *key;
};

// Gold and silver rows of the today object and the keys they appear under; a row absent here that
// is not a lira rate is left out.
constexpr TodayKey kTodayKeys[] = {
    {"GLDGR", "gram-altin"},
    {"GLDGRHAS", "gram-has-altin"},
    {"CEYREKALTIN", "ceyrek-altin"},
    {"YARIMALTIN", "yarim-altin"},
    {"TAMALTIN", "tam-altin"},
    {"CUMHURIYETALTINI", "cumhuriyet-altini"},
    {"ATAALTIN", "ata-altin"},
    {"RESATALTIN", "resat-altin"},
    {"HAMITALTIN", "hamit-altin"},
    {"IKIBUCUKALTIN", "ikibucuk-altin"},
    {"BESLIALTIN", "besli-altin"},
    {"GREMSEALTIN", "gremse-altin"},
    {"YIA22", "22-ayar-bilezik"},
    {"YIA18", "18-ayar-altin"},
    {"YIA14", "14-ayar-altin"},
    {"XAGGR", "gumus"},
    {"XAUUSD", "ons"},
};

// "6.540,50": "." groups thousands, "," before the decimals.
QString turkishNumber(double value, int decimals)
{
    QString text = QString::number(std::abs(value), 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.first(point);
    // Separators go in from the right so earlier positions stay valid: "1234567" becomes
    // "1234.567", then "1.234.567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u'.');
    // The sign comes from the value but is dropped when the text rounds to zero, so -0.001 at 2
    // decimals reads "0,00" and -6540.5 reads "-6.540,50".
    const QString sign = value < 0 && text.toDouble() != 0 ? QStringLiteral("-") : QString();
    return sign + whole + (point < 0 ? QString() : u',' + text.sliced(point + 1));
}

// On the lira dealer board, rates of one lira or more get 3 decimals and smaller ones get 4.
int liraDecimals(double price)
{
    return price >= 1 ? 3 : 4;
}

QString stampText(const QDateTime &stamp, QStringView format)
{
    return inIstanbul(stamp).toString(format.toString());
}

QJsonObject dealerItem(const DemoQuote &q, const QString &code, int decimals, const QString &time)
{
    return {{"Kod", code},
            {"Aciklama", q.instrument->description},
            {"Alis", turkishNumber(q.buy(), decimals)},
            {"Satis", turkishNumber(q.sell(), decimals)},
            {"GuncellenmeZamani", time}};
}

const char *dealerCode(const DemoQuote &q)
{
    for (const DealerCode &d : kDealerCodes) {
        if (q.instrument->shortSymbol == QLatin1String(d.shortSymbol))
            return d.code;
    }
    return nullptr;
}

QJsonObject todayMember(const DemoQuote &q, const QString &kind, const QString &prefix,
                        int decimals)
{
    return {{"Alış", prefix + turkishNumber(q.buy(), decimals)},
            {"Satış", prefix + turkishNumber(q.sell(), decimals)},
            {"Tür", kind},
            {"Değişim", u'%' + turkishNumber(q.changePercent(), 2)}};
}

const char *todayKey(const DemoQuote &q)
{
    for (const TodayKey &t : kTodayKeys) {
        if (q.instrument->shortSymbol == QLatin1String(t.shortSymbol))
            return t.key;
    }
    return nullptr;
}

QByteArray bulletinCurrency(const DemoQuote &q, QDate date, int order)
{
    const double rate = bulletinRate(q, date) * bulletinUnit(q);
    const double half = q.instrument->spread / 2;
    const QByteArray code = liraRateCode(q).toLatin1();
    const QByteArray buying = QByteArray::number(rate * (1 - half), 'f', 4);
    const QByteArray selling = QByteArray::number(rate * (1 + half), 'f', 4);
    return "\t<Currency CrossOrder=\"" + QByteArray::number(order) + "\" Kod=\"" + code
        + "\" CurrencyCode=\"" + code + "\">\n\t\t<Unit>" + QByteArray::number(bulletinUnit(q))
        + "</Unit>\n\t\t<Isim>" + q.instrument->description.toHtmlEscaped().toUtf8()
        + "</Isim>\n\t\t<ForexBuying>" + buying + "</ForexBuying>\n\t\t<ForexSelling>" + selling
        + "</ForexSelling>\n\t\t<BanknoteBuying/>\n\t\t<BanknoteSelling/>\n\t</Currency>\n";
}

} // namespace

// Only lira rows pass, meaning category "doviz" and a short symbol ending in TRY ("EURTRY" gives
// "EUR"). Any other row gives an empty string, which the callers use as their filter.
QString liraRateCode(const DemoQuote &quote)
{
    const QString &symbol = quote.instrument->shortSymbol;
    if (quote.instrument->category != QLatin1String("doviz") || !symbol.endsWith(u"TRY"))
        return {};
    return symbol.first(symbol.size() - 3);
}

QByteArray renderDealerBoard(const std::vector<DemoQuote> &quotes, DemoDealerBoard board,
                             const QDateTime &stamp)
{
    const QString time = stampText(stamp, u"dd.MM.yyyy HH:mm:ss");
    QJsonArray items;
    for (const DemoQuote &q : quotes) {
        // The gold board takes only rows with a dealer code, at 2 decimals; the other board takes
        // every lira rate, with decimals chosen from its current mid price.
        if (board == DemoDealerBoard::Gold) {
            if (const char *code = dealerCode(q))
                items.append(dealerItem(q, QString::fromLatin1(code), 2, time));
        } else if (const QString code = liraRateCode(q); !code.isEmpty()) {
            items.append(dealerItem(q, code, liraDecimals(q.mid), time));
        }
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

QByteArray renderTodayJson(const std::vector<DemoQuote> &quotes, const QDateTime &stamp)
{
    QJsonObject root {{"Update_Date", stampText(stamp, u"yyyy-MM-dd HH:mm:ss")}};
    for (const DemoQuote &q : quotes) {
        // A lira rate is keyed by its currency code. Among the today keys only XAUUSD ends in USD,
        // so only its prices get the "$" prefix.
        if (const QString code = liraRateCode(q); !code.isEmpty())
            root.insert(code, todayMember(q, QStringLiteral("Döviz"), {}, 4));
        else if (const char *key = todayKey(q))
            root.insert(QString::fromLatin1(key),
                        todayMember(q, QStringLiteral("Altın"),
                                    q.instrument->shortSymbol.endsWith(u"USD") ? "$" : "", 2));
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray renderBulletin(const std::vector<DemoQuote> &quotes, QDate date)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<?xml-stylesheet type=\"text/xsl\" href=\"isokur.xsl\"?>\n"
                     "<!-- DEMO DATA: made-up rates, NOT the central bank's. -->\n"
                     "<Tarih_Date Tarih=\""
        + date.toString(u"dd.MM.yyyy").toLatin1() + "\" Date=\""
        + date.toString(u"MM/dd/yyyy").toLatin1() + "\" Bulten_No=\"DEMO\">\n";
    // CrossOrder counts only the lira rows written, starting at 0.
    int order = 0;
    for (const DemoQuote &q : quotes) {
        if (!liraRateCode(q).isEmpty())
            out += bulletinCurrency(q, date, order++);
    }
    return out + "</Tarih_Date>\n";
}

double bulletinRate(const DemoQuote &quote, QDate date)
{
    // A few tenths of a percent around the close, different for every day and currency, and the
    // same whenever the bulletin of that day is asked again.
    const double phase = static_cast<double>(date.toJulianDay()) * 0.7
        + static_cast<double>(quote.instrument->startPrice);
    // exp(0.004 × sin) keeps the rate within about ±0.4 % of the close. It ignores the current
    // mid, so a day's bulletin does not move as the model steps.
    return quote.close * std::exp(0.004 * std::sin(phase));
}

int bulletinUnit(const DemoQuote &quote)
{
    // JPY is quoted per 100 units, so its bulletin rates are a hundred times the per-yen rate.
    return liraRateCode(quote) == u"JPY" ? 100 : 1;
}

QDate currentBulletinDate(const QDateTime &now)
{
    const QDateTime local = inIstanbul(now);
    QDate date = local.date();
    // Before 15:30 Istanbul time the previous day's bulletin is the current one. Saturdays and
    // Sundays then step back to Friday, so a Monday morning gives the Friday before.
    if (local.time() < QTime(15, 30))
        date = date.addDays(-1);
    while (date.dayOfWeek() > 5)
        date = date.addDays(-1);
    return date;
}

std::optional<QDate> bulletinPathDate(QByteArrayView path)
{
    static const QRegularExpression pattern(QStringLiteral("^/kurlar/(\\d{6})/(\\d{8})\\.xml$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(path));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(2), u"ddMMyyyy");
    // Rejects impossible days, which fromString turns into an invalid date, and a yyyyMM folder
    // that differs from the file's month and year.
    if (!date.isValid() || date.toString(u"yyyyMM") != match.captured(1))
        return std::nullopt;
    return date;
}

} // namespace zelora
