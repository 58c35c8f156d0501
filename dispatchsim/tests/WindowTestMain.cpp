#include "formkit/testing/TestMain.h"

int main(int argc, char** argv) {
    return formkit::testing::runTests(argc, argv, "dispatchsim");
}
