#include "platform/ComCtrls.h"

#include <QFont>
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

// The status font: the proportional face at the 8 points the layout was drawn for, at the
// form's density, so that the whole timing message fits the designed width. Qt's default font
// is 9 points and may resolve to a monospace face where only a few fonts are installed.
QFont StatusFont(const TForm& form) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The form's font is the design size carried to its density.
    font.setPixelSize(form.font().pixelSize());
    return font;
}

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
    setFont(StatusFont(owner));
    m_text->setObjectName(QStringLiteral("SimpleText"));
    m_text->setTextFormat(Qt::PlainText);
    addWidget(m_text, 1);
    setSizeGripEnabled(true);
}

std::string TStatusBar::SimpleText() const { return FromQt(m_text->text()); }

void TStatusBar::SetSimpleText(const std::string& text) { m_text->setText(ToQt(text)); }

}  // namespace korvella::platform
