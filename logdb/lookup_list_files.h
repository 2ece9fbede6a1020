#pragma once
// Three of the operator's lists in table Lookup saved to and loaded from text files, so they
// move between computers: the spot blacklist (Type BADSPOTS, one call per line), the telnet
// clusters (Type NODE, "name,address") and the packet/telnet buttons (Type PACKET,
// "caption,command"). An import replaces the list as one transaction: a line that can not be
// imported leaves the list as it was, and the message names the file and the line.

#include <QString>

namespace TovoLoggerCommon {

void ImportPacketButtons();
void ExportPacketButtons();
void ImportTelnetClusters();
void ExportTelnetClusters();
void ImportBlacklist();
void ExportBlacklist();

// A cluster line split into name and address, upper-cased: at "=" when the line holds one,
// else at ";", else at ",". Fewer than two parts give an empty address and no delimiter.
struct ClusterLine {
    QString name;
    QString address;
    bool hasDelimiter = false;
};
ClusterLine SplitClusterLine(const QString& line);

}  // namespace TovoLoggerCommon

// The packet window as far as the lists reach it: its buttons and its view of table Lookup
// are reloaded after an import. Installed by the packet window; without one nothing is shown
// that could be stale.
class PacketWindowServices {
public:
    virtual ~PacketWindowServices() = default;
    virtual bool IsLoaded() const = 0;
    virtual void LoadButtons() = 0;
    virtual void RefreshLookupData() = 0;
};
inline PacketWindowServices* gPacketWindowServices = nullptr;
