// Linked into every suite of the program's parts: each test's set-up installs the program's
// services, as main() does before start-up; the hooks are each test's own.
#include "app/program_services.h"
#include "tests/support/program_state_fixture.h"

namespace {
const bool kInstallerSet =
    (TestSupport::SetServicesInstaller([] { InstallProgramServices(ProgramHooks::Leave); }), true);
}  // namespace
