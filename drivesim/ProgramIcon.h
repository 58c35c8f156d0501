#pragma once

class QPainter;

namespace drivesim {

// The program's icon, a speedometer with its needle, on a canvas of 256 x 256 units. The
// program draws it for its windows; the build draws it into the installed icon files.
void DrawProgramIcon(QPainter& painter);

} // namespace drivesim
