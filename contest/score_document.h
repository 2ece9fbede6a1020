#pragma once
// The running score told to outside programs: the "dynamicresults" document built from the
// score table, the current contest and log and the station's own data, sent through the UDP
// broadcaster, and the printable score summary rewritten into the running-score file.
//
// Every value in the document is escaped for XML, and every number in it is written the
// same way on every machine (decimal point, no grouping), since programs read it.

#include <QString>

namespace TovoLoggerCommon {

// The address of the document-type definition named in the score document.
inline const QString kDynamicResultsDtd = QStringLiteral("https://tovo-logger.invalid/dtd/dynamicresults.dtd");

// Text escaped for an XML element or a double-quoted attribute.
QString XmlEscaped(const QString& text);

// After a change of the score: sends the score document when score broadcasting is on, and
// rewrites the running-score file when one is set. Does nothing without a score table;
// failures go to the error handler and leave the table as it was.
void PrintScoreSummaryIfNecessary();

}  // namespace TovoLoggerCommon
