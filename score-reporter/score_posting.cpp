/*
 * Recognises score documents and web addresses, and turns a document into the body of a form post.
 * For a post, PostBodyFor lets ScoreBody drop what stands before the root tag and UrlEncode escape
 * the rest. The functions keep no state between calls.
 */
#include "score-reporter/score_posting.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace ScorePosting {

namespace {

bool Plain(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

void AppendEscaped(QString& out, unsigned byte) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += QChar(hex[(byte >> 4) & 0xF]);
    out += QChar(hex[byte & 0xF]);
}

}  // namespace

QString UrlEncode(const QString& text) {
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (Plain(c)) {
            out += QChar(c);
        } else if (c < 0x100) {
            // Text received one character per byte keeps its bytes here: an é sent as UTF-8
            // arrives as C3 and A9 and leaves as %C3%A9.
            AppendEscaped(out, c);
        } else {
            // A pair of surrogates is one character: take both for its UTF-8 bytes.
            const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            for (const char b : text.mid(i, len).toUtf8()) AppendEscaped(out, static_cast<unsigned char>(b));
            i += len - 1;
        }
    }
    return out;
}

bool IsScoreDocument(const QString& text) {
    QXmlStreamReader reader(text);
    bool rootSeen = false;
    // Reading goes on after the root is found, since a cut-off or malformed document shows its
    // error only further on.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !rootSeen) {
            if (reader.name() != kScoreRoot) return false;
            rootSeen = true;
        }
    }
    return rootSeen && !reader.hasError();
}

QString ScoreBody(const QString& document) {
    const qsizetype at = document.indexOf("<" + kScoreRoot + ">");
    return at < 0 ? document : document.mid(at);
}

QString PostBodyFor(const QString& document) { return "xml=" + UrlEncode(ScoreBody(document)); }

bool IsWebUrl(const QString& url) {
    // Strict parsing rejects malformed addresses instead of repairing them.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

}  // namespace ScorePosting
