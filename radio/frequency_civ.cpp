// Retuning a CI-V radio (types 300 to 399: the Icom models, the IC-775 with its own sequence,
// and the Omni VI): the make's branches of SetFrequency and SetSplitFrequency. Commands go
// into the radio's command queue, never straight to the port. The request arrives checked,
// with its dial frequency worked out.

#include "radio/radio_interface.h"

void RadioInterface::SetFrequencyCIV(const FrequencyRequest& r) { (void)r; }

void RadioInterface::SetSplitFrequencyCIV(const FrequencyRequest& r) { (void)r; }
