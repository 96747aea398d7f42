/*
 * Runs the drill in response to window events, reading the sentence, entry and count from the view
 * and writing results back through it. Start seeds the generator before the first draw; after
 * that, a matching entry on the carriage return brings a new sentence, a status message and a
 * shift of the two stamps. The stamps live in this object until Finish empties them.
 */
#include "drill/DrillController.h"

#include <string_view>
#include <utility>

#include "drill/Sentence.h"
#include "runtime/TimeText.h"

namespace korvella::drill {
namespace {

constexpr std::string_view kStatusLead = "You time is:";
constexpr std::string_view kStatusBetween = "...";

}  // namespace

// An empty clock function is replaced by runtime::CurrentTimeText, because calling an empty
// std::function would throw.
TDrillController::TDrillController(IDrillView& view, TTimeTextFn currentTimeText,
                                   TRandomSource& generator)
    : m_view(view),
      m_currentTimeText(currentTimeText ? std::move(currentTimeText) : runtime::CurrentTimeText),
      m_generator(generator) {}

void TDrillController::Start() {
    SeedGenerator(m_generator);
    NewSentence();
}

void TDrillController::NewSentence() {
    // Cleared first, so that a count of zero or less leaves no old sentence showing.
    m_view.SetSentence({});
    const std::int32_t count = m_view.GetCount();
    if (count > 0) m_view.SetSentence(BuildSentence(count, m_generator));
}

void TDrillController::EntryEnter() {
    if (m_view.GetEntry() != m_view.GetSentence()) NewSentence();
}

void TDrillController::EntryKeyPress(char32_t key) {
    if (key != kCarriageReturn) return;
    if (m_view.GetEntry() != m_view.GetSentence()) return;
    m_view.SetEntry({});
    NewSentence();
    // The message shows the stamps as they were before this completion.
    m_view.SetStatus(StatusText(m_previousStamp, m_lastStamp));
    // With completions at A, B and C, the messages carry two empty stamps, then empty and A, then
    // A and B. The moved-from string is given its new value on the next line.
    m_previousStamp = std::move(m_lastStamp);
    m_lastStamp = m_currentTimeText();
}

void TDrillController::Finish() {
    m_previousStamp.clear();
    m_lastStamp.clear();
}

std::string TDrillController::StatusText(const std::string& previousStamp,
                                         const std::string& lastStamp) {
    // One allocation each.
    std::string text;
    text.reserve(kStatusLead.size() + previousStamp.size() + kStatusBetween.size() +
                 lastStamp.size());
    text.append(kStatusLead).append(previousStamp).append(kStatusBetween).append(lastStamp);
    return text;
}

std::vector<std::string> TDrillController::StatusFrame() {
    return {std::string(kStatusLead), std::string(kStatusBetween), std::string()};
}

std::vector<std::string> TDrillController::WidestStamps() { return runtime::LongTimeSamples(); }

}  // namespace korvella::drill
