#pragma once
// Included once, by each test program's main.
// Sanitizer options built into every test program, so they hold however it is started. Leak
// reports cover the program's own code: the toolkit and the audio stack keep some allocations for
// the life of the process, which are not leaks of ours.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse\n"
           "leak:libgst\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libQt6\n";
}
