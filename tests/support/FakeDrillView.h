// A view and a clock for driving the drill controller without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drill/DrillController.h"

namespace korvella::testing {

struct TFakeDrillView final : drill::IDrillView {
    [[nodiscard]] std::string GetSentence() const override { return sentence; }
    void SetSentence(const std::string& text) override {
        sentence = text;
        ++sentenceWrites;
    }
    [[nodiscard]] std::string GetEntry() const override { return entry; }
    void SetEntry(const std::string& text) override { entry = text; }
    [[nodiscard]] std::int32_t GetCount() const override { return count; }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }

    std::string sentence;
    std::string entry;
    std::int32_t count = 3;
    std::vector<std::string> statuses;
    int sentenceWrites = 0;
};

// Answers "T1", "T2", ... one per call.
struct TFakeClock {
    int calls = 0;
    std::string operator()() { return "T" + std::to_string(++calls); }
};

}  // namespace korvella::testing
