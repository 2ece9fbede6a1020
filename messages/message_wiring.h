#pragma once
// Puts the macro expander where the program's windows reach it (start-up, once).

namespace MessageWiring {

void Install();

}  // namespace MessageWiring
