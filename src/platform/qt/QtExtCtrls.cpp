// The Qt back end's bevels and images.
#include <QPixmap>

#include "platform/qt/QtControls.h"

namespace korvella::platform {
namespace qt {

TQtBevel::TQtBevel(TBevel& bevel, QWidget* parent) : QFrame(parent), TQtImpl(bevel, *this) {
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setLineWidth(1);
    setMidLineWidth(0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

TQtImage::TQtImage(TImage& image, QWidget* parent) : QLabel(parent), TQtImpl(image, *this) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

}  // namespace qt

TBevel::TBevel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtBevel>(*this, qt::ParentWidget(parent)));
}

TImage::TImage(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtImage>(*this, qt::ParentWidget(parent)));
}

void TImage::SetPicture(TPicture picture) {
    if (picture.empty()) return;
    qt::QtOf<qt::TQtImage>(*this).setPixmap(QPixmap::fromImage(qt::ImageOf(picture.front())));
}

void TImage::SetAccessibleName(const std::string& name) {
    qt::QtOf<qt::TQtImage>(*this).setAccessibleName(qt::ToQt(name));
}

}  // namespace korvella::platform
