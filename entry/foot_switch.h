#pragma once
// What the footswitch's push-to-talk asks of the digital and voice senders: the digital
// transmitter switched by hand, and a voice message played from a file stopped.

class EntryWindow;

class FootSwitchSenders {
public:
    virtual ~FootSwitchSenders() = default;
    // Transmit on when the active radio receives, else off.
    virtual void ToggleDigitalTransmit(EntryWindow& w);
    virtual void StopWavePlayback(EntryWindow& w);
};

namespace FootSwitches {
// The senders in use (the default until another is installed); nullptr restores the default.
FootSwitchSenders& Senders();
void InstallSenders(FootSwitchSenders* senders);
}  // namespace FootSwitches
