// The drill's rules, free of window code.
//
// Korvella's drill is three pieces. Sentence.h builds a row of random numbers from the run's one
// generator (Random.h). TDrillController applies the rules to the window's events: it makes a
// new sentence at start and whenever the entry box gains the focus holding something else,
// recognises a completed sentence on the carriage return, and keeps the two completion time
// stamps that the status line reports. The window is reached only through IDrillView and the
// clock only through an injected function, so the whole drill runs without a window in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drill/Random.h"

namespace korvella::drill {

// What the controller needs of the window: the sentence label, the entry box, the count box
// and the status line.
class IDrillView {
public:
    virtual ~IDrillView() = default;
    [[nodiscard]] virtual std::string GetSentence() const = 0;
    virtual void SetSentence(const std::string& text) = 0;
    [[nodiscard]] virtual std::string GetEntry() const = 0;
    virtual void SetEntry(const std::string& text) = 0;
    [[nodiscard]] virtual std::int32_t GetCount() const = 0;
    virtual void SetStatus(const std::string& text) = 0;
};

// The current local time of day as text, in the user's long time format.
using TTimeTextFn = std::function<std::string()>;

class TDrillController {
public:
    static constexpr char32_t kCarriageReturn = 13;

    // `view` and `generator` must outlive the controller.
    explicit TDrillController(IDrillView& view, TTimeTextFn currentTimeText = {},
                              TRandomSource& generator = ProcessGenerator());

    void Start();
    void EntryEnter();
    void EntryKeyPress(char32_t key);
    void Finish();
    void NewSentence();

    // The status line's timing message for two completion stamps.
    [[nodiscard]] static std::string StatusText(const std::string& previousStamp,
                                                const std::string& lastStamp);
    // The timing message's fixed parts around its two stamps: StatusText(a, b) is
    // StatusFrame()[0] + a + StatusFrame()[1] + b + StatusFrame()[2].
    [[nodiscard]] static std::vector<std::string> StatusFrame();
    // The widest stamps the user's long time format can write, each once: each in both places
    // of the frame, the timing messages the status line must have room for.
    [[nodiscard]] static std::vector<std::string> WidestStamps();

    [[nodiscard]] const std::string& PreviousStamp() const noexcept { return m_previousStamp; }
    [[nodiscard]] const std::string& LastStamp() const noexcept { return m_lastStamp; }

private:
    IDrillView& m_view;
    TTimeTextFn m_currentTimeText;
    TRandomSource& m_generator;
    std::string m_previousStamp;
    std::string m_lastStamp;
};

}  // namespace korvella::drill
