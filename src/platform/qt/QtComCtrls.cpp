// The Qt back end's page control, tab sheets and status bar.
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLayout>
#include <QProxyStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Widest.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/QtControls.h"

namespace korvella::platform {
namespace qt {
namespace {

// The host style with the compact tabs of the designed layout: all three fit in its width.
class TCompactTabStyle final : public QProxyStyle {
public:
    explicit TCompactTabStyle(const TForm& form) : m_form(form) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return m_form.Scale(12);
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        // Below the design's density the style's fixed padding would make the tabs taller
        // than the layout leaves them, pushing the page's controls out at its bottom.
        if (metric == PM_TabBarTabVSpace && m_form.PixelsPerInch() < TForm::kDesignPixelsPerInch)
            return m_form.Scale(base);
        return base;
    }

private:
    const TForm& m_form;
};

// Tabs whose captions are drawn here, centred in the room the compact metrics left: a style
// that wraps another (qt6ct's does) lays its captions out with the wrapped style's wider
// padding, which the compact tabs have no room for, and clips them on both sides.
class TCaptionedTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) noexcept override {
        Guarded("TCaptionedTabBar::paintEvent", [&] {
            QStylePainter painter(this);
            // The current tab last, over its neighbours, as Qt's own tab bar draws it.
            for (int i = 0; i < count(); ++i)
                if (i != currentIndex()) DrawTab(painter, i);
            if (currentIndex() >= 0) DrawTab(painter, currentIndex());
        });
    }

private:
    void DrawTab(QStylePainter& painter, int index) const {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The caption's room as the common style lays it out, with this bar's own metrics.
        const QStyle& metrics = *style();
        int shift = metrics.pixelMetric(QStyle::PM_TabBarTabShiftVertical, &option, this);
        const int hSpace = metrics.pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this) / 2;
        const int vSpace = metrics.pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this) / 2;
        if (option.shape == QTabBar::RoundedSouth || option.shape == QTabBar::TriangularSouth)
            shift = -shift;
        QRect room = option.rect.adjusted(hSpace, shift - vSpace, -hSpace, vSpace);
        if ((option.state & QStyle::State_Selected) != 0) room.setTop(room.top() - shift);
        painter.drawItemText(room, Qt::AlignCenter | Qt::TextShowMnemonic, option.palette,
                             (option.state & QStyle::State_Enabled) != 0, option.text,
                             QPalette::WindowText);
        if ((option.state & QStyle::State_HasFocus) != 0) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            const int width = option.fontMetrics.horizontalAdvance(option.text);
            focus.rect =
                QRect(room.center().x() - width / 2 - 2, room.top(), width + 4, room.height())
                    .intersected(option.rect.adjusted(2, 2, -2, -2));
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// The status font: the proportional face at the 8 points the layout was drawn for, at the
// form's density, so that the whole timing message fits the designed width. Qt's default font
// is 9 points and may resolve to a monospace face where only a few fonts are installed.
QFont StatusFont(const TForm& form) {
    // The substitute face at the form's size (the design size carried to its density). A font
    // equal to the form's in every attribute shares its loaded face: another style hint alone
    // would load the same face once more.
    QFont font = WidgetOf(form).font();
    font.setFamily(QString::fromLatin1(kSubstituteFace));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

TQtPageControl::TQtPageControl(TPageControl& pageControl, QWidget* parent)
    : QTabWidget(parent), TQtImpl(pageControl, *this) {
    setTabBar(new TCaptionedTabBar(this));
    // A click on a tab takes the focus to the page control, as a keyboard user would expect.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    auto* style = new TCompactTabStyle(pageControl.Form());
    style->setParent(this);
    tabBar()->setStyle(style);
    connect(this, &QTabWidget::tabBarClicked, this, [this](int) {
        Guarded("TPageControl tab click", [&] { tabBar()->setFocus(Qt::MouseFocusReason); });
    });
}

TQtTabSheet::TQtTabSheet(TTabSheet& sheet) : QWidget(nullptr), TQtImpl(sheet, *this) {}

TQtStatusBar::TQtStatusBar(TStatusBar& statusBar, QWidget* parent)
    : QStatusBar(parent), TQtImpl(statusBar, *this), m_text(new QLabel(this)) {
    setFont(StatusFont(statusBar.Form()));
    m_text->setObjectName(QStringLiteral("SimpleText"));
    m_text->setTextFormat(Qt::PlainText);
    addWidget(m_text, 1);
    setSizeGripEnabled(true);
    m_announcer = new TAnnouncer(this);
}

void TQtStatusBar::showEvent(QShowEvent* event) noexcept {
    Guarded("TQtStatusBar::showEvent", [&] { Show(event); });
}

void TQtStatusBar::Show(QShowEvent* event) {
    QStatusBar::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // Shown before the window is: where the text's reserved room and the status line's
    // margins and size grip do not fit, the form opens wider by what is missing.
    const int wanted = m_text->minimumWidth();
    QLayout* box = layout();
    if (wanted <= 0 || box == nullptr) return;
    // The room the text has when it asks for none.
    m_text->setMinimumWidth(0);
    box->activate();
    const int missing = wanted - m_text->width();
    m_text->setMinimumWidth(wanted);
    if (missing > 0)
        ImplOf<TQtForm>(Control().Form()).ReserveClientWidth(window()->width() + missing);
}

}  // namespace qt

using qt::FromQt;
using qt::ToQt;

// ---- TPageControl ----

TPageControl::TPageControl(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtPageControl>(*this, qt::ParentWidget(parent)));
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page != nullptr) ImplOf<qt::TQtPageControl>(*this).setCurrentWidget(&qt::WidgetOf(*page));
}

TTabSheet* TPageControl::ActivePage() const {
    return dynamic_cast<TTabSheet*>(
        qt::ControlOf(ImplOf<qt::TQtPageControl>(*this).currentWidget()));
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(TPageControl& pageControl, const char* name)
    : TControl(&pageControl, name), m_pageControl(pageControl) {
    auto sheet = std::make_unique<qt::TQtTabSheet>(*this);
    ImplOf<qt::TQtPageControl>(pageControl).addTab(sheet.get(), QString());
    Attach(std::move(sheet));
}

void TTabSheet::SetCaption(const std::string& caption) {
    auto& pages = ImplOf<qt::TQtPageControl>(m_pageControl);
    pages.setTabText(pages.indexOf(&qt::WidgetOf(*this)), ToQt(caption));
}

// ---- TStatusBar ----

TStatusBar::TStatusBar(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtStatusBar>(*this, qt::ParentWidget(parent)));
}

std::string TStatusBar::SimpleText() const {
    return FromQt(ImplOf<qt::TQtStatusBar>(*this).m_text->text());
}

void TStatusBar::SetSimpleText(const std::string& text) {
    ImplOf<qt::TQtStatusBar>(*this).m_text->setText(ToQt(text));
}

void TStatusBar::ReserveWidthFor(const TTextsSource& source) {
    const TFramedTexts texts = source();
    auto& bar = ImplOf<qt::TQtStatusBar>(*this);
    const QFont& font = bar.m_text->font();
    const QFontMetricsF advances(font);
    const QFontMetrics metrics(font);
    const int widest = WidestWidth(
        texts,
        [&](char32_t c) {
            return c <= 0xFFFF ? advances.horizontalAdvance(QChar(static_cast<char16_t>(c)))
                               : advances.horizontalAdvance(QString::fromUcs4(&c, 1));
        },
        [&](const std::string& text) { return metrics.horizontalAdvance(ToQt(text)); });
    // A little room after the text, which its last glyph's ink may reach into. The status line
    // lays itself out (margins, size grip) as it is first shown, and widens the form then.
    bar.m_text->setMinimumWidth(widest + Form().Scale(2));
}

void TStatusBar::Announce(const std::string& message) {
    ImplOf<qt::TQtStatusBar>(*this).m_announcer->Announce(message);
}

}  // namespace korvella::platform
