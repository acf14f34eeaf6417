/*
 * Defines the category that trigger_log.h declares.
 */
#include "platform/trigger_log.h"

namespace zelora {

// QtInfoMsg hides debug messages unless logging rules enable them.
Q_LOGGING_CATEGORY(lcTriggers, "zelora.triggers", QtInfoMsg)

} // namespace zelora
