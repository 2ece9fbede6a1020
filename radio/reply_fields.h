#pragma once
// Field access shared by the reply parsers. Text replies are addressed by column from 1 at
// the first letter of the code; a field that lies beyond the end of the reply is an error,
// so a garbled reply is dropped with a report instead of being read past its end.

#include <QString>

#include "core/errors.h"
#include "core/vb_compat.h"

namespace RadioReplyFields {

// Columns first..last (from 1) of a reply; a reply too short for them is an error.
inline QString Columns(const QString& reply, int first, int last) {
    if (first < 1 || last < first || reply.size() < last)
        throw SubscriptOutOfRangeError(QStringLiteral("Reply too short for columns %1-%2: %3")
                                           .arg(first)
                                           .arg(last)
                                           .arg(reply));
    return reply.mid(first - 1, last - first + 1);
}

inline QChar Column(const QString& reply, int column) { return Columns(reply, column, column).at(0); }

// The leading number of the columns, 0 when there is none.
inline double Number(const QString& reply, int first, int last) { return VB::Val(Columns(reply, first, last)); }

}  // namespace RadioReplyFields
