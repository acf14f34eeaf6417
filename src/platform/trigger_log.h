// The log category of the desktop's refresh triggers: silent unless QT_LOGGING_RULES asks for
// "zelora.triggers.debug=true".
#pragma once

#include <QLoggingCategory>

namespace zelora {

Q_DECLARE_LOGGING_CATEGORY(lcTriggers)

} // namespace zelora
