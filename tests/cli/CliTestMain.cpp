// GoogleTest entry for the command-line tests: a core application only, as the program's own
// command line has, so nothing here can lean on a display or a GUI object.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
