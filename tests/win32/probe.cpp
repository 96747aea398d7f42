// Reads and drives a running Korvella window from another process, as a Windows test tool or a
// screen reader would: FindWindow, EnumChildWindows, WM_GETTEXT, the common controls' own
// messages (with buffers in the other process where a message needs one) and MSAA.
//
// It reads one command a line on standard input and answers each with one line of JSON on
// standard output (UTF-8), so that a test keeps one probe for a whole run instead of starting
// a Windows process per question:
//   find TITLE                the top-level window's handle, process, rectangle, visibility
//   dump                      the window and every child: class, text, rectangle, MSAA name
//                             and role; the focused control; the status text; the tab captions
//   text HWND                 WM_GETTEXT through SendMessageTimeout, with the time it took
//   settext HWND FILE         WM_SETTEXT with a UTF-8 file's text, with the time it took
//   paste FILE                a UTF-8 file's text into the clipboard
//   layout FILE               whether the system lays out a UTF-8 file's text as one line the
//                             way a single-line edit does (ScriptStringAnalyse), and its result
//   timetext LOCALE           the locale's long time texts at every hour, and the widest one's
//                             width in pixels in the status-bar font (96 dpi)
//   post HWND MSG WPARAM LPARAM   PostMessageW (e.g. WM_CLOSE is 16)
//   keys VK...                SendInput: each virtual key pressed and released in turn
//   numlock                   NumLock on (keypad digits type nothing without it)
//   quit
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Included after windows.h, which they build on.
#include <commctrl.h>
#include <oleacc.h>
#include <usp10.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr UINT kTimeoutMs = 5000;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            constexpr const char* kHex = "0123456789abcdef";
            out += "\\u00";
            out += kHex[u >> 4U];
            out += kHex[u & 0xFU];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Json(const std::wstring& text) { return Json(Utf8(text)); }

std::string Handle(HWND hwnd) {
    return std::to_string(static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
}

HWND ParseHandle(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text.c_str(), nullptr, 10)));
}

std::string Rect(const RECT& r) {
    std::ostringstream out;
    out << '[' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ']';
    return out.str();
}

// Written with WriteFile: the C runtime's stdout would translate line ends and buffer the
// answer away from a reader waiting on it.
void Answer(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

std::string ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return Utf8(name);
}

// The window's text as another process reads it; `ok` false when the window did not answer
// within the time allowed.
std::wstring TextOf(HWND hwnd, bool& ok) {
    DWORD_PTR length = 0;
    ok = SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &length) !=
         0;
    if (!ok) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ok = SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kTimeoutMs, &copied) != 0;
    text.resize(ok ? copied : 0);
    return text;
}

// A buffer in another process, for the messages whose arguments point at memory the system
// does not carry across processes (the status bar's and tab control's).
class TRemoteBuffer {
public:
    TRemoteBuffer(HWND owner, std::size_t size) : m_size(size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(owner, &pid);
        m_process =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process != nullptr)
            m_address =
                VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~TRemoteBuffer() {
        if (m_address != nullptr) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process != nullptr) CloseHandle(m_process);
    }
    TRemoteBuffer(const TRemoteBuffer&) = delete;
    TRemoteBuffer& operator=(const TRemoteBuffer&) = delete;

    [[nodiscard]] bool Valid() const { return m_address != nullptr; }
    [[nodiscard]] char* Address() const { return static_cast<char*>(m_address); }
    bool Write(std::size_t offset, const void* data, std::size_t size) const {
        return WriteProcessMemory(m_process, Address() + offset, data, size, nullptr) != 0;
    }
    bool Read(std::size_t offset, void* data, std::size_t size) const {
        return ReadProcessMemory(m_process, Address() + offset, data, size, nullptr) != 0;
    }
    [[nodiscard]] std::size_t Size() const { return m_size; }

private:
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
    std::size_t m_size;
};

// The status bar's text: in simple mode it is read as part 0.
std::wstring StatusText(HWND bar) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(bar, SB_GETTEXTLENGTHW, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &result))
        return {};
    const std::size_t length = LOWORD(result);
    TRemoteBuffer buffer(bar, (length + 1) * sizeof(wchar_t));
    if (!buffer.Valid()) return {};
    if (!SendMessageTimeoutW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buffer.Address()),
                             SMTO_ABORTIFHUNG, kTimeoutMs, &result))
        return {};
    std::wstring text(length, L'\0');
    if (length > 0) buffer.Read(0, text.data(), length * sizeof(wchar_t));
    return text;
}

struct TTab {
    std::wstring caption;
    RECT rect;  // on the screen
};

std::vector<TTab> Tabs(HWND tabs) {
    std::vector<TTab> out;
    const auto count = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
    constexpr std::size_t kChars = 256;
    TRemoteBuffer buffer(tabs, sizeof(TCITEMW) + sizeof(RECT) + kChars * sizeof(wchar_t));
    if (!buffer.Valid()) return out;
    const std::size_t rectAt = sizeof(TCITEMW);
    const std::size_t textAt = rectAt + sizeof(RECT);
    for (LRESULT i = 0; i < count; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<LPWSTR>(buffer.Address() + textAt);
        item.cchTextMax = kChars;
        buffer.Write(0, &item, sizeof item);
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(buffer.Address()));
        wchar_t text[kChars] = {};
        buffer.Read(textAt, text, sizeof text);
        text[kChars - 1] = L'\0';
        RECT rect{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(buffer.Address() + rectAt));
        buffer.Read(rectAt, &rect, sizeof rect);
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        out.push_back({text, rect});
    }
    return out;
}

// The MSAA name and role a screen reader reads for the window's client object.
void Accessible(HWND hwnd, std::wstring& name, std::wstring& role) {
    IAccessible* object = nullptr;
    // __uuidof, not IID_IAccessible: MinGW's liboleacc.a exports that name as a function.
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        object == nullptr)
        return;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text)) && text != nullptr) {
        name = text;
        SysFreeString(text);
    }
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(object->get_accRole(self, &value)) && value.vt == VT_I4) {
        wchar_t roleText[128] = {};
        GetRoleTextW(static_cast<DWORD>(value.lVal), roleText, 128);
        role = roleText;
    }
    VariantClear(&value);
    object->Release();
}

std::string Describe(HWND hwnd, bool deep) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    bool answered = false;
    const std::wstring text = TextOf(hwnd, answered);
    const std::string cls = ClassOf(hwnd);
    std::ostringstream out;
    out << "{\"hwnd\":" << Handle(hwnd) << ",\"parent\":" << Handle(GetParent(hwnd))
        << ",\"class\":" << Json(cls) << ",\"id\":" << GetDlgCtrlID(hwnd)
        << ",\"text\":" << Json(text) << ",\"rect\":" << Rect(rect)
        << ",\"visible\":" << (IsWindowVisible(hwnd) ? "true" : "false")
        << ",\"enabled\":" << (IsWindowEnabled(hwnd) ? "true" : "false")
        << ",\"style\":" << static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (deep) {
        std::wstring name, role;
        Accessible(hwnd, name, role);
        out << ",\"acc_name\":" << Json(name) << ",\"acc_role\":" << Json(role);
        if (cls == STATUSCLASSNAMEA) out << ",\"status\":" << Json(StatusText(hwnd));
        if (cls == UPDOWN_CLASSA)
            out << ",\"buddy\":"
                << Handle(reinterpret_cast<HWND>(SendMessageW(hwnd, UDM_GETBUDDY, 0, 0)));
        if (cls == WC_TABCONTROLA) {
            out << ",\"selected\":" << SendMessageW(hwnd, TCM_GETCURSEL, 0, 0) << ",\"tabs\":[";
            const auto tabs = Tabs(hwnd);
            for (std::size_t i = 0; i < tabs.size(); ++i)
                out << (i ? "," : "") << "{\"caption\":" << Json(tabs[i].caption)
                    << ",\"rect\":" << Rect(tabs[i].rect) << "}";
            out << "]";
        }
    }
    out << "}";
    return out.str();
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::string Dump(HWND top) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(top, &pid);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    std::vector<HWND> children;
    EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&children));
    RECT client{};
    GetClientRect(top, &client);
    MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::ostringstream out;
    out << "{\"window\":" << Describe(top, true) << ",\"client\":" << Rect(client)
        << ",\"pid\":" << pid << ",\"focus\":" << Handle(info.hwndFocus)
        << ",\"active\":" << Handle(info.hwndActive)
        << ",\"foreground\":" << Handle(GetForegroundWindow()) << ",\"children\":[";
    for (std::size_t i = 0; i < children.size(); ++i)
        out << (i ? "," : "") << Describe(children[i], true);
    out << "]}";
    return out.str();
}

std::string ReadUtf8File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void SendKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (const WORD vk : keys) {
        for (const DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The long time texts of `locale` at every hour (minutes and seconds 58), and the widest of
// them in pixels in the system's status-bar font at 96 dpi, as JSON.
std::string TimeTexts(const std::wstring& locale) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfStatusFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    std::string texts;
    LONG widest = 0;
    bool ok = true;
    for (WORD hour = 0; hour < 24 && ok; ++hour) {
        SYSTEMTIME time{};
        time.wYear = 2026;
        time.wMonth = 12;
        time.wDay = 22;
        time.wHour = hour;
        time.wMinute = 58;
        time.wSecond = 58;
        std::wstring text(128, L'\0');
        const int length = GetTimeFormatEx(locale.c_str(), 0, &time, nullptr, text.data(),
                                           static_cast<int>(text.size()));
        ok = length > 1;
        if (!ok) break;
        text.resize(static_cast<std::size_t>(length - 1));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), length - 1, &size);
        widest = std::max(widest, size.cx);
        if (!texts.empty()) texts += ',';
        texts += Json(text);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    if (!ok) return R"({"ok":false})";
    return R"({"ok":true,"texts":[)" + texts + R"(],"width":)" + std::to_string(widest) + "}";
}

std::string Run(const std::string& line, bool& quit) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "quit") {
        quit = true;
        return "{\"ok\":true}";
    }
    if (command == "find") {
        std::string title;
        std::getline(in >> std::ws, title);
        const HWND top = FindWindowW(nullptr, Wide(title).c_str());
        if (top == nullptr) return "{\"hwnd\":0}";
        DWORD pid = 0;
        GetWindowThreadProcessId(top, &pid);
        RECT rect{};
        GetWindowRect(top, &rect);
        std::ostringstream out;
        out << "{\"hwnd\":" << Handle(top) << ",\"pid\":" << pid << ",\"rect\":" << Rect(rect)
            << ",\"visible\":" << (IsWindowVisible(top) ? "true" : "false") << "}";
        return out.str();
    }
    if (command == "dump") {
        std::string title;
        std::getline(in >> std::ws, title);
        const HWND top = FindWindowW(nullptr, Wide(title).c_str());
        return top == nullptr ? "{\"window\":null}" : Dump(top);
    }
    if (command == "text") {
        std::string handle;
        in >> handle;
        const auto start = std::chrono::steady_clock::now();
        bool ok = false;
        const std::wstring text = TextOf(ParseHandle(handle), ok);
        std::ostringstream out;
        out << "{\"ok\":" << (ok ? "true" : "false") << ",\"ms\":" << MillisecondsSince(start)
            << ",\"length\":" << text.size() << ",\"text\":" << Json(text) << "}";
        return out.str();
    }
    if (command == "settext") {
        std::string handle, path;
        in >> handle >> path;
        const std::wstring text = Wide(ReadUtf8File(path));
        const auto start = std::chrono::steady_clock::now();
        DWORD_PTR result = 0;
        const bool ok = SendMessageTimeoutW(ParseHandle(handle), WM_SETTEXT, 0,
                                            reinterpret_cast<LPARAM>(text.c_str()),
                                            SMTO_ABORTIFHUNG, 20000, &result) != 0;
        std::ostringstream out;
        out << "{\"ok\":" << (ok ? "true" : "false") << ",\"ms\":" << MillisecondsSince(start)
            << "}";
        return out.str();
    }
    if (command == "timetext") {
        std::string locale;
        in >> locale;
        return TimeTexts(Wide(locale));
    }
    if (command == "paste") {
        std::string path;
        in >> path;
        const std::wstring text = Wide(ReadUtf8File(path));
        bool ok = false;
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
            if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
                std::memcpy(GlobalLock(memory), text.c_str(), bytes);
                GlobalUnlock(memory);
                ok = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
                // The clipboard owns the memory only once SetClipboardData has succeeded.
                // cppcheck-suppress doubleFree
                if (!ok) GlobalFree(memory);
            }
            CloseClipboard();
        }
        return std::string("{\"ok\":") + (ok ? "true" : "false") + "}";
    }
    if (command == "layout") {
        std::string path;
        in >> path;
        const std::wstring text = Wide(ReadUtf8File(path));
        HDC dc = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SCRIPT_STRING_ANALYSIS analysis = nullptr;
        const int length = static_cast<int>(text.size());
        // The flags and glyph room the edit control asks for.
        const HRESULT result = ScriptStringAnalyse(
            dc, text.c_str(), length, length * 3 / 2 + 16, -1, SSA_LINK | SSA_FALLBACK | SSA_GLYPHS,
            -1, nullptr, nullptr, nullptr, nullptr, nullptr, &analysis);
        if (analysis != nullptr) ScriptStringFree(&analysis);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        std::ostringstream out;
        out << "{\"ok\":" << (SUCCEEDED(result) ? "true" : "false")
            << ",\"hr\":" << static_cast<unsigned long>(result) << "}";
        return out.str();
    }
    if (command == "post") {
        std::string handle;
        unsigned long long message = 0, wparam = 0;
        long long lparam = 0;
        in >> handle >> message >> wparam >> lparam;
        const bool ok = PostMessageW(ParseHandle(handle), static_cast<UINT>(message),
                                     static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
        return std::string("{\"ok\":") + (ok ? "true" : "false") + "}";
    }
    if (command == "keys") {
        std::vector<WORD> keys;
        unsigned long vk = 0;
        while (in >> vk) keys.push_back(static_cast<WORD>(vk));
        SendKeys(keys);
        return "{\"ok\":true}";
    }
    if (command == "numlock") {
        if ((GetKeyState(VK_NUMLOCK) & 1) == 0) SendKeys({VK_NUMLOCK});
        return "{\"ok\":true}";
    }
    return "{\"error\":" + Json("unknown command: " + command) + "}";
}

}  // namespace

int main() {
    CoInitialize(nullptr);
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char chunk[4096];
    DWORD got = 0;
    bool quit = false;
    while (!quit && ReadFile(input, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        pending.append(chunk, got);
        for (auto end = pending.find('\n'); !quit && end != std::string::npos;
             end = pending.find('\n')) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) Answer(Run(line, quit));
        }
    }
    CoUninitialize();
    return 0;
}
