// The application object, the form and the base every control shares.
//
// This is the platform the window is written against, in the form toolkit's own vocabulary
// (Caption, Text, OnEnter, ...), and it names no toolkit: a control holds its back end's
// object (TControlImpl, defined by the back end in platform/qt/ or platform/win32/) instead of
// being one, so the window compiles without any toolkit header. What all back ends share is
// decided in this layer: here the scaling rule, the walk over the control tree, the tab order,
// aligned controls and which control was last entered; the readable colour and the drawing for
// a density in Graphics.h; the keypad's decimal key in Keys.h; a label's sizing and the part
// of a long caption in view in StdCtrls.h; the count box's range in Spin.h. Only drawing and
// input are the back end's.
//
// Controls sit at their designed pixel rectangles, scaled by the form's text-height rule: the
// layout was drawn for 96 pixels per inch and a text height of 13 pixels, and every position
// and size is scaled by the ratio of the actual text height to 13.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace korvella::platform {

using TNotifyEvent = std::function<void()>;
using TKeyPressEvent = std::function<void(char32_t key)>;

// A rectangle in design pixels (or, once scaled, in the form's pixels).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TAlign { alNone, alBottom };

class TForm;
class TControlImpl;
class TApplicationImpl;

// What every control has: a name, a parent, a designed rectangle, an alignment, a place in the
// tab order and an enter event. Controls are owned by their parent, which destroys them with
// itself (the last made first); a form owns the whole tree.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The control's name ("Label1"): what tests and accessibility tools find it by.
    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    [[nodiscard]] TControl* Parent() const noexcept { return m_parent; }
    [[nodiscard]] TForm& Form() const noexcept { return *m_form; }
    // The children, in the order they were made.
    [[nodiscard]] const std::vector<TControl*>& Controls() const noexcept { return m_controls; }

    // The rectangle in design pixels, relative to the parent (for a form: its outer rectangle
    // on the screen).
    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] const TRect& DesignBounds() const noexcept { return m_bounds; }
    void SetAlign(TAlign align);
    [[nodiscard]] TAlign Align() const noexcept { return m_align; }

    // The place among its siblings that Tab visits it in; ties keep the order of making.
    void SetTabOrder(int order);
    [[nodiscard]] int TabOrder() const noexcept { return m_tabOrder; }

    // Moves the input focus here.
    void SetFocus();

    // Raised when this control becomes the form's active control.
    TNotifyEvent OnEnter;

    // The back end's object; for back ends and their tests only.
    [[nodiscard]] TControlImpl& Impl() const noexcept { return *m_impl; }

    // Places the back end's object at the scaled rectangle again (after a change of density or
    // of the parent's size).
    void ApplyBounds();

protected:
    // A control of `parent` (none for a form). The back end's constructor of each control
    // makes its object and hands it over with Attach.
    TControl(TControl* parent, const char* name);
    void Attach(std::unique_ptr<TControlImpl> impl);
    // Destroys the children, the last made first; a form does it while it is still whole.
    void DestroyControls() noexcept;

private:
    friend class TForm;  // a form is its own form, which only it can say once it exists

    std::string m_name;
    TControl* m_parent;
    TForm* m_form;
    std::vector<TControl*> m_controls;
    std::unique_ptr<TControlImpl> m_impl;
    TRect m_bounds;
    TAlign m_align = TAlign::alNone;
    int m_tabOrder;
};

// The order ForEachControl visits siblings in: as made, or as Tab visits them (by TabOrder,
// ties as made).
enum class TWalkOrder { Made, Tab };

// `controls` put in the order Tab visits them: by TabOrder, ties kept as they were. One sort,
// not one for each kind of walk.
void SortInTabOrder(std::vector<TControl*>& controls);

// Calls `visit(control)` for every control below `root`, depth first, each before its own
// children (so that an aligned child placed in the visit sees its parent placed already).
template <typename TVisit>
void ForEachControl(const TControl& root, TVisit&& visit, TWalkOrder order = TWalkOrder::Made) {
    const auto walk = [&visit, order](const auto& self, const TControl& parent) -> void {
        if (order == TWalkOrder::Made) {
            for (TControl* child : parent.Controls()) {
                visit(*child);
                self(self, *child);
            }
            return;
        }
        std::vector<TControl*> children = parent.Controls();
        SortInTabOrder(children);
        for (TControl* child : children) {
            visit(*child);
            self(self, *child);
        }
    };
    walk(walk, root);
}

class TForm : public TControl {
public:
    static constexpr int kDesignPixelsPerInch = 96;
    static constexpr int kDesignTextHeight = 13;

    // pixelsPerInch 0 takes the screen's. Under a toolkit's own high-DPI scaling (Qt's) that
    // stays 96 and the toolkit scales the whole window instead. (The back end's.)
    explicit TForm(const char* name, int pixelsPerInch = 0);
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void SetCaption(const std::string& caption);
    void SetColor(TColor color);
    // The design font; a back end may draw a metric-compatible face where it is missing.
    void SetFont(const std::string& name, int points);
    // The window's icon: the drawings of one picture at several sizes.
    void SetIcon(TPicture icon);

    // The text height at a density: the design's 13 pixels carried to it.
    [[nodiscard]] static int TextHeightFor(int pixelsPerInch) noexcept;
    [[nodiscard]] int PixelsPerInch() const noexcept { return m_pixelsPerInch; }
    [[nodiscard]] int TextHeight() const noexcept { return m_textHeight; }
    // Design pixels to the form's pixels, rounded to the nearest, halves away from zero.
    [[nodiscard]] int Scale(int designPixels) const noexcept;
    [[nodiscard]] TRect Scale(const TRect& design) const noexcept;

    // The control that gets the focus when the window first opens, and that holds the focus in
    // this window (or last held it).
    void SetActiveControl(TControl* control);
    [[nodiscard]] TControl* ActiveControl() const noexcept { return m_entered; }
    // Whether this is the window the user works in (the active window).
    [[nodiscard]] bool Active() const;

    // Runs `call` on the GUI thread once the event being handled is done.
    void PostCall(TNotifyEvent call);

    // Runs OnCreate; TApplication::CreateForm calls it once the form is built.
    void DoCreate();
    TNotifyEvent OnCreate;

    // For the back ends. The form's controls that Tab visits, in that order: a depth-first
    // walk of the tree, siblings by TabOrder; `stops` says which controls take the focus.
    [[nodiscard]] std::vector<TControl*> TabSequence(
        const std::function<bool(const TControl&)>& stops) const;
    // The focus has come to `control` (nullptr: to nothing of ours): raises its OnEnter when it
    // differs from the control last entered. A return to the whole application with the same
    // control focused is no enter; the window's first activation and any move are.
    void FocusMovedTo(TControl* control);
    void Forget(const TControl* control) noexcept;
    // A new density (a move to another monitor): rescales every control.
    void SetPixelsPerInch(int pixelsPerInch);
    // Places every control again, parents first (after a change of font or density).
    void PlaceControls();
    // After the client area's size has changed: places the aligned controls again, wherever
    // they are in the tree, parents first.
    void AlignControls();

private:
    int m_pixelsPerInch;
    int m_textHeight;
    TControl* m_entered = nullptr;
};

// What the program tells the platform about itself: one configured header holds it.
struct TProgramIdentity {
    std::string Title;          // "Korvella"
    std::string ExeName;        // the executable's name, "korvella"
    std::string AppId;          // the desktop's id for the program, "example.korvella.Korvella"
    std::string NoDisplayHint;  // said after the reason when there is no display to open
};

// The program's application object: one per run.
class TApplication {
public:
    explicit TApplication(TProgramIdentity identity);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Builds the form, makes the first one the main window and runs its OnCreate.
    template <typename TFormClass>
    void CreateForm(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        form->DoCreate();
        if (m_mainForm == nullptr) m_mainForm = form.get();
        m_forms.push_back(std::move(form));
    }
    // Shows the main window and dispatches its events until it is closed; the exit code.
    int Run();

private:
    TProgramIdentity m_identity;
    std::unique_ptr<TApplicationImpl> m_impl;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
};

}  // namespace korvella::platform
