#pragma once

#include "formkit/Form.h"

class QLabel;

namespace drivesim {

// The about window "Про Програму": what the program is and who made it.
class TForm3 : public formkit::Form {
public:
    TForm3();
    ~TForm3() override;

    // From top to bottom: Label2, Label4, Label3, Label5, Label1, Label6.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
};

extern TForm3* Form3;

} // namespace drivesim
