// The spin edit's value rules, shared by every back end.
#include "platform/Spin.h"

#include <algorithm>
#include <limits>

#include "runtime/StrToInt.h"

namespace korvella::platform {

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

void TSpinEdit::SetMinValue(std::int32_t value) {
    m_minValue = value;
    Publish();
}

void TSpinEdit::SetMaxValue(std::int32_t value) {
    m_maxValue = value;
    Publish();
}

void TSpinEdit::SetIncrement(std::int32_t value) {
    m_increment = value;
    Publish();
}

void TSpinEdit::StepBy(int steps) {
    const std::int64_t delta = static_cast<std::int64_t>(steps) * m_increment;
    SetValue(Limited(static_cast<std::int64_t>(Value()) + delta));
}

}  // namespace korvella::platform
