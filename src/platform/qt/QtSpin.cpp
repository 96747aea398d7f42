// The Qt back end's spin edit.
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWheelEvent>

#include <limits>

#include "platform/qt/QtControls.h"

namespace korvella::platform {
namespace qt {
namespace {

// The host style, with the spin edit's own repeat timing and no modifier that multiplies a step.
class TSpinStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
            case SH_SpinBox_ClickAutoRepeatThreshold:
                return TSpinEdit::kRepeatDelayMs;
            case SH_SpinBox_ClickAutoRepeatRate:
                return TSpinEdit::kRepeatIntervalMs;
            case SH_SpinBox_StepModifier:
                return Qt::NoModifier;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

}  // namespace

TQtSpinEdit::TQtSpinEdit(TSpinEdit& spinEdit, QWidget* parent)
    : QAbstractSpinBox(parent), TQtImpl(spinEdit, *this), m_spinEdit(spinEdit) {
    auto* style = new TSpinStyle;
    style->setParent(this);
    setStyle(style);
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // No length limit: QLineEdit would otherwise stop at 32767 characters.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    connect(lineEdit(), &QLineEdit::textChanged, this,
            [this] { Guarded("TSpinEdit text change", [&] { PublishValue(); }); });
}

void TQtSpinEdit::PublishValue() { setProperty("value", m_spinEdit.Value()); }

void TQtSpinEdit::Publish() {
    setProperty("minimum", m_spinEdit.LowestValue());
    setProperty("maximum", m_spinEdit.HighestValue());
    setProperty("stepSize", m_spinEdit.Increment());
    setProperty("singleStep", m_spinEdit.Increment());
    PublishValue();
}

void TQtSpinEdit::stepBy(int steps) noexcept {
    Guarded("TQtSpinEdit::stepBy", [&] {
        m_spinEdit.StepBy(steps);
        selectAll();
    });
}

QAbstractSpinBox::StepEnabled TQtSpinEdit::stepEnabled() const noexcept {
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TQtSpinEdit::validate(QString&, int&) const noexcept {
    // Any text may stand in the box; it reads as the minimum when it is not a number.
    return QValidator::Acceptable;
}

void TQtSpinEdit::fixup(QString&) const noexcept {}

void TQtSpinEdit::keyPressEvent(QKeyEvent* event) noexcept {
    Guarded("TQtSpinEdit::keyPressEvent", [&] {
        // Only Up and Down step; Page Up and Page Down would step by ten. Ignored, they go on to
        // the parent, as any other key the box does not use.
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
            event->ignore();
            return;
        }
        QAbstractSpinBox::keyPressEvent(event);
    });
}

void TQtSpinEdit::wheelEvent(QWheelEvent* event) noexcept { event->ignore(); }

}  // namespace qt

TSpinEdit::TSpinEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    QWidget* parentWidget = qt::ParentWidget(parent);
    const qt::TApplicationFontAs parentsFont(*parentWidget);
    Attach(std::make_unique<qt::TQtSpinEdit>(*this, parentWidget));
    PublishLimits();
}

std::string TSpinEdit::Text() const {
    return qt::FromQt(ImplOf<qt::TQtSpinEdit>(*this).lineEdit()->text());
}

void TSpinEdit::SetText(const std::string& text) {
    ImplOf<qt::TQtSpinEdit>(*this).lineEdit()->setText(qt::ToQt(text));
}

void TSpinEdit::PublishLimits() { ImplOf<qt::TQtSpinEdit>(*this).Publish(); }

}  // namespace korvella::platform
