// The Win32 back end's forms and controls as they come and go, under wine: a form destroyed
// while shown with the focus in it, a control destroyed before its form, a page destroyed
// before its page control, an exception from a handler, the icon made from a picture, each
// form's own icon while others come and go; and the widest of many texts, found without
// measuring each whole, as wide as measuring each says.
//
// Windows need a display: with_display.py runs this under wine on one of its own.
// Freed memory is overwritten here, so that a use after free reads garbage at once instead of
// the object it was a moment ago.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/StdCtrls.h"
#include "platform/win32/Win32Controls.h"

void* operator new(std::size_t size) {
    if (void* memory = HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    if (memory == nullptr) return;
    std::memset(memory, 0xDD, HeapSize(GetProcessHeap(), 0, memory));
    HeapFree(GetProcessHeap(), 0, memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept { operator delete(memory); }

namespace korvella::platform {
namespace {

HWND HandleOf(const TControl& control) { return ImplOf<win32::TWindow>(control).Handle(); }

// Runs what is queued for this thread.
void Pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ShowActive(const TForm& form) {
    const HWND hwnd = HandleOf(form);
    ASSERT_NE(hwnd, nullptr) << "no window: is there a display?";
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    Pump();
}

class FormLifetime : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES;
        InitCommonControlsEx(&controls);
    }
};

// A form of the program's kind: its handlers use the derived object, which goes before the
// platform's part does.
struct TTwoEdits : TForm {
    TTwoEdits(bool& gone, int& enteredAfter) : TForm("TwoEdits", 96), m_gone(gone) {
        SetBounds(100, 100, 235, 148);
        First = new TEdit(*this, "First");
        First->SetBounds(8, 8, 100, 21);
        Second = new TEdit(*this, "Second");
        Second->SetBounds(8, 40, 100, 21);
        for (TEdit* edit : {First, Second})
            edit->OnEnter = [this, &enteredAfter] { enteredAfter += m_gone ? 1 : 0; };
        SetActiveControl(First);
    }
    ~TTwoEdits() override { m_gone = true; }
    TTwoEdits(const TTwoEdits&) = delete;
    TTwoEdits& operator=(const TTwoEdits&) = delete;

    TEdit* First = nullptr;
    TEdit* Second = nullptr;

private:
    bool& m_gone;
};

TEST_F(FormLifetime, NoEnterRunsWhileAShownFormIsDestroyed) {
    bool gone = false;
    int enteredAfter = 0;
    auto* form = new TTwoEdits(gone, enteredAfter);
    ShowActive(*form);
    // The last made goes first: its focus is handed on while the other edit is still there.
    form->Second->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), HandleOf(*form->Second));
    delete form;
    Pump();
    EXPECT_TRUE(gone);
    EXPECT_EQ(enteredAfter, 0);
}

TEST_F(FormLifetime, AFormForgetsTheControlToFocusFirstWhenItGoes) {
    bool gone = false;
    int enteredAfter = 0;
    TTwoEdits form(gone, enteredAfter);
    delete form.First;
    form.First = nullptr;
    // Shown and activated, the form gives the focus to its first stop instead.
    ShowActive(form);
    SetFocus(HandleOf(form));
    Pump();
    EXPECT_EQ(GetFocus(), HandleOf(*form.Second));
}

TEST_F(FormLifetime, ATabGoesWithItsPage) {
    TForm form("Pages", 96);
    form.SetBounds(100, 100, 235, 148);
    auto* pages = new TPageControl(form, "Pages1");
    pages->SetBounds(0, 0, 225, 97);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"One", "Two", "Three"}) {
        sheets.push_back(new TTabSheet(*pages, caption));
        sheets.back()->SetCaption(caption);
    }
    ShowActive(form);
    const HWND tabs = HandleOf(*pages);
    const auto tabText = [tabs](int index) {
        std::array<wchar_t, 32> text{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        TabCtrl_GetItem(tabs, index, &item);
        return win32::Narrow(text.data());
    };
    const auto shown = [](const TTabSheet* sheet) {
        return IsWindowVisible(HandleOf(*sheet)) != FALSE;
    };
    // Where a page is, in the tab control, and the area the tab control leaves its pages.
    const auto placed = [tabs](const TTabSheet* sheet) {
        RECT rect{};
        GetWindowRect(HandleOf(*sheet), &rect);
        MapWindowPoints(HWND_DESKTOP, tabs, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    const auto pageArea = [tabs] {
        RECT area{};
        GetClientRect(tabs, &area);
        TabCtrl_AdjustRect(tabs, FALSE, &area);
        return area;
    };

    // Made with their tabs, each page over the whole page area.
    const std::array<const char*, 3> captions = {"One", "Two", "Three"};
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabText(i), captions.at(static_cast<std::size_t>(i)));
        const RECT rect = placed(sheets[static_cast<std::size_t>(i)]);
        const RECT area = pageArea();
        EXPECT_TRUE(EqualRect(&rect, &area) != FALSE) << "page " << i;
    }
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);

    // A page added once the tabs are there.
    sheets.push_back(new TTabSheet(*pages, "Four"));
    sheets.back()->SetCaption("Four");
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), 4);
    EXPECT_EQ(tabText(3), "Four");
    pages->SetActivePage(sheets.back());
    EXPECT_TRUE(shown(sheets.back()));
    {
        const RECT rect = placed(sheets.back());
        const RECT area = pageArea();
        EXPECT_TRUE(EqualRect(&rect, &area) != FALSE);
    }
    delete sheets.back();
    sheets.pop_back();
    pages->SetActivePage(sheets[0]);

    // A page that is not shown.
    delete sheets[0];
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), 2);
    EXPECT_EQ(tabText(0), "Two");
    EXPECT_EQ(tabText(1), "Three");
    pages->SetActivePage(sheets[2]);
    EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_TRUE(shown(sheets[2]));
    EXPECT_FALSE(shown(sheets[1]));

    // The page shown: its neighbour takes its place.
    delete sheets[2];
    ASSERT_EQ(TabCtrl_GetItemCount(tabs), 1);
    EXPECT_EQ(tabText(0), "Two");
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_TRUE(shown(sheets[1]));
}

TEST_F(FormLifetime, AnExceptionFromAHandlerEndsTheProgramSayingWhy) {
    // It would otherwise unwind through the system's frames between the window procedure and
    // the message loop.
    EXPECT_DEATH(
        {
            TForm form("Throws", 96);
            auto* button = new TButton(form, "Button1");
            button->SetBounds(8, 8, 75, 25);
            button->OnClick = [] { throw std::runtime_error("the handler failed"); };
            const HWND hwnd = HandleOf(*button);
            SendMessageW(HandleOf(form), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
        },
        "korvella: fatal: window procedure: the handler failed");
}

TEST_F(FormLifetime, TheIconIsTransparentWhereThePictureIs) {
    // Left half clear, right half opaque, at the two sizes the window asks for.
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<TBitmap> drawings;
    for (const int size : {16, 32}) {
        auto& p = pixels.emplace_back(static_cast<std::size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                p[static_cast<std::size_t>(y) * size + x] =
                    x < size / 2 ? 0x00FFFFFFU : 0xFF0000FFU;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int size = i == 0 ? 16 : 32;
        drawings.push_back(TBitmap{size, size, pixels[i].data()});
    }
    TForm form("Icon", 96);
    ASSERT_NE(HandleOf(form), nullptr) << "no window: is there a display?";
    form.SetIcon(TPicture(drawings));
    for (const WPARAM which : {ICON_SMALL, ICON_BIG}) {
        auto* icon = reinterpret_cast<HICON>(SendMessageW(HandleOf(form), WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_NE(GetIconInfo(icon, &info), FALSE);
        BITMAP mask{};
        GetObjectW(info.hbmMask, sizeof mask, &mask);
        std::vector<BYTE> bits(static_cast<std::size_t>(mask.bmWidthBytes) * mask.bmHeight);
        GetBitmapBits(info.hbmMask, static_cast<LONG>(bits.size()), bits.data());
        const int width = static_cast<int>(mask.bmWidth);
        const int height = static_cast<int>(mask.bmHeight);
        const auto transparent = [&](int x, int y) {
            return (bits[static_cast<std::size_t>(y) * mask.bmWidthBytes + x / 8] &
                    (0x80U >> (x % 8))) != 0;
        };
        // The mask is the AND mask only: the icon has a colour bitmap of its own.
        ASSERT_GE(height, 1);
        for (const int y : {0, height / 2, height - 1}) {
            EXPECT_TRUE(transparent(0, y)) << "row " << y;
            EXPECT_TRUE(transparent(width / 2 - 1, y)) << "row " << y;
            EXPECT_FALSE(transparent(width / 2, y)) << "row " << y;
            EXPECT_FALSE(transparent(width - 1, y)) << "row " << y;
        }
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
    }
}

// A picture of one colour (0xAARRGGBB), at the two sizes a window's icons take.
struct TSolidPicture {
    explicit TSolidPicture(std::uint32_t colour)
        : Small(std::size_t{16} * 16, colour),
          Large(std::size_t{32} * 32, colour),
          Drawings{TBitmap{16, 16, Small.data()}, TBitmap{32, 32, Large.data()}} {}
    std::vector<std::uint32_t> Small;
    std::vector<std::uint32_t> Large;
    std::vector<TBitmap> Drawings;
};

// The colour (0xRRGGBB) at the middle of the icon `hwnd` shows at `which` size: its own, else
// its class's, as the taskbar and the title bar take it; 0xFFFFFFFF where it has none.
std::uint32_t ShownIconColour(HWND hwnd, WPARAM which) {
    auto* icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, which, 0));
    if (icon == nullptr)
        icon = reinterpret_cast<HICON>(
            GetClassLongPtrW(hwnd, which == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
    ICONINFO info{};
    if (icon == nullptr || GetIconInfo(icon, &info) == FALSE) return 0xFFFFFFFFU;
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = colour.bmWidth;
    format.bmiHeader.biHeight = -colour.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(colour.bmWidth) * colour.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(colour.bmHeight),
                               pixels.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    if (rows != colour.bmHeight || pixels.empty()) return 0xFFFFFFFFU;
    const std::size_t middle =
        static_cast<std::size_t>(colour.bmHeight / 2) * colour.bmWidth + colour.bmWidth / 2;
    return pixels[middle] & 0xFFFFFFU;
}

TEST_F(FormLifetime, EachFormShowsItsOwnIconWhileOthersComeAndGo) {
    // Icons given before each window is made: the first form's go with its class, the second's,
    // made while the first is open, with its window; the third comes once both have gone.
    const TSolidPicture red(0xFFFF0000U);
    const TSolidPicture blue(0xFF0000FFU);
    const TSolidPicture green(0xFF00FF00U);
    auto first = std::make_unique<TForm>("First", 96);
    first->SetIcon(TPicture(red.Drawings));
    auto second = std::make_unique<TForm>("Second", 96);
    second->SetIcon(TPicture(blue.Drawings));
    ASSERT_NE(HandleOf(*first), nullptr) << "no window: is there a display?";
    ASSERT_NE(HandleOf(*second), nullptr);
    for (const WPARAM which : {ICON_SMALL, ICON_BIG}) {
        EXPECT_EQ(ShownIconColour(HandleOf(*first), which), 0xFF0000U) << "size " << which;
        EXPECT_EQ(ShownIconColour(HandleOf(*second), which), 0x0000FFU) << "size " << which;
    }
    first.reset();
    for (const WPARAM which : {ICON_SMALL, ICON_BIG})
        EXPECT_EQ(ShownIconColour(HandleOf(*second), which), 0x0000FFU) << "size " << which;
    second.reset();
    TForm third("Third", 96);
    third.SetIcon(TPicture(green.Drawings));
    ASSERT_NE(HandleOf(third), nullptr);
    for (const WPARAM which : {ICON_SMALL, ICON_BIG})
        EXPECT_EQ(ShownIconColour(HandleOf(third), which), 0x00FF00U) << "size " << which;
}

TEST(Win32Text, TheWidestOfManyTextsIsAsWideAsMeasuringEachSays) {
    // The longest text is not the widest, nor the one with the widest characters; one has
    // Arabic, one a character beyond the basic plane; two are one pixel apart or less.
    const std::vector<std::string> texts = {
        "iiiiiiiiiiiiiiiiiiii",
        "WWWWWWW",
        "You time is:12:00:00 AM...12:00:00 AM",
        "You time is:8:08:08 PM...8:08:08 PM",
        "You time is:8:08:08 PM...8:08:09 PM",
        "You time is:10:10:10 \u0645...10:10:10 \u0645",
        "\U0001F600 x",
    };
    // Many narrow ones first, more than are laid out whole.
    std::vector<std::string> many;
    for (std::size_t i = 0; i < 40; ++i) many.emplace_back(i % 7 + 1, 'i');
    many.insert(many.end(), texts.begin(), texts.end());
    win32::TGdi<HFONT> design(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          RUSSIAN_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                                          L"MS Sans Serif"));
    for (HFONT font : {design.get(), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))}) {
        int widest = 0;
        for (const std::string& text : texts)
            widest = std::max(widest, win32::TextWidth(font, win32::Widen(text)));
        ASSERT_GT(widest, 0);
        EXPECT_EQ(win32::WidestTextWidth(font, texts), widest);
        EXPECT_EQ(win32::WidestTextWidth(font, many), widest);
        // Each alone, and none.
        for (const std::string& text : texts)
            EXPECT_EQ(win32::WidestTextWidth(font, std::vector<std::string>{text}),
                      win32::TextWidth(font, win32::Widen(text)));
        EXPECT_EQ(win32::WidestTextWidth(font, std::vector<std::string>{}), 0);
        // Many texts of one frame: as wide as the widest of them written out.
        const TFramedTexts framed({"You time is:", "...", ""},
                                  {"12:00:00 AM", "8:08:08 PM", "10:10:10 \u0645", "\U0001F600"});
        int widestFramed = 0;
        for (const std::string& text : framed.All())
            widestFramed = std::max(widestFramed, win32::TextWidth(font, win32::Widen(text)));
        EXPECT_EQ(win32::WidestTextWidth(font, framed), widestFramed);
    }
}

}  // namespace
}  // namespace korvella::platform
