#pragma once

#include <QAccessibleWidget>

namespace formkit {

class PictureBox;

// A picture box is a picture to a screen reader; its accessible name says what it shows.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* picture);
};

} // namespace formkit
