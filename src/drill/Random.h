// The drill's source of random numbers: one generator per run, replaceable in tests.
#pragma once

#include <cstdint>

namespace korvella::drill {

// A generator of uniformly distributed whole numbers below a bound.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    virtual void Seed(std::uint64_t seed) = 0;
    // A number n with 0 <= n < bound, every value equally likely; 0 when bound is 0.
    [[nodiscard]] virtual std::uint32_t Below(std::uint32_t bound) = 0;
};

// Maps raw 32-bit draws onto [0, bound) without modulo bias (Lemire's multiply-and-reject):
// the few raw values that would make some results more likely are drawn again.
template <typename NextRaw>
[[nodiscard]] std::uint32_t UniformBelow(std::uint32_t bound, NextRaw&& nextRaw) {
    if (bound == 0) return 0;
    std::uint64_t product = std::uint64_t{nextRaw()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;  // 2^32 mod bound
        while (low < threshold) {
            product = std::uint64_t{nextRaw()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// PCG32 (XSH RR): small, fast and statistically sound for a drill.
class TPcg32 final : public TRandomSource {
public:
    void Seed(std::uint64_t seed) override;
    [[nodiscard]] std::uint32_t Below(std::uint32_t bound) override;
    [[nodiscard]] std::uint32_t Next() noexcept;

private:
    std::uint64_t m_state = 0x853c49e6748fea9bULL;
    std::uint64_t m_increment = 0xda3e39cb94b95bdbULL;
};

// The run's one generator, used by the program; tests pass their own.
[[nodiscard]] TRandomSource& ProcessGenerator();

// Seeds `generator` from the wall clock, to the millisecond. Called once per run.
void SeedGenerator(TRandomSource& generator = ProcessGenerator());

}  // namespace korvella::drill
