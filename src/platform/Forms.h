// The application object, the form and the base every control shares.
//
// Controls are Qt widgets placed at their designed pixel rectangles, scaled by the form's text
// height rule: the layout was drawn for 96 pixels per inch and a text height of 13 pixels, and
// every position and size is scaled by the ratio of the actual text height to 13.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvella::platform {

using TNotifyEvent = std::function<void()>;
using TKeyPressEvent = std::function<void(char32_t key)>;

enum class TAlign { alNone, alBottom };

class TForm;

// What every control has: a name, a designed rectangle, an alignment and an enter event.
class TControl {
public:
    TControl(TForm& owner, QWidget& widget, const char* name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The rectangle in design pixels (at 96 pixels per inch, text height 13).
    void SetBounds(int left, int top, int width, int height);
    void SetAlign(TAlign align);
    [[nodiscard]] TAlign Align() const noexcept { return m_align; }

    [[nodiscard]] QWidget& Widget() noexcept { return m_widget; }

    // Places the widget at its scaled rectangle (an aligned control: along its parent's edge).
    virtual void ApplyBounds();

    // Raised when this control becomes the form's active control.
    TNotifyEvent OnEnter;

protected:
    TForm& m_owner;
    QWidget& m_widget;
    QRect m_bounds;
    TAlign m_align = TAlign::alNone;
};

class TForm : public QWidget {
public:
    static constexpr int kDesignPixelsPerInch = 96;
    static constexpr int kDesignTextHeight = 13;
    static constexpr int kDesignFontPoints = 8;

    // pixelsPerInch 0 takes the screen's logical density. Under Qt's own high-DPI scaling
    // that stays 96 and Qt scales the whole window by its device pixel ratio instead.
    explicit TForm(int pixelsPerInch = 0);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    ~TForm() override;

    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption);
    // Outer position on the screen and client size, in design pixels.
    void SetDesignPosition(int left, int top);
    void SetClientSize(int width, int height);

    [[nodiscard]] int TextHeight() const noexcept { return m_textHeight; }
    [[nodiscard]] int Scale(int designPixels) const noexcept;
    [[nodiscard]] QRect Scale(const QRect& design) const noexcept;

    // The control that gets the focus when the window first opens.
    void SetActiveControl(TControl* control);
    // The control that holds the focus in this window, or last held it.
    [[nodiscard]] TControl* ActiveControl() const noexcept { return m_entered; }

    // Runs OnCreate; TApplication::CreateForm calls it once the form is built.
    void DoCreate();
    TNotifyEvent OnCreate;

    void Register(TControl* control);
    void Unregister(TControl* control);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FocusChanged(QWidget* now);
    [[nodiscard]] TControl* ControlOf(QWidget* widget) const;

    int m_pixelsPerInch;
    int m_textHeight;
    std::vector<TControl*> m_controls;
    TControl* m_entered = nullptr;
    QMetaObject::Connection m_focusConnection;
};

// The program's application object: one per run.
class TApplication {
public:
    TApplication();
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
        if (!m_mainForm) m_mainForm = form.get();
        m_forms.push_back(std::move(form));
    }
    // Shows the main window and dispatches its events until it is closed.
    int Run();

private:
    int m_argc = 1;
    char m_name[9] = "korvella";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
};

// UTF-8 std::string <-> QString at the layer's boundary.
[[nodiscard]] QString ToQt(const std::string& text);
[[nodiscard]] std::string FromQt(const QString& text);

}  // namespace korvella::platform
