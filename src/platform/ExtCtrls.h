// Bevels and images.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include "platform/Forms.h"

namespace korvella::platform {

// A raised frame drawn behind other controls; it takes no input.
class TBevel : public QFrame, public TControl {
public:
    TBevel(TForm& owner, QWidget* parent, const char* name);
};

// A picture drawn unscaled at the control's top left corner.
class TImage : public QLabel, public TControl {
public:
    TImage(TForm& owner, QWidget* parent, const char* name);
    void SetPicture(const QPixmap& picture);
};

}  // namespace korvella::platform
