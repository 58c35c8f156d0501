/*
 * Starts the program through formkit, passing a callback that creates the three forms in order and
 * stores them in their globals.
 */
#include "ProgramIcon.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "formkit/Program.h"

int main(int argc, char** argv) {
    return formkit::runProgram(argc, argv, "drivesim", drivesim::DrawProgramIcon, [] {
        drivesim::Form1 = formkit::CreateForm<drivesim::TForm1>();
        drivesim::Form2 = formkit::CreateForm<drivesim::TForm2>();
        drivesim::Form3 = formkit::CreateForm<drivesim::TForm3>();
    });
}
