// A fixed row of `count` numbers, of one, two and three digits, for the tests that need a long
// row whose text they know.
#pragma once

#include <string>

namespace korvella::test {

inline std::string Row(int count) {
    std::string row;
    for (int i = 0; i < count; ++i) row += std::to_string((i * 389 + 7) % 1000) + ".";
    return row;
}

}  // namespace korvella::test
