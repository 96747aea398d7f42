// The Qt back end's bevels and images.
#include <QPainter>
#include <QPixmap>

#include <cmath>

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

void TQtImage::paintEvent(QPaintEvent*) noexcept {
    Guarded("TQtImage::paintEvent", [&] { Paint(); });
}

void TQtImage::Paint() {
    if (m_picture.empty()) return;
    // The designed size carried by the form's scaling and then Qt's, in device pixels (halves
    // up): the drawing made for it is copied pixel for pixel; with none, the nearest larger one
    // (else the largest) is scaled smoothly.
    const qreal ratio = devicePixelRatioF();
    const TForm& form = Control().Form();
    const auto device = [&](int designPixels) {
        return static_cast<int>(std::floor(form.Scale(designPixels) * ratio + 0.5));
    };
    const int width = device(m_picture.front().Width);
    const int height = device(m_picture.front().Height);
    const TBitmap* drawing = &DrawingFor(m_picture, width, height);
    QPainter painter(this);
    painter.scale(1 / ratio, 1 / ratio);
    const QImage image = ImageOf(*drawing);
    if (drawing->Width == width && drawing->Height == height) {
        painter.drawImage(QPoint(0, 0), image);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), image);
    }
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
    auto& image = ImplOf<qt::TQtImage>(*this);
    image.m_picture = picture;
    // The designed drawing, which screen readers know it as a picture by; it is painted for
    // the screen's density.
    image.setPixmap(QPixmap::fromImage(qt::ImageOf(picture.front())));
}

void TImage::SetAccessibleName(const std::string& name) {
    ImplOf<qt::TQtImage>(*this).setAccessibleName(qt::ToQt(name));
}

}  // namespace korvella::platform
