// The spin edit on Win32: an edit with an up-down control beside it, both children of the
// spin edit's parent, so that a screen reader names the edit by the label before it.
#include <algorithm>

#include "platform/Spin.h"
#include "platform/win32/Win32Controls.h"

namespace korvella::platform {

using win32::TWindow;

namespace {

constexpr UINT_PTR kRepeatTimer = 0x4B52;

class TSpinWindow final : public TWindow {
public:
    explicit TSpinWindow(TSpinEdit& owner) : TWindow(owner), m_spin(owner) {
        Create(WC_EDITW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    }

    void Created() override {
        SendMessageW(Handle(), EM_SETLIMITTEXT, win32::kNoTextLimit, 0);
        // No buddy and no range of its own: the up-down only reports which arrow was
        // pressed. Its range is set to something where both arrows can move, so that the
        // sign of its delta says which one it was (with none set, it counts backwards).
        m_arrows = CreatePart(UPDOWN_CLASSW, WS_CHILD | WS_VISIBLE, ParentHandle(), m_arrowsRect);
        SendMessageW(m_arrows, UDM_SETRANGE32, 0, 2);
        SendMessageW(m_arrows, UDM_SETPOS32, 0, 1);
    }

    [[nodiscard]] bool TakesFocus() const noexcept override { return true; }

    void Place(const TRect& rect) override {
        const int arrows = std::min(Owner().Form().Scale(16), rect.Width);
        MoveTo(TRect{rect.Left, rect.Top, rect.Width - arrows, rect.Height});
        const TRect placed{rect.Left + rect.Width - arrows, rect.Top, arrows, rect.Height};
        if (placed == m_arrowsRect) return;
        m_arrowsRect = placed;
        if (m_arrows != nullptr)
            SetWindowPos(m_arrows, nullptr, placed.Left, placed.Top, placed.Width, placed.Height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::optional<LRESULT> Notify(NMHDR& header) override {
        if (header.code != UDN_DELTAPOS) return std::nullopt;
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        const int direction = change.iDelta > 0 ? 1 : -1;
        // The first report of a press steps; the up-down's own repeats, at its own times,
        // are let go: the repeat runs on our timer instead.
        if (!m_pressed || !m_stepped) {
            Step(direction);
            if (m_pressed) {
                m_stepped = true;
                m_direction = direction;
                SetTimer(m_arrows, kRepeatTimer, TSpinEdit::kRepeatDelayMs, nullptr);
            }
        }
        // Non-zero: the up-down keeps its position.
        return 1;
    }

protected:
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (hwnd == m_arrows) return ArrowsProc(hwnd, message, wParam, lParam);
        switch (message) {
            case WM_KEYDOWN:
                if (wParam == VK_UP || wParam == VK_DOWN) {
                    Step(wParam == VK_UP ? 1 : -1);
                    return 0;
                }
                break;
            case WM_CHAR:
                // Enter has nothing to do here, and an edit would beep at it.
                if (wParam == L'\r' || wParam == L'\n') return 0;
                break;
            default:
                break;
        }
        return TWindow::Proc(hwnd, message, wParam, lParam);
    }

private:
    LRESULT ArrowsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                // A click on the arrows puts the focus in the box, as on its text.
                SetFocus(Handle());
                m_pressed = true;
                m_stepped = false;
                return Default(hwnd, message, wParam, lParam);
            }
            case WM_LBUTTONUP:
            case WM_CAPTURECHANGED:
                StopRepeat();
                break;
            case WM_TIMER:
                if (wParam == kRepeatTimer) {
                    if (!m_pressed) {
                        StopRepeat();
                        return 0;
                    }
                    Step(m_direction);
                    SetTimer(hwnd, kRepeatTimer, TSpinEdit::kRepeatIntervalMs, nullptr);
                    return 0;
                }
                break;
            default:
                break;
        }
        return Default(hwnd, message, wParam, lParam);
    }

    void StopRepeat() {
        m_pressed = false;
        m_stepped = false;
        KillTimer(m_arrows, kRepeatTimer);
    }

    void Step(int direction) {
        m_spin.StepBy(direction);
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
    }

    TSpinEdit& m_spin;
    HWND m_arrows = nullptr;
    TRect m_arrowsRect;
    bool m_pressed = false;
    bool m_stepped = false;
    int m_direction = 1;
};

}  // namespace

TSpinEdit::TSpinEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TSpinWindow>(*this));
}

std::string TSpinEdit::Text() const { return win32::Narrow(ImplOf<TWindow>(*this).Text()); }

void TSpinEdit::SetText(const std::string& text) {
    ImplOf<TWindow>(*this).SetText(win32::Widen(text));
}

// The edit and the up-down publish their own text and state to screen readers.
void TSpinEdit::PublishLimits() {}

}  // namespace korvella::platform
