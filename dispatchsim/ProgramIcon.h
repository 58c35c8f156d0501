#pragma once

class QPainter;

namespace dispatchsim {

// The program's icon, a yellow taxi on a blue ground, on a canvas of 256 x 256 units. The
// program draws it for its windows; the build draws it into the installed icon files.
void DrawProgramIcon(QPainter& painter);

} // namespace dispatchsim
