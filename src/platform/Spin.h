// The spin edit: a one-line text box holding a whole number, with up and down buttons.
#pragma once

#include <QAbstractSpinBox>

#include <cstdint>

#include "platform/Forms.h"

namespace korvella::platform {

// Its value and its text are one thing: reading Value parses the text, writing it replaces the
// text. MinValue equal to MaxValue means no limit. The buttons and the Up and Down keys step by
// Increment from the value as read; a held button repeats after 400 ms, then every 100 ms.
class TSpinEdit : public QAbstractSpinBox, public TControl {
public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    TSpinEdit(TForm& owner, QWidget* parent, const char* name);

    [[nodiscard]] std::int32_t Value() const;
    void SetValue(std::int32_t value);
    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);

    [[nodiscard]] std::int32_t MinValue() const noexcept { return m_minValue; }
    [[nodiscard]] std::int32_t MaxValue() const noexcept { return m_maxValue; }
    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);
    void SetIncrement(std::int32_t value);
    [[nodiscard]] std::int32_t Increment() const noexcept { return m_increment; }
    // The range Value can take: the whole 32-bit range when MinValue equals MaxValue.
    [[nodiscard]] std::int32_t LowestValue() const noexcept;
    [[nodiscard]] std::int32_t HighestValue() const noexcept;

    void stepBy(int steps) override;
    using QAbstractSpinBox::lineEdit;

protected:
    [[nodiscard]] StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Qt's accessible spin box reads the properties "value", "minimum", "maximum" and the step
    // ("stepSize", newer Qt "singleStep"), which a plain QAbstractSpinBox lacks; they are kept
    // in step with the text and the limits here.
    void PublishValue();
    void PublishRange();

    [[nodiscard]] std::int32_t Limited(std::int64_t value) const noexcept;

    std::int32_t m_minValue = 0;
    std::int32_t m_maxValue = 100;
    std::int32_t m_increment = 1;
};

}  // namespace korvella::platform
