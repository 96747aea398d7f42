// Generators for tests: one that replays a script, one that counts what is asked of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "drill/Random.h"

namespace korvella::testing {

// Replays the given values in a loop and records every call.
class TScriptedGenerator final : public drill::TRandomSource {
public:
    explicit TScriptedGenerator(std::vector<std::uint32_t> values) : m_values(std::move(values)) {}
    void Seed(std::uint64_t seed) override { seeds.push_back(seed); }
    std::uint32_t Below(std::uint32_t bound) override {
        bounds.push_back(bound);
        const std::uint32_t value = m_values.empty() ? 0 : m_values[m_next++ % m_values.size()];
        return value;
    }
    std::vector<std::uint64_t> seeds;
    std::vector<std::uint32_t> bounds;

private:
    std::vector<std::uint32_t> m_values;
    std::size_t m_next = 0;
};

// A real generator that counts its seedings and draws.
class TCountingGenerator final : public drill::TRandomSource {
public:
    void Seed(std::uint64_t seed) override {
        ++seedCount;
        m_inner.Seed(seed);
    }
    std::uint32_t Below(std::uint32_t bound) override {
        ++drawCount;
        return m_inner.Below(bound);
    }
    int seedCount = 0;
    long drawCount = 0;

private:
    drill::TPcg32 m_inner;
};

}  // namespace korvella::testing
