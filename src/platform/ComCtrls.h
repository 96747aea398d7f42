// Page controls with their tab sheets, and the status bar.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include "platform/Forms.h"

namespace korvella::platform {

class TPageControl : public QTabWidget, public TControl {
public:
    TPageControl(TForm& owner, QWidget* parent, const char* name);
};

// One page of a page control; its place and size are the page control's to set.
class TTabSheet : public QWidget, public TControl {
public:
    TTabSheet(TForm& owner, TPageControl* pageControl, const char* name);
    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption);
    void ApplyBounds() override {}

private:
    TPageControl* m_pageControl;
};

// A status line without panels: one text across its whole width, and a size grip.
class TStatusBar : public QStatusBar, public TControl {
public:
    TStatusBar(TForm& owner, QWidget* parent, const char* name);
    [[nodiscard]] std::string SimpleText() const;
    void SetSimpleText(const std::string& text);

private:
    QLabel* m_text;
};

}  // namespace korvella::platform
