// The spin edit's value rules, shared by every back end.
#include "platform/Spin.h"

#include "runtime/StrToInt.h"

namespace korvella::platform {

std::int32_t TSpinEdit::LowestValue() const noexcept {
    return TSpinRange::Of(m_minValue, m_maxValue).Lowest;
}

std::int32_t TSpinEdit::HighestValue() const noexcept {
    return TSpinRange::Of(m_minValue, m_maxValue).Highest;
}

std::int32_t TSpinEdit::Value() const {
    return TSpinRange::Of(m_minValue, m_maxValue).Limit(runtime::StrToIntDef(Text(), m_minValue));
}

void TSpinEdit::SetValue(std::int32_t value) {
    SetText(runtime::IntToStr(TSpinRange::Of(m_minValue, m_maxValue).Limit(value)));
}

void TSpinEdit::SetMinValue(std::int32_t value) {
    m_minValue = value;
    PublishLimits();
}

void TSpinEdit::SetMaxValue(std::int32_t value) {
    m_maxValue = value;
    PublishLimits();
}

void TSpinEdit::SetIncrement(std::int32_t value) {
    m_increment = value;
    PublishLimits();
}

void TSpinEdit::StepBy(int steps) {
    // Steps past the range (the 32-bit one included) stop at its ends rather than wrap around.
    const std::int64_t delta = static_cast<std::int64_t>(steps) * m_increment;
    SetValue(TSpinRange::Of(m_minValue, m_maxValue).Limit(Value() + delta));
}

}  // namespace korvella::platform
