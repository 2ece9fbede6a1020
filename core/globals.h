#pragma once
// Program-wide variables of the core services, declared once.

#include <QString>

namespace CommonWithVemb {

inline const QString kProgramTitle = QStringLiteral("Tovo Logger");

}  // namespace CommonWithVemb
