// Bevels and images on Win32.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/ExtCtrls.h"
#include "platform/win32/Win32Controls.h"

// Included after windows.h, which it builds on.
#include <wincodec.h>

namespace korvella::platform {

using win32::TWindow;

namespace {

// A PNG drawing's pixels (0xAARRGGBB, straight alpha), decoded by the system's own decoder,
// WIC; empty where it cannot. COM is loaded here, on the first picture drawn, not at start:
// a program that imports it pays for loading it before its window shows.
std::vector<std::uint32_t> DecodePng(std::span<const std::uint8_t> png, int width, int height) {
    std::vector<std::uint32_t> pixels;
    static const HMODULE ole = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (ole == nullptr || png.empty() || width <= 0 || height <= 0) return pixels;
    using TInitialize = HRESULT(WINAPI*)(void*, DWORD);
    using TUninitialize = void(WINAPI*)();
    using TCreate = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    // Through the one function type GCC lets any function pointer pass.
    const auto function = [](const char* name) {
        return reinterpret_cast<void (*)()>(GetProcAddress(ole, name));
    };
    const auto initialize = reinterpret_cast<TInitialize>(function("CoInitializeEx"));
    const auto uninitialize = reinterpret_cast<TUninitialize>(function("CoUninitialize"));
    const auto create = reinterpret_cast<TCreate>(function("CoCreateInstance"));
    if (initialize == nullptr || uninitialize == nullptr || create == nullptr) return pixels;
    // S_FALSE when COM is already on for this thread: each success is paired with an end.
    const bool initialized =
        SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT frameWidth = 0;
    UINT frameHeight = 0;
    // Each step only where the one before it succeeded; a WIC buffer size is a UINT.
    if (SUCCEEDED(create(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         __uuidof(IWICImagingFactory), reinterpret_cast<void**>(&factory))) &&
        png.size() <= 0xFFFFFFFFU && SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()),  // NOLINT: read only
                                               static_cast<DWORD>(png.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                   &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        SUCCEEDED(frame->GetSize(&frameWidth, &frameHeight)) &&
        frameWidth == static_cast<UINT>(width) && frameHeight == static_cast<UINT>(height) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA,
                                        WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom))) {
        // Blue, green, red, alpha bytes: 0xAARRGGBB read as a little-endian word.
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const UINT stride = static_cast<UINT>(width) * 4U;
        if (FAILED(converter->CopyPixels(nullptr, stride,
                                         static_cast<UINT>(pixels.size() * sizeof pixels[0]),
                                         reinterpret_cast<BYTE*>(pixels.data()))))
            pixels.clear();
    }
    for (IUnknown* object :
         std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory})
        if (object != nullptr) object->Release();
    if (initialized) uninitialize();
    return pixels;
}

// A picture in a static control of the graphic kind, painted here. Its window text is what
// screen readers call it.
class TImageWindow final : public TWindow {
public:
    explicit TImageWindow(TControl& owner) : TWindow(owner) {
        Create(WC_STATICW, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0);
    }

    void SetPicture(TPicture picture) {
        m_picture = picture;
        m_decoded.clear();
        m_decodedFrom = nullptr;
        m_drawn.reset();
        Invalidate();
    }

    void SetName(const std::string& name) {
        m_name = win32::Widen(name);
        if (Made()) Name();
    }

    void Created() override {
        if (!m_name.empty()) Name();
    }

    void Place(const TRect& rect) override {
        if (MoveTo(rect)) m_drawn.reset();
    }

protected:
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (LRESULT result = 0;
            win32::PaintsItself(hwnd, message, wParam, result, [this](HDC dc) { Paint(dc); }))
            return result;
        switch (message) {
            case WM_SETTEXT:
                return DefWindowProcW(hwnd, message, wParam, lParam);
            default:
                return TWindow::Proc(hwnd, message, wParam, lParam);
        }
    }

private:
    // Kept as plain window text: a graphic static would read its text as a resource name.
    void Name() {
        DefWindowProcW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_name.c_str()));
    }

    // The drawing made for the form's density: the one that size, else the nearest larger
    // one scaled down smoothly, over the face colour.
    void Draw() {
        m_drawn.reset();
        if (m_picture.empty()) return;
        const TForm& form = Owner().Form();
        const int width = form.Scale(m_picture.front().Width);
        const int height = form.Scale(m_picture.front().Height);
        if (width <= 0 || height <= 0) return;
        const TBitmap* chosen = &DrawingFor(m_picture, width, height);
        const std::uint32_t* drawing = Pixels(*chosen);
        if (drawing == nullptr) return;
        // Composed onto the face colour here, so that scaling needs no alpha.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const std::size_t count = static_cast<std::size_t>(chosen->Width) * chosen->Height;
        std::vector<std::uint32_t> pixels(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t p = drawing[i];
            const std::uint32_t a = p >> 24;
            const auto over = [a](std::uint32_t top, std::uint32_t bottom) {
                return (top * a + bottom * (255 - a) + 127) / 255;
            };
            const std::uint32_t r = over((p >> 16) & 0xFF, GetRValue(face));
            const std::uint32_t g = over((p >> 8) & 0xFF, GetGValue(face));
            const std::uint32_t b = over(p & 0xFF, GetBValue(face));
            pixels[i] = (r << 16) | (g << 8) | b;
        }
        BITMAPINFO source{};
        source.bmiHeader.biSize = sizeof source.bmiHeader;
        source.bmiHeader.biWidth = chosen->Width;
        source.bmiHeader.biHeight = -chosen->Height;
        source.bmiHeader.biPlanes = 1;
        source.bmiHeader.biBitCount = 32;
        source.bmiHeader.biCompression = BI_RGB;
        const win32::TScreenDc screen;
        m_drawn.reset(CreateCompatibleBitmap(screen.Get(), width, height));
        const win32::TMemoryDc target(CreateCompatibleDC(screen.Get()));
        const win32::TSelection selected(target.get(), m_drawn.get());
        SetStretchBltMode(target.get(), HALFTONE);
        SetBrushOrgEx(target.get(), 0, 0, nullptr);
        StretchDIBits(target.get(), 0, 0, width, height, 0, 0, chosen->Width, chosen->Height,
                      pixels.data(), &source, DIB_RGB_COLORS, SRCCOPY);
        m_size = SIZE{width, height};
    }

    // The drawing's pixels: its own, or its PNG decoded (once, and kept for the next density
    // change or theme, until another drawing is needed).
    const std::uint32_t* Pixels(const TBitmap& drawing) {
        if (drawing.Pixels != nullptr) return drawing.Pixels;
        if (m_decodedFrom != &drawing) {
            m_decoded = DecodePng(drawing.Png, drawing.Width, drawing.Height);
            m_decodedFrom = &drawing;
        }
        return m_decoded.empty() ? nullptr : m_decoded.data();
    }

    void Paint(HDC dc) {
        RECT client{};
        GetClientRect(Handle(), &client);
        win32::FillFace(dc, client);
        if (!m_drawn) Draw();
        if (!m_drawn) return;
        const win32::TMemoryDc source(CreateCompatibleDC(dc));
        const win32::TSelection selected(source.get(), m_drawn.get());
        BitBlt(dc, 0, 0, m_size.cx, m_size.cy, source.get(), 0, 0, SRCCOPY);
    }

    std::wstring m_name;
    TPicture m_picture;
    std::vector<std::uint32_t> m_decoded;
    const TBitmap* m_decodedFrom = nullptr;
    win32::TGdi<HBITMAP> m_drawn;
    SIZE m_size{};
};

}  // namespace

TBevel::TBevel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<win32::TBevelShape>(*this));
}

TImage::TImage(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TImageWindow>(*this));
}

void TImage::SetPicture(TPicture picture) { ImplOf<TImageWindow>(*this).SetPicture(picture); }

void TImage::SetAccessibleName(const std::string& name) {
    ImplOf<TImageWindow>(*this).SetName(name);
}

}  // namespace korvella::platform
