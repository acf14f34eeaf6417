// The texts of the status line.
#pragma once

#include <string>
#include <string_view>

namespace zelora {

inline constexpr std::string_view kStatusConnecting = "Bağlantı kuruluyor...";
inline constexpr std::string_view kStatusRequestFailed = "Hata Oluştu";
// The trailing blank tells a page that could not be read from a failed request.
inline constexpr std::string_view kStatusPageUnreadable = "Hata Oluştu ";
inline constexpr std::string_view kStatusUpdatedPrefix = "Son Güncelleme ";

// "Son Güncelleme " and the time of the update ("14:05"), formatted by the caller.
inline std::string updatedStatus(std::string_view timeText)
{
    std::string status(kStatusUpdatedPrefix);
    status += timeText;
    return status;
}

} // namespace zelora
