// Test programs run the real widgets headless on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

// Sanitizer options built into every test program, so they hold however it is started (ctest's
// ENVIRONMENT property keeps only the first of several variables). The toolkit and the audio stack
// keep some allocations for the life of the process, so leak detection is off.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
