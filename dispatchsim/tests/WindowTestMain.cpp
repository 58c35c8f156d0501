#include "formkit/testing/TestMain.h"

#include <QStandardPaths>

int main(int argc, char** argv) {
    // Recent cities and dialog history go to the tests' own settings, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    return formkit::testing::runTests(argc, argv, "dispatchsim");
}
