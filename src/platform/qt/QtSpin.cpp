#include "platform/Spin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

#include "runtime/StrToInt.h"

namespace korvella::platform {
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

TSpinEdit::TSpinEdit(TForm& owner, QWidget* parent, const char* name)
    : QAbstractSpinBox(parent), TControl(owner, *this, name) {
    auto* style = new TSpinStyle;
    style->setParent(this);
    setStyle(style);
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    // No length limit: QLineEdit would otherwise stop at 32767 characters.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { PublishValue(); });
    PublishValue();
    PublishRange();
}

void TSpinEdit::SetMinValue(std::int32_t value) {
    m_minValue = value;
    PublishRange();
    PublishValue();
}

void TSpinEdit::SetMaxValue(std::int32_t value) {
    m_maxValue = value;
    PublishRange();
    PublishValue();
}

void TSpinEdit::SetIncrement(std::int32_t value) {
    m_increment = value;
    PublishRange();
}

void TSpinEdit::PublishValue() { setProperty("value", Value()); }

void TSpinEdit::PublishRange() {
    setProperty("minimum", LowestValue());
    setProperty("maximum", HighestValue());
    setProperty("stepSize", Increment());
    setProperty("singleStep", Increment());
}

std::int32_t TSpinEdit::Limited(std::int64_t value) const noexcept {
    // Steps past the 32-bit range stop at its ends rather than wrapping around.
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    if (m_minValue != m_maxValue) value = std::clamp<std::int64_t>(value, m_minValue, m_maxValue);
    return static_cast<std::int32_t>(value);
}

std::int32_t TSpinEdit::LowestValue() const noexcept {
    return m_minValue != m_maxValue ? m_minValue : std::numeric_limits<std::int32_t>::min();
}

std::int32_t TSpinEdit::HighestValue() const noexcept {
    return m_minValue != m_maxValue ? m_maxValue : std::numeric_limits<std::int32_t>::max();
}

std::int32_t TSpinEdit::Value() const { return Limited(runtime::StrToIntDef(Text(), m_minValue)); }

void TSpinEdit::SetValue(std::int32_t value) { SetText(runtime::IntToStr(Limited(value))); }

std::string TSpinEdit::Text() const { return FromQt(lineEdit()->text()); }

void TSpinEdit::SetText(const std::string& text) { lineEdit()->setText(ToQt(text)); }

void TSpinEdit::stepBy(int steps) {
    const std::int64_t delta = static_cast<std::int64_t>(steps) * m_increment;
    SetValue(Limited(static_cast<std::int64_t>(Value()) + delta));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TSpinEdit::validate(QString&, int&) const {
    // Any text may stand in the box; it reads as the minimum when it is not a number.
    return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString&) const {}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    // Only Up and Down step; Page Up and Page Down would step by ten. Ignored, they go on to
    // the parent, as any other key the box does not use.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace korvella::platform
