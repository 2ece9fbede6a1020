#include "messages/message_wiring.h"

#include "messages/macro_expander.h"
#include "messages/voice_recording.h"
#include "network/packet_window.h"

namespace MessageWiring {
namespace {

// The cluster window's buttons are messages like the function keys: "{F1}" ... name the
// other buttons' commands.
class ClusterMacros : public ClusterMacroServices {
public:
    QString Expand(const QString& text, const QStringList& buttonKeys) override {
        return TovoLoggerCommon::StringSubstitutions(text, buttonKeys);
    }
};

}  // namespace

void Install() {
    static ClusterMacros clusterMacros;
    gClusterMacros = &clusterMacros;
    VoiceRecording::Install();
}

}  // namespace MessageWiring
