#pragma once
// What the Log window's tools and the Edit Contact dialog need of the call-book look-up and
// of the contact recordings, which live in other subsystems. The defaults work on their own:
// the call-book page of gCallbookPageUrl through the desktop, and no recordings. The owner
// of a service installs an implementation once at start-up.

#include <QDateTime>
#include <QString>

class Contact;

class LogToolServices {
public:
    virtual ~LogToolServices() = default;
    // The call-book web site's host name (the caption of the Log window's look-up item).
    virtual QString CallLookupHost() const;
    // Opens the call-book page of the call; nothing for an empty call.
    virtual void ShowCallLookupPage(const QString& call);
    // The file of a recorded contact of that time stamp and call; "" when contacts are not
    // recorded.
    virtual QString ContactWavName(const QDateTime& timestamp, const QString& call) {
        (void)timestamp, (void)call;
        return {};
    }
    // The MP3 recording of a logged contact that "Play contact" opens; "" for none.
    virtual QString ContactMP3Name(const Contact& contact) {
        (void)contact;
        return {};
    }
};

// Unset: the defaults above.
inline LogToolServices* gLogToolServices = nullptr;
LogToolServices& LogTools();
