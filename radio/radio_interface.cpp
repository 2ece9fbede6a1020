#include "radio/radio_interface.h"

#include "core/station_services.h"

RadioInterface::RadioInterface(int radioNr, QObject* parent) : QObject(parent), m_radioNr(radioNr) {}
RadioInterface::~RadioInterface() = default;

// A radio without CAT control only remembers what it is told.
void RadioInterface::SetFrequency(double kHz, bool, bool, bool, bool) { m_vfoA = kHz; }
void RadioInterface::Output(const QString&) {}
void RadioInterface::SwapVFOFreqs() {}
void RadioInterface::SetXmit(bool transmitting) { m_isRx = !transmitting; }
void RadioInterface::setLPTPort(bool) {}
void RadioInterface::setRotorForms() {}
void RadioInterface::GetFreqWithToggleCmd() {}
void RadioInterface::BroadcastInfo(bool) {}
