#pragma once
// The mailbox that takes the operators' problem and bug reports: the problem report mails it,
// and a rules class that asks for reports names it, never a person's address.

#include <QString>

namespace TovoLoggerCommon {

inline const QString kSupportMailbox = QStringLiteral("support@tovologger.example");

}  // namespace TovoLoggerCommon
