#pragma once
// Program-wide variables of the core services, declared once.

#include <QString>

namespace CommonWithVemb {

inline const QString kProgramTitle = QStringLiteral("Tovo Logger");

}  // namespace CommonWithVemb

namespace TovoLoggerCommon {

// The current operator's call; empty when no operator is set.
inline QString gOperator;
// Whether a corrected call is sent again in part ("Send Partial Calls").
inline bool gSendPartialCalls = true;

}  // namespace TovoLoggerCommon
