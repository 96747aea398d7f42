/*
 * Produces the drill's random numbers from a 64-bit state. Seed spreads one value over the state
 * and the increment, Next advances the state and scrambles its old value into 32 bits, and Below
 * hands such draws to UniformBelow. The same seed repeats the same sequence.
 */
#include "drill/Random.h"

#include <chrono>

namespace korvella::drill {
namespace {

// SplitMix64 spreads a clock reading, whose high bits hardly change, over the whole state.
std::uint64_t SplitMix64(std::uint64_t& x) noexcept {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void TPcg32::Seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    const std::uint64_t initState = SplitMix64(mix);
    m_increment = (SplitMix64(mix) << 1u) | 1u;  // the stream must be odd
    m_state = 0;
    (void)Next();
    m_state += initState;
    (void)Next();
}

std::uint32_t TPcg32::Next() noexcept {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by the old state's top five bits. The mask keeps the left shift below 32: a
    // rotation of 0 gives 0, where a shift by 32 would be undefined, and 5 gives 27.
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

std::uint32_t TPcg32::Below(std::uint32_t bound) {
    return UniformBelow(bound, [this] { return Next(); });
}

TRandomSource& ProcessGenerator() {
    static TPcg32 generator;
    return generator;
}

void SeedGenerator(TRandomSource& generator) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    generator.Seed(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

}  // namespace korvella::drill
