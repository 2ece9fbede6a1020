#pragma once
// The radio models an operator can put on a port: each name with the model code that the
// radio control chooses its protocol, commands, poll interval and serial framing by. The
// codes group by family: 100-199 Kenwood and Elecraft, 200-299 Yaesu, 300-398 Icom, 399 the
// Omni VI on the Icom protocol, 500-540 Ten-Tec, 600 Alinco, 610-611 Flex.

#include <QString>
#include <span>

struct RadioModel {
    const char* name;
    int code;
};

// Every radio list's entries in list order; position 0, "None", is no radio.
std::span<const RadioModel> RadioModels();
