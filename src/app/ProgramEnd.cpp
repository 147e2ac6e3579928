/*
 * Sends endProgram through a replaceable handler and remembers that the end was asked for. Without
 * a handler the process quits at once with code 1.
 */
#include "app/ProgramEnd.h"

#include <cstdlib>

namespace {
std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}
bool requested = false;
}

bool programEndRequested() { return requested; }

void endProgram()
{
    requested = true;
    if (handler()) {
        handler()();
        return;
    }
    std::_Exit(1);
}

void setProgramEndHandler(std::function<void()> h)
{
    handler() = std::move(h);
    // Installing a handler clears any earlier request.
    requested = false;
}
