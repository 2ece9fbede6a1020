#pragma once
// xmllint's verdict on a document as bytes (as a receiver gets them): empty when it is
// well-formed XML, else what xmllint said.

#include <QByteArray>
#include <QString>

namespace TestSupport {

QString XmlLintVerdict(const QByteArray& document);

}  // namespace TestSupport
