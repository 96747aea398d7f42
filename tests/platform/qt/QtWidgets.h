// The Qt widget behind each platform control, for the Qt back end's tests: what Qt draws and
// what it hands to screen readers is checked on the widgets themselves.
#pragma once

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <type_traits>

#include "platform/qt/QtControls.h"

namespace korvella::platform::qt::test {

inline QWidget& W(const TForm& form) { return WidgetOf(form); }
inline QLabel* W(const TLabel* c) { return &ImplOf<TQtLabel>(*c); }
inline QLabel* W(const TImage* c) { return &ImplOf<TQtImage>(*c); }
inline QLineEdit* W(const TEdit* c) { return &ImplOf<TQtEdit>(*c); }
inline TQtSpinEdit* W(const TSpinEdit* c) { return &ImplOf<TQtSpinEdit>(*c); }
inline QPushButton* W(const TButton* c) { return &ImplOf<TQtButton>(*c); }
inline QGroupBox* W(const TGroupBox* c) { return &ImplOf<TQtGroupBox>(*c); }
inline QTabWidget* W(const TPageControl* c) { return &ImplOf<TQtPageControl>(*c); }
inline QWidget* W(const TTabSheet* c) { return &WidgetOf(*c); }
inline QStatusBar* W(const TStatusBar* c) { return &ImplOf<TQtStatusBar>(*c); }
inline QWidget* W(const TBevel* c) { return &WidgetOf(*c); }

// A widget already.
template <typename TWidget>
requires std::is_base_of_v<QWidget, TWidget> TWidget* W(TWidget* widget) { return widget; }

// The control whose own widget `widget` is, or nullptr.
inline TControl* OwnControl(QWidget* widget) {
    TControl* control = ControlOf(widget);
    return control != nullptr && &WidgetOf(*control) == widget ? control : nullptr;
}

}  // namespace korvella::platform::qt::test
