// The Qt back end: the Qt widget behind each platform control. Only this back end and its own
// tests include this header.
//
// Each control's object is a Qt widget that also derives from TQtImpl, which ties it to its
// platform control: the platform's TControl owns it, and Qt's parent of it is the widget of
// the control's parent, so nothing is deleted twice (a parent destroys its controls, the last
// made first, before its own widget goes).
#pragma once

#include <QAbstractSpinBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/ControlImpl.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"

namespace korvella::platform::qt {

// The design face is not on Linux: a metric-compatible sans face Debian ships stands in. Asking
// for the missing design face first would cost every start a fontconfig search.
inline constexpr const char* kSubstituteFace = "Liberation Sans";

// UTF-8 std::string <-> QString at the back end's boundary.
[[nodiscard]] QString ToQt(const std::string& text);
[[nodiscard]] std::string FromQt(const QString& text);

// A new line edit lays out its empty text in the application's font before it takes its
// parent's. For that moment the application's font is the parent's, so that a start loads no
// face it never shows (the desktop's, found by a fontconfig search through its family's
// substitutes). The desktop's font is back afterwards, for the windows that use it (a context
// menu).
class TApplicationFontAs {
public:
    explicit TApplicationFontAs(const QWidget& parent);
    ~TApplicationFontAs();
    TApplicationFontAs(const TApplicationFontAs&) = delete;
    TApplicationFontAs& operator=(const TApplicationFontAs&) = delete;

private:
    QFont m_old;
    bool m_changed;
};

// What every control's widget is as well.
class TQtImpl : public TControlImpl {
public:
    TQtImpl(TControl& control, QWidget& widget);

    [[nodiscard]] TControl& Control() const noexcept { return m_control; }
    [[nodiscard]] QWidget& Widget() const noexcept { return m_widget; }

    void Place(const TRect& rect) override;
    [[nodiscard]] TRect ClientRect() const override;
    void Focus() override;

private:
    TControl& m_control;
    QWidget& m_widget;
};

// The widget behind a control, and the control a widget (or the nearest of its parents)
// belongs to.
[[nodiscard]] QWidget& WidgetOf(const TControl& control);
[[nodiscard]] TControl* ControlOf(QWidget* widget);
// Where a new control's widget goes: its parent's widget.
[[nodiscard]] QWidget* ParentWidget(TControl& parent);
// The colour of what `widget` stands on: its parent's background, or the page of a page control.
[[nodiscard]] QColor PageColor(const QWidget& widget);
// A drawing as a QImage over its pixels (nothing copied).
[[nodiscard]] QImage ImageOf(const TBitmap& bitmap);

class TQtForm final : public QWidget, public TQtImpl {
public:
    explicit TQtForm(TForm& form);
    ~TQtForm() override;
    TQtForm(const TQtForm&) = delete;
    TQtForm& operator=(const TQtForm&) = delete;

    void Place(const TRect& rect) override;
    // Stops following the focus, before the controls go.
    void Detach();
    // The client area is never narrower than `width` (a status text that must show whole).
    void ReserveClientWidth(int width);

protected:
    bool event(QEvent* event) noexcept override;
    bool eventFilter(QObject* watched, QEvent* event) noexcept override;
    void resizeEvent(QResizeEvent* event) noexcept override;
    void showEvent(QShowEvent* event) noexcept override;

private:
    void FocusChanged(QWidget* now);
    void ApplyTabOrder();
    // The designed client size at the form's density, also the least the window may be.
    [[nodiscard]] QSize DesignSize() const;
    // The window manager's frame, read from the window once it is framed.
    void MeasureFrame();
    // On another monitor: the same size as the user sees it, at that monitor's density.
    void ScreenChanged();

    TForm& m_form;
    QMetaObject::Connection m_focusConnection;
    bool m_tabOrderApplied = false;
    int m_reservedWidth = 0;
    qreal m_devicePixelRatio = 1.0;
    // Outer size less client size; null while no frame is known.
    QSize m_frame{0, 0};
};

class TQtLabel final : public QLabel, public TQtImpl, public TLabelImpl {
public:
    TQtLabel(TLabel& label, QWidget* parent);
    void Place(const TRect& rect) override;

    void DoSetCaption(const std::string& caption) override;
    void DoScrollInView() override;
    void DoSetFontColor(TColor color) override;
    void DoSetFocusControl(TControl* control) override;

protected:
    void paintEvent(QPaintEvent* event) noexcept override;
    void changeEvent(QEvent* event) noexcept override;
    void showEvent(QShowEvent* event) noexcept override;

private:
    void Paint(QPaintEvent* event);
    void Change(QEvent* event);
    [[nodiscard]] int TextWidth() const;
    // Fills m_edges (and m_layout where the characters' own advances do not add up).
    void MeasureEdges();
    // The font colour asked for, resolved against the theme and the page as they are now.
    void ApplyFontColor();

    TLabel& m_label;
    // Where the label was last placed; its face is fitted to that width once it is shown.
    TRect m_placed{};
    bool m_fitPending = false;
    TColor m_color = clWindowText;
    bool m_colorSet = false;
    bool m_colorPending = false;
    bool m_applyingColor = false;
    // How far the caption is drawn to the left of the label's edge, in its pixels.
    int m_offset = 0;
    // The caption's width, and where each of its characters starts: measured once per caption
    // and face, so that a keystroke in a long row costs no layout. Empty until needed; the
    // layout only for a caption whose glyphs pair up.
    mutable int m_textWidth = -1;
    mutable qreal m_exactWidth = 0;
    std::vector<int> m_edges;
    // The same edges unrounded, where no layout was needed.
    std::vector<qreal> m_positions;
    // The advances of characters and what pairs of them add, in m_metricsFont.
    QFont m_metricsFont;
    QHash<char16_t, qreal> m_advances;
    QHash<quint32, qreal> m_pairs;
    std::unique_ptr<QTextLayout> m_layout;
};

class TQtEdit final : public QLineEdit, public TQtImpl {
public:
    TQtEdit(TEdit& edit, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) noexcept override;
    void inputMethodEvent(QInputMethodEvent* event) noexcept override;

private:
    void KeyPress(QKeyEvent* event);
    void RaiseKeyPress(const QString& text);

    TEdit& m_edit;
};

class TQtButton final : public QPushButton, public TQtImpl {
public:
    TQtButton(TButton& button, QWidget* parent);
    void Place(const TRect& rect) override;
    // Fits the captions of the buttons beside it once they are shown.
    void FitCaption();

protected:
    void keyPressEvent(QKeyEvent* event) noexcept override;
    void showEvent(QShowEvent* event) noexcept override;

private:
    TButton& m_button;
    bool m_fitPending = false;
};

class TQtGroupBox final : public QGroupBox, public TQtImpl {
public:
    TQtGroupBox(TGroupBox& groupBox, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) noexcept override;

private:
    void Paint();
};

class TQtPageControl final : public QTabWidget, public TQtImpl {
public:
    TQtPageControl(TPageControl& pageControl, QWidget* parent);
};

class TQtTabSheet final : public QWidget, public TQtImpl {
public:
    explicit TQtTabSheet(TTabSheet& sheet);
    // Its place and size are the page control's to set.
    void Place(const TRect&) override {}
};

class TAnnouncer;

class TQtStatusBar final : public QStatusBar, public TQtImpl {
public:
    TQtStatusBar(TStatusBar& statusBar, QWidget* parent);

    QLabel* m_text;
    TAnnouncer* m_announcer;

protected:
    void showEvent(QShowEvent* event) noexcept override;

private:
    void Show(QShowEvent* event);

    bool m_shown = false;
};

class TQtBevel final : public QFrame, public TQtImpl {
public:
    TQtBevel(TBevel& bevel, QWidget* parent);
};

class TQtImage final : public QLabel, public TQtImpl {
public:
    TQtImage(TImage& image, QWidget* parent);

    TPicture m_picture;

protected:
    void paintEvent(QPaintEvent* event) noexcept override;

private:
    void Paint();
};

class TQtSpinEdit final : public QAbstractSpinBox, public TQtImpl {
public:
    TQtSpinEdit(TSpinEdit& spinEdit, QWidget* parent);

    void stepBy(int steps) noexcept override;
    // Qt's accessible spin box reads the properties "value", "minimum", "maximum" and the step
    // ("stepSize", newer Qt "singleStep"), which a plain QAbstractSpinBox lacks; they are kept
    // in step with the text and the limits here.
    void Publish();
    void PublishValue();
    using QAbstractSpinBox::lineEdit;

protected:
    [[nodiscard]] StepEnabled stepEnabled() const noexcept override;
    QValidator::State validate(QString& input, int& pos) const noexcept override;
    void fixup(QString& input) const noexcept override;
    void keyPressEvent(QKeyEvent* event) noexcept override;
    void wheelEvent(QWheelEvent* event) noexcept override;

private:
    TSpinEdit& m_spinEdit;
};

}  // namespace korvella::platform::qt
