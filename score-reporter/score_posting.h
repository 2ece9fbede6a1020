#pragma once
// What the reporter does with a score document: recognise it, cut it and encode it for the post.

#include <QString>

namespace ScorePosting {

// The score service. The reading page is its start page, the posting page its post handler.
inline const QString kScoreServiceHost = QStringLiteral("scores.tovologger.example");
inline const QString kFormerScoreServiceHost = QStringLiteral("score.tovo-logger.example");
inline const QString kDefaultScorePostURL = "http://" + kScoreServiceHost + "/postscore.aspx";
inline const QString kDefaultScoreReadURL = "http://" + kScoreServiceHost + "/";

// The logger sends this at its shutdown.
inline const QString kStopDatagram =
    QStringLiteral("<TovoReportingProgram><stopprogram></stopprogram></TovoReportingProgram>");
inline const QString kScoreRoot = QStringLiteral("dynamicresults");

// Every character but an ASCII letter or digit becomes "%" and two upper-case hex digits of its
// 8-bit code (a blank is %20, é is %E9). Characters beyond 8 bits go as their UTF-8 bytes.
QString UrlEncode(const QString& text);

// True when the text is a well-formed XML document whose root element is dynamicresults.
bool IsScoreDocument(const QString& text);

// The part of the document the service takes: from the first "<dynamicresults>" on, or all of it.
QString ScoreBody(const QString& document);

// "xml=" and the encoded body.
QString PostBodyFor(const QString& document);

// Only web pages are opened in the browser.
bool IsWebUrl(const QString& url);

}  // namespace ScorePosting
