// The yardstick for Korvella's Windows start-up, size and key-to-screen figures: a window with
// the same kinds of standard controls (tabs, a blue static in a raised frame, an edit, an
// up-down with its edit, a group box, two buttons, a picture, a simple status bar), built with
// the same compiler and flags, and nothing else: no platform layer, no drill.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Included after windows.h, which it builds on.
#include <commctrl.h>

namespace {

HWND g_label = nullptr;
HWND g_edit = nullptr;
HBRUSH g_face = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lparam) == g_label) {
                const auto dc = reinterpret_cast<HDC>(wparam);
                SetTextColor(dc, RGB(0, 0, 255));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(g_face);
            }
            break;
        case WM_SETFOCUS:
            // Back to the edit whenever the window is activated again, as a dialog does.
            SetFocus(g_edit);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
           int h, DWORD exStyle = 0) {
    HWND hwnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    return hwnd;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    g_face = GetSysColorBrush(COLOR_BTNFACE);

    WNDCLASSW cls{};
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.hbrBackground = g_face;
    cls.lpszClassName = L"BareWindow";
    RegisterClassW(&cls);
    HWND top = CreateWindowExW(0, L"BareWindow", L"Bare v1.0", WS_OVERLAPPEDWINDOW, 192, 117, 235,
                               148, nullptr, nullptr, instance, nullptr);

    HWND tabs = Child(top, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 0, 0, 225, 97);
    const wchar_t* captions[] = {L"Korvella", L"Настройка", L"О программе"};
    for (int i = 0; i < 3; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(captions[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
    }
    Child(top, L"STATIC", L"", SS_ETCHEDFRAME, 4, 30, 217, 25);
    g_label = Child(top, L"STATIC", L"123.456.789.", SS_LEFTNOWORDWRAP, 7, 36, 80, 13);
    Child(top, L"STATIC", L"Введите предложение и нажмите <Enter>", SS_LEFTNOWORDWRAP, 4, 54, 210,
          13);
    g_edit =
        Child(top, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 4, 70, 217, 21, WS_EX_CLIENTEDGE);
    // The settings and about pages' kinds of controls, hidden as on unselected pages.
    HWND hidden[] = {
        Child(top, L"BUTTON", L"Настройка", BS_GROUPBOX, 4, 26, 217, 61),
        Child(top, L"EDIT", L"3", WS_TABSTOP | ES_AUTOHSCROLL, 12, 58, 41, 22, WS_EX_CLIENTEDGE),
        nullptr,
        Child(top, L"BUTTON", L"Применить", WS_TABSTOP | BS_PUSHBUTTON, 76, 58, 65, 25),
        Child(top, L"BUTTON", L"Восстановить", WS_TABSTOP | BS_PUSHBUTTON, 144, 58, 73, 25),
        Child(top, L"STATIC", L"", SS_BITMAP, 4, 26, 65, 65),
    };
    hidden[2] = Child(top, UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0,
                      0, 0, 0);
    SendMessageW(hidden[2], UDM_SETBUDDY, reinterpret_cast<WPARAM>(hidden[1]), 0);
    for (HWND hwnd : hidden) ShowWindow(hwnd, SW_HIDE);
    HWND status = Child(top, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, 0, 0, 0, 0);
    SendMessageW(status, SB_SIMPLE, TRUE, 0);

    ShowWindow(top, show);
    UpdateWindow(top);
    SetFocus(g_edit);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(top, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
