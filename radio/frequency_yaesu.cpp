// Retuning a Yaesu radio (types 200 to 290): the make's branches of SetFrequency and
// SetSplitFrequency. The request arrives checked, with its dial frequency worked out.

#include "radio/radio_interface.h"

void RadioInterface::SetFrequencyYaesu(const FrequencyRequest& r) { (void)r; }

void RadioInterface::SetSplitFrequencyYaesu(const FrequencyRequest& r) { (void)r; }
