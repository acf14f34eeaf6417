// The texts of the status line, and of its hint that tells how old the prices shown are and why
// the last update failed.
#pragma once

#include "quote/failure_reasons.h"

#include <string>
#include <string_view>

namespace zelora {

inline constexpr std::string_view kStatusConnecting = "Bağlantı kuruluyor...";
inline constexpr std::string_view kStatusRequestFailed = "Hata Oluştu";
// The trailing blank tells a page that could not be read from a failed request.
inline constexpr std::string_view kStatusPageUnreadable = "Hata Oluştu ";
inline constexpr std::string_view kStatusUpdatedPrefix = "Son Güncelleme ";
// The status line of a provider that publishes once a day: its bulletin's date ("TCMB 19.06.2026").
inline constexpr std::string_view kStatusBulletinPrefix = "TCMB ";

// "Son Güncelleme " and the time of the update ("14:05"), formatted by the caller, written over
// status in place: a status line that held one before keeps its buffer.
inline void writeUpdatedStatus(std::string &status, std::string_view timeText)
{
    status.clear();
    status.reserve(kStatusUpdatedPrefix.size() + timeText.size());
    status.append(kStatusUpdatedPrefix).append(timeText);
}

inline std::string updatedStatus(std::string_view timeText)
{
    std::string status;
    writeUpdatedStatus(status, timeText);
    return status;
}

inline constexpr std::string_view kHintUpdatedPrefix = "Son güncelleme: ";
inline constexpr std::string_view kHintCannotConnectPrefix = "Sunucuya bağlanılamadı: ";
inline constexpr std::string_view kHintNoAnswer = "Sunucu yanıt vermedi";
inline constexpr std::string_view kHintOverdue = "Sunucu yanıtı zamanında tamamlamadı";
inline constexpr std::string_view kHintPageUnreadable = "Sayfa okunamadı";
inline constexpr std::string_view kHintPricesPrefix = "Fiyatlar: ";
inline constexpr std::string_view kHintNoPricesYet = "Fiyatlar: henüz okunmadı";
inline constexpr std::string_view kHintNotSecurePrefix = "Güvenli bağlantı kurulamadı: ";
inline constexpr std::string_view kHintOffline = "Ağ bağlantısı yok";
inline constexpr std::string_view kHintNextTryPrefix = "Sonraki deneme: ";
inline constexpr std::string_view kHintAlertPrefix = "Alarm: ";

// The reason after kHintNotSecurePrefix, in plain words.
inline std::string_view tlsFailureReason(TlsFailure failure)
{
    switch (failure) {
    case TlsFailure::None:
        break;
    case TlsFailure::Unavailable:
        return "bu sistemde güvenli bağlantı desteği yok";
    case TlsFailure::WrongName:
        return "sertifika bu sunucuya ait değil";
    case TlsFailure::Untrusted:
        return "sertifikaya güvenilmiyor";
    case TlsFailure::Expired:
        return "sertifikanın süresi dolmuş";
    case TlsFailure::NotYetValid:
        return "sertifika henüz geçerli değil";
    case TlsFailure::Revoked:
        return "sertifika iptal edilmiş";
    case TlsFailure::Certificate:
        return "sertifika doğrulanamadı";
    case TlsFailure::Handshake:
        return "sunucu güvenli bağlantıyı kabul etmedi";
    case TlsFailure::TimedOut:
        return "sunucu yanıt vermedi";
    }
    return "bilinmeyen bir hata";
}

// "Son güncelleme: " and the date and time of the update ("14.12.2026 09:26:03").
inline std::string updatedHint(std::string_view dateTimeText)
{
    std::string hint(kHintUpdatedPrefix);
    hint += dateTimeText;
    return hint;
}

// What went wrong on the first line; on the second, the date and time of the prices shown, or
// that none have been read yet (an empty `pricesDateTimeText`). `host` names the site that could
// not be reached; `status` is the code of an answer that was not the page; `tls` says why an
// https site was not secure.
inline std::string failureHint(UpdateFailure failure, std::string_view host, int status,
                               std::string_view pricesDateTimeText,
                               TlsFailure tls = TlsFailure::None)
{
    std::string hint;
    switch (failure) {
    case UpdateFailure::CannotConnect:
        hint = std::string(kHintCannotConnectPrefix) + std::string(host);
        break;
    case UpdateFailure::NoAnswer:
        hint = kHintNoAnswer;
        break;
    case UpdateFailure::HttpStatus:
        hint = "Sunucu " + std::to_string(status) + " yanıtı verdi";
        break;
    case UpdateFailure::PageUnreadable:
        hint = kHintPageUnreadable;
        break;
    case UpdateFailure::Overdue:
        hint = kHintOverdue;
        break;
    case UpdateFailure::NotSecure:
        hint = std::string(kHintNotSecurePrefix) + std::string(tlsFailureReason(tls));
        break;
    case UpdateFailure::Offline:
        hint = kHintOffline;
        break;
    }
    hint += '\n';
    if (pricesDateTimeText.empty())
        hint += kHintNoPricesYet;
    else
        hint += std::string(kHintPricesPrefix) + std::string(pricesDateTimeText);
    return hint;
}

// A third line under a failure's hint: when a server that asked the widget to wait hears from it
// again ("14:05", formatted by the caller).
inline void appendNextTry(std::string &hint, std::string_view timeText)
{
    hint += '\n';
    hint += kHintNextTryPrefix;
    hint += timeText;
}

} // namespace zelora
