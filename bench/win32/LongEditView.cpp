// What a bare single-line edit shows of a long drill row, with no Korvella code: the edit made as
// the entry box is (a client edge, ES_AUTOHSCROLL, no length limit), once from user32 and once
// from the common controls' version 6, a row of N numbers set whole, then End. For each row it
// prints the row's characters and width, the script items Uniscribe splits it into (a number
// and a full stop are one each), whether ScriptStringAnalyse (the edit's own layout of the line)
// takes the row, and after End the first character in view, the caret's x and whether the row's
// end is in view. Two runs of digits alone (one script item each, one of them wider than 32 767
// pixels) follow, for the edit's positions apart from its layout. Run under wine on a display by
// long_edit_view.py.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Included after windows.h, which they build on.
#include <commctrl.h>
#include <usp10.h>

#include <iomanip>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct TSample {
    std::string name;
    std::wstring text;
};

// Rows such as the drill deals (from a fixed seed), then runs of digits alone.
std::vector<TSample> Samples() {
    std::vector<TSample> samples;
    for (const int count : {12, 100, 127, 128, 129, 200, 1000}) {
        std::mt19937 numbers(20);
        std::wstring row;
        for (int i = 0; i < count; ++i) row += std::to_wstring(numbers() % 1000) + L".";
        samples.push_back({std::to_string(count) + " numbers", row});
    }
    for (const int digits : {3000, 7000})
        samples.push_back({std::to_string(digits) + " digits", std::wstring(digits, L'7')});
    return samples;
}

int ScriptItems(const std::wstring& text) {
    std::vector<SCRIPT_ITEM> items(text.size() + 2);
    int count = 0;
    if (FAILED(ScriptItemize(text.c_str(), static_cast<int>(text.size()),
                             static_cast<int>(items.size()), nullptr, nullptr, items.data(),
                             &count)))
        return -1;
    return count;
}

// As the edit lays out a single line (the same flags, its font selected).
HRESULT Layout(HDC dc, const std::wstring& text) {
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const int length = static_cast<int>(text.size());
    const HRESULT result = ScriptStringAnalyse(dc, text.c_str(), length, length * 3 / 2 + 16, -1,
                                               SSA_LINK | SSA_FALLBACK | SSA_GLYPHS, -1, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, &analysis);
    if (analysis != nullptr) ScriptStringFree(&analysis);
    return result;
}

// One line of the table, its columns as wide as the heading's.
void Line(const std::string& kind, const std::string& name, const std::string& chars,
          const std::string& width, const std::string& items, const std::string& layout,
          const std::string& first, const std::string& caret, const std::string& end) {
    std::cout << std::left << std::setw(13) << kind << std::setw(14) << name << std::right
              << std::setw(6) << chars << std::setw(8) << width << std::setw(7) << items << "  "
              << std::left << std::setw(13) << layout << std::right << std::setw(8) << first
              << std::setw(9) << caret << "  " << end << "\n";
}

int CharAt(HWND edit, int x, int y) {
    return LOWORD(SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(x, y)));
}

void Measure(const std::string& kind, HWND window) {
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 48, 217, 21,
                                window, nullptr, GetModuleHandleW(nullptr), nullptr);
    const auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    SetFocus(edit);
    HDC dc = GetDC(edit);
    const HGDIOBJ old = SelectObject(dc, font);
    RECT inside{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
    const int middle = (inside.top + inside.bottom) / 2;
    for (const auto& [name, row] : Samples()) {
        SIZE width{};
        GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(row.size()), &width);
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.c_str()));
        // End as the key gives it: the edit's own key handling moves the caret and scrolls.
        SendMessageW(edit, WM_KEYDOWN, VK_END, 0x014F0001);
        SendMessageW(edit, WM_KEYUP, VK_END, 0xC14F0001);
        UpdateWindow(edit);
        const int first = CharAt(edit, inside.left + 1, middle);
        const int last = CharAt(edit, inside.right - 2, middle);
        POINT caret{-1, -1};
        const bool focused = GetFocus() == edit && GetCaretPos(&caret) != FALSE;
        const HRESULT layout = Layout(dc, row);
        // The last character in view, and some of the row before it (a view scrolled past the
        // row's end shows none).
        const int length = static_cast<int>(row.size());
        const bool endInView = last >= length - 1 && first < length;
        Line(kind, name, std::to_string(length), std::to_string(width.cx),
             std::to_string(ScriptItems(row)),
             SUCCEEDED(layout)        ? "ok"
             : layout == E_INVALIDARG ? "E_INVALIDARG"
                                      : "failed",
             std::to_string(first), focused ? std::to_string(caret.x) : "-",
             endInView ? "yes" : "no");
    }
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    DestroyWindow(edit);
}

// The common controls' version 6, for the edit made while it is active: a manifest of one
// dependency, written to the temporary folder and removed again.
HANDLE CommonControls6() {
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"lev", 0, path) == 0)
        return INVALID_HANDLE_VALUE;
    static const char kManifest[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
        "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
        "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
        "</dependentAssembly></dependency></assembly>";
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    DWORD written = 0;
    WriteFile(file, kManifest, sizeof kManifest - 1, &written, nullptr);
    CloseHandle(file);
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.lpSource = path;
    HANDLE made = CreateActCtxW(&context);
    DeleteFileW(path);
    return made;
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HWND window =
        CreateWindowExW(0, WC_STATICW, L"Long edit view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 192,
                        117, 235, 148, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    Line("edit", "text", "chars", "width", "items", "layout", "first", "caret x", "end in view");
    Measure("user32", window);
    HANDLE context = CommonControls6();
    ULONG_PTR cookie = 0;
    if (context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie) != FALSE) {
        Measure("comctl32 v6", window);
        DeactivateActCtx(0, cookie);
        ReleaseActCtx(context);
    } else {
        std::cout << "comctl32 v6: no activation context (" << GetLastError() << ")\n";
    }
    DestroyWindow(window);
    return 0;
}
