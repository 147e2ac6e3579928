#pragma once
#include <functional>

// Where the program "ends at once" (no language file, no settings file, a failed project
// template), it calls endProgram(). The default handler exits the process without saving
// anything; tests install a handler that records the call instead, and the caller then returns.
void endProgram();
void setProgramEndHandler(std::function<void()> handler); // an empty handler restores the default
// True once endProgram() has been called since the handler was last set.
bool programEndRequested();
