#include "platform/ExtCtrls.h"

namespace korvella::platform {

TBevel::TBevel(TForm& owner, QWidget* parent, const char* name)
    : QFrame(parent), TControl(owner, *this, name) {
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setLineWidth(1);
    setMidLineWidth(0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

TImage::TImage(TForm& owner, QWidget* parent, const char* name)
    : QLabel(parent), TControl(owner, *this, name) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::SetPicture(const QPixmap& picture) { setPixmap(picture); }

}  // namespace korvella::platform
