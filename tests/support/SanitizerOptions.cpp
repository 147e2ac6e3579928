// Leak reports cover the program's own code; the toolkit and the audio stack keep some
// allocations for the life of the process, which are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse\n"
           "leak:libgst\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libQt6Multimedia\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n";
}
