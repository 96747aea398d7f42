// The spin edit: a one-line text box holding a whole number, with up and down buttons.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/Forms.h"

namespace korvella::platform {

// The values a spin edit takes: from MinValue to MaxValue, the whole 32-bit range when they are
// equal; limits given the wrong way round are taken in order.
struct TSpinRange {
    std::int32_t Lowest = 0;
    std::int32_t Highest = 0;

    [[nodiscard]] static constexpr TSpinRange Of(std::int32_t minValue,
                                                 std::int32_t maxValue) noexcept {
        if (minValue == maxValue)
            return {std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()};
        return minValue < maxValue ? TSpinRange{minValue, maxValue}
                                   : TSpinRange{maxValue, minValue};
    }
    // `value` moved to the nearer end when it lies outside.
    [[nodiscard]] constexpr std::int32_t Limit(std::int64_t value) const noexcept {
        return static_cast<std::int32_t>(value < Lowest    ? Lowest
                                         : value > Highest ? Highest
                                                           : value);
    }
};

// Its value and its text are one thing: reading Value parses the text (the runtime's
// conversion; text that is not a number reads as MinValue), writing it replaces the text.
// MinValue equal to MaxValue means no limit (TSpinRange). The buttons and the Up and Down keys step
// by Increment from the value as read; a held button repeats after 400 ms, then every 100 ms.
class TSpinEdit : public TControl {
public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    TSpinEdit(TControl& parent, const char* name);

    [[nodiscard]] std::int32_t Value() const;
    void SetValue(std::int32_t value);
    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);

    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);
    void SetIncrement(std::int32_t value);
    // The range Value can take: the whole 32-bit range when MinValue equals MaxValue.
    [[nodiscard]] std::int32_t LowestValue() const noexcept;
    [[nodiscard]] std::int32_t HighestValue() const noexcept;
    [[nodiscard]] std::int32_t Increment() const noexcept { return m_increment; }

    // One press of the up (steps > 0) or down button, or of the Up or Down key: the value as
    // read, moved by steps x Increment, written back; stops at the 32-bit range's ends.
    void StepBy(int steps);

private:
    // The back end's: hands the range and step, as they are now, to screen readers.
    void PublishLimits();

    std::int32_t m_minValue = 0;
    std::int32_t m_maxValue = 100;
    std::int32_t m_increment = 1;
};

}  // namespace korvella::platform
