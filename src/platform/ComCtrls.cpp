#include "platform/ComCtrls.h"

#include <QApplication>
#include <QProxyStyle>
#include <QTabBar>

namespace korvella::platform {
namespace {

// The host style with the compact tabs of the designed layout: all three fit in its width.
class TCompactTabStyle final : public QProxyStyle {
public:
    explicit TCompactTabStyle(const TForm& form) : m_form(form) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return m_form.Scale(12);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    const TForm& m_form;
};

}  // namespace

TPageControl::TPageControl(TForm& owner, QWidget* parent, const char* name)
    : QTabWidget(parent), TControl(owner, *this, name) {
    // A click on a tab takes the focus to the page control, as a keyboard user would expect.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    auto* style = new TCompactTabStyle(owner);
    style->setParent(this);
    tabBar()->setStyle(style);
    connect(this, &QTabWidget::tabBarClicked, this,
            [this](int) { tabBar()->setFocus(Qt::MouseFocusReason); });
}

TTabSheet::TTabSheet(TForm& owner, TPageControl* pageControl, const char* name)
    : QWidget(pageControl), TControl(owner, *this, name), m_pageControl(pageControl) {
    m_pageControl->addTab(this, QString());
}

std::string TTabSheet::Caption() const {
    return FromQt(m_pageControl->tabText(m_pageControl->indexOf(this)));
}

void TTabSheet::SetCaption(const std::string& caption) {
    m_pageControl->setTabText(m_pageControl->indexOf(this), ToQt(caption));
}

TStatusBar::TStatusBar(TForm& owner, QWidget* parent, const char* name)
    : QStatusBar(parent), TControl(owner, *this, name), m_text(new QLabel(this)) {
    // The system's status font, not the form's.
    setFont(QApplication::font(this));
    m_text->setObjectName(QStringLiteral("SimpleText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(font());
    addWidget(m_text, 1);
    setSizeGripEnabled(true);
}

std::string TStatusBar::SimpleText() const { return FromQt(m_text->text()); }

void TStatusBar::SetSimpleText(const std::string& text) { m_text->setText(ToQt(text)); }

}  // namespace korvella::platform
