// The web back end's bevels and images.
#include <cmath>

#include "platform/web/WebControls.h"
#include "platform/web/WebGlue.h"

namespace korvella::platform {
namespace web {

void TWebImage::Place(const TRect& rect) {
    TWebImpl::Place(rect);
    Draw();
}

void TWebImage::Draw() {
    // A waiting picture is drawn once its element is made.
    if (m_picture.empty() || Waiting()) return;
    // The browser decodes a drawing apart from the page, so a picture is never in the first
    // frame: its bytes are handed over once that frame is on the screen, not before.
    auto& page = WebOf<TWebForm>(Control().Form());
    if (!page.FirstFrameDrawn()) {
        if (m_drawQueued) return;
        m_drawQueued = true;
        page.AfterFirstFrame([handle = Handle()] {
            auto* image = dynamic_cast<TWebImage*>(ImplOfHandle(handle));
            if (image == nullptr) return;
            image->m_drawQueued = false;
            image->Draw();
        });
        return;
    }
    // The designed size carried by the form's scaling and the page's device pixel ratio, in
    // device pixels (halves up): the drawing made for it is copied pixel for pixel; with none,
    // the nearest larger one (else the largest) is scaled smoothly.
    const double ratio = kv_device_ratio();
    const TForm& form = Control().Form();
    const auto device = [&](int designPixels) {
        return static_cast<int>(std::floor(form.Scale(designPixels) * ratio + 0.5));
    };
    const int width = device(m_picture.front().Width);
    const int height = device(m_picture.front().Height);
    const TBitmap& drawing = DrawingFor(m_picture, width, height);
    if (drawing.Pixels != nullptr)
        kv_draw(Handle(), drawing.Pixels, drawing.Width, drawing.Height, width, height);
    else if (drawing.InPage != nullptr)
        kv_draw_in_page(Handle(), drawing.InPage, width, height);
}

}  // namespace web

TBevel::TBevel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebImpl>(*this, web::TKind::Bevel));
}

TImage::TImage(TControl& parent, const char* name) : TControl(&parent, name) {
    auto image = std::make_unique<web::TWebImage>(*this);
    web::Images().push_back(image.get());
    Attach(std::move(image));
}

void TImage::SetPicture(TPicture picture) {
    if (picture.empty()) return;
    auto& image = web::WebOf<web::TWebImage>(*this);
    image.m_picture = picture;
    image.Draw();
}

void TImage::SetAccessibleName(const std::string& name) {
    web::WebOf<web::TWebImpl>(*this).SetAttribute("aria-label", name);
}

}  // namespace korvella::platform
