#pragma once
// Names and addresses of the computers of the station network, and reading a page or a file
// from a web server (the update check).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace SharedCode {

// Four parts split at ".", each a number 0-255.
bool IsIPAddress(const QString& text);
// The text itself when it is an address, else HostAddress of it.
QString ResolveIPAddress(const QString& host);
// The first IPv4 address of the name; a full name that does not resolve falls back to its
// host part ("station2.example" → "station2"); "" when nothing resolves.
QString HostAddress(const QString& hostName);
// The four character codes of a four-character text, joined by ".".
QString DottedAddress(const QString& fourByteText);

// The name look-up behind HostAddress: the first IPv4 address of a name, or "". Tests put
// their own in; an empty function restores the system's.
using HostResolver = std::function<QString(const QString& name)>;
void SetHostResolver(HostResolver resolver);

// Progress of a download: the bytes read so far, after each block of up to 2048 bytes.
using DownloadProgress = std::function<void(std::int64_t total)>;

// Reads the resource at url. With a path, the bytes go to that file (written under a
// temporary name and put in place only when the whole resource has arrived) and the result is
// ""; without one, the result is the text read. A failed request, an HTTP status other than
// 2xx or a file that cannot be written leaves any existing file as it was, returns "" and
// says why in *error. Without a progress function, "<n> bytes read." goes to the status line.
QString DownloadUrl(const QString& url, const QString& path, QString* error = nullptr,
                    const DownloadProgress& progress = {});

}  // namespace SharedCode

namespace TovoLoggerCommon {

// The IPv4 addresses of this computer's interfaces, in the order of the interfaces.
QStringList LocalIPAddresses();

}  // namespace TovoLoggerCommon
