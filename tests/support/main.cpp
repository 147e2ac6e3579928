// Test programs run the real widgets headless on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
