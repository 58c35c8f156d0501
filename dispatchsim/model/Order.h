#pragma once

// One entry of the dispatcher's order list.
struct Order {
    int Number = 0;  // unique within a run, growing along the list
    int From = 0;    // pickup point, 0..CountPoint
    int To = 0;      // destination point, 0..CountPoint
    int NumAvto = 0; // index of the car that serves it
    // 0 once completed; otherwise how many of this car's listed orders lie from this one to the
    // car's newest, both included (1 = the newest).
    int Mark = 0;
};
