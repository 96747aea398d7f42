// Bevels and images.
#pragma once

#include <string>

#include "platform/Forms.h"

namespace korvella::platform {

// A raised frame drawn behind the controls made after it; it takes no input and says nothing
// to screen readers.
class TBevel : public TControl {
public:
    TBevel(TControl& parent, const char* name);
};

// A picture drawn unscaled at the control's top left corner (at 96 pixels per inch; at other
// densities, the drawing made for that density).
class TImage : public TControl {
public:
    TImage(TControl& parent, const char* name);

    void SetPicture(TPicture picture);
    // What a screen reader calls the picture.
    void SetAccessibleName(const std::string& name);
};

}  // namespace korvella::platform
