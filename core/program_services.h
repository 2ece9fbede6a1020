#pragma once
// The program's start as the parts that it starts reach it: the second stage of the start that
// the first entry window runs, the end asked for from wherever it is found that the run cannot
// go on, the first entry window, and the program-wide objects that a window hands over to the
// program. The start-up implements it; InstallProgramServices() installs it before the start.

#include <memory>

class BroadcastServices;
class PortManagerServices;
class QWidget;

class ProgramServices {
public:
    virtual ~ProgramServices() = default;
    // The second stage of the start; called once, by the first entry window's initialisation.
    virtual void Program_Initialize() = 0;
    // The station object's initialisation as the start runs it (a test may take its place).
    virtual void InitializeStation() = 0;
    // Asks for the program's end: the end is the ordinary one. From then on no window opens
    // and the start returns false; a running event loop ends.
    virtual void RequestProgramEnd() = 0;
    // The first entry window once loaded (nullptr before).
    virtual QWidget* FirstEntryWindow() = 0;
    // The configuration dialog's edited port manager becomes the program's (gPortManager); the
    // one before is released.
    virtual void ReplacePortManager(std::unique_ptr<PortManagerServices> manager) = 0;
    // The broadcaster made by the first entry window's load becomes the program's
    // (gTovoInterface) until the program objects are released.
    virtual void InstallTovoInterface(std::unique_ptr<BroadcastServices> broadcaster) = 0;
};
inline ProgramServices* gProgramServices = nullptr;
