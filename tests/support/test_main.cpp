// Test entry: a QApplication on the offscreen platform, then every GoogleTest case.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/ui/accessible_controls.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine wants shared GL contexts decided before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The client's own accessible interfaces, as main() installs them.
    tago::InstallAccessibleControls();
    return RUN_ALL_TESTS();
}
