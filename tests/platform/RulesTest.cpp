// The platform's shared rules, each with its table of cases: what every back end draws and
// reads keys by, checked once here with no toolkit (and so on every system the program builds
// for).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "FakeBackEnd.h"
#include "platform/Graphics.h"
#include "platform/Keys.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"
#include "platform/Widest.h"

namespace korvella::platform {
namespace {

using test::FakeOf;
using test::TPlainControl;

// ---- The status line's widest texts ----

TEST(WidestCandidates, RanksByTheSumOfEachCodePointsAdvance) {
    // Advances by code point: one byte (ASCII), two (é), three (午), four (an emoji), and the
    // replacement character that a byte starting no valid sequence reads as.
    const std::map<char32_t, double> widths = {{U'a', 1},      {U'W', 5},           {U'\u00e9', 3},
                                               {U'\u5348', 7}, {U'\U0001F600', 11}, {U'\uFFFD', 2}};
    // Counts how often each code point's advance is asked for. Measuring may be costly in a real
    // toolkit, so one call must ask once per code point, however many texts share it.
    std::map<char32_t, int> asked;
    const auto advance = [&](char32_t c) {
        ++asked[c];
        const auto it = widths.find(c);
        return it != widths.end() ? it->second : 0.0;
    };
    // Expected holds indices into Texts, widest first, not the texts themselves.
    struct TCase {
        const char* Name;
        std::vector<std::string> Texts;
        std::size_t Count;
        std::vector<std::size_t> Expected;
    };
    // In the first case the sums are 3, 5, 6 and 6, so the best two are 2 and 3, the tie keeping
    // their order. Among the broken sequences the sums are 2, 4, 4 and 1: each bad byte counts as
    // one replacement character of width 2, which gives 1, 2, 0, 3. The sequence cut short is two
    // such bytes, 4 in all, and loses to five letters.
    const std::vector<TCase> cases = {
        {"the widest sum first, at most count", {"aaa", "W", "aaaaaa", "aW"}, 2, {2, 3}},
        {"every one when count is more", {"a", "aa"}, 5, {1, 0}},
        {"ties keep the texts' order", {"aa", "aaaaa", "aa", "aaaaa"}, 3, {1, 3, 0}},
        {"two-, three- and four-byte characters",
         {"\u00e9", "\u5348", "\U0001F600", "aaaa"},
         4,
         {2, 1, 3, 0}},
        // 0xC3 without its second byte, a lone continuation byte, an overlong 0xC0.
        {"a broken sequence is one replacement character per byte",
         {"\xC3", "\x80\x80", "\xC0\xAF", "a"},
         4,
         {1, 2, 0, 3}},
        {"a sequence cut short at the end", {"\xE5\x8D", "aaaaa"}, 2, {1, 0}},
        {"no texts", {}, 3, {}},
        {"none wanted", {"a"}, 0, {}},
    };
    for (const TCase& c : cases) {
        // The rule of asking once holds within a call, not across calls, so the counts start over
        // for each case.
        asked.clear();
        EXPECT_EQ(WidestCandidates(c.Texts, advance, c.Count), c.Expected) << c.Name;
        for (const auto& [codePoint, times] : asked)
            EXPECT_EQ(times, 1) << c.Name << ": U+" << std::hex << static_cast<unsigned>(codePoint)
                                << " asked again";
    }
}

// A frame's texts are written out as its pieces with the value in each gap.
TEST(FramedTexts, WriteTheValueIntoEachGap) {
    struct TCase {
        const char* Name;
        TFramedTexts Texts;
        std::vector<std::string> All;
    };
    // There is one text per value, and the same value goes into each of its gaps: "22" between
    // three pieces gives "<22|22>". Without a gap the values still set how many texts there are,
    // and without values there are none.
    const std::vector<TCase> cases = {
        {"a plain list stands as it is", std::vector<std::string>{"a", "", "bc"}, {"a", "", "bc"}},
        {"two gaps, a piece at each end", {{"<", "|", ">"}, {"1", "22"}}, {"<1|1>", "<22|22>"}},
        {"no gap: the one piece each time", {{"x"}, {"1", "2"}}, {"x", "x"}},
        {"no values", {{"<", ">"}, {}}, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Texts.All(), c.All) << c.Name;
        // Text(i) must agree with All()[i], since a caller may write out single texts by index
        // without building the whole list.
        for (std::size_t i = 0; i < c.All.size(); ++i)
            EXPECT_EQ(c.Texts.Text(i), c.All[i]) << c.Name;
    }
}

// Ranked by its values alone, a frame's widest text is the one found over every text written
// out, and only the texts laid out are written: many values (more than are laid out whole),
// ties, characters beyond ASCII, and a layout that differs from the sum of the advances.
TEST(WidestWidth, OfFramedTextsIsTheWidestOfEveryTextWrittenOut) {
    const std::map<char32_t, double> widths = {{U'1', 6},      {U'2', 7.5}, {U':', 2.25},
                                               {U'\u0645', 9}, {U'<', 4},   {U'.', 1.5}};
    // Characters outside the table are 3 wide, which makes many of the values below tie: "13:3"
    // and "14:4" both sum to 14.25.
    const auto advance = [&](char32_t c) {
        const auto it = widths.find(c);
        return it != widths.end() ? it->second : 3.0;
    };
    // Laid out whole, a "2" after a "1" pairs closer (kerning) and "\u0645" joins narrower.
    const auto layOut = [&](const std::string& text) {
        double width = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            // Near the end compare() looks at what is left of the text, so a final "1" fails to
            // match and is measured alone below.
            if (text.compare(at, 2, "12") == 0) {
                width += 6 + 7.5 - 3;
                // The pair is consumed whole: "121" is 10.5 for the "12" and 6 for the last "1",
                // 16.5 in all, which rounds to 17.
                at += 2;
            } else if (text.compare(at, 2, "\u0645") == 0) {
                width += 5;
                at += 2;
            } else {
                // The one character here beyond ASCII is caught above, so a single byte is a whole
                // code point.
                width += advance(static_cast<unsigned char>(text[at]));
                ++at;
            }
        }
        return static_cast<int>(std::lround(width));
    };
    // 43 values, well over the 16 that are laid out, so the ranking has to leave some out.
    std::vector<std::string> many;
    many.reserve(43);
    for (int i = 0; i < 40; ++i)
        many.push_back(std::to_string(10 + i % 13) + ":" + std::to_string(i));
    // By advances this and the next value tie at 45, but laid out this one is 36, as its three
    // "12" pairs draw closer, while "21:21:21" stays 45. A ranking by sums alone could not tell
    // them apart.
    many.emplace_back("12:12:12");
    many.emplace_back("21:21:21");
    many.emplace_back("1:1 \u0645\u0645");
    struct TCase {
        const char* Name;
        TFramedTexts Texts;
    };
    const std::vector<TCase> cases = {
        {"the status line's frame", {{"You time is:", "...", ""}, many}},
        {"a piece at each end and between", {{"<", ".", ":"}, many}},
        {"one gap", {{"", ""}, many}},
        {"all tied", {{"<", ">"}, std::vector<std::string>(30, "1")}},
        {"few values", {{"<", ">"}, {"1", "22"}}},
        {"none", {{"<", ">"}, {}}},
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> all = c.Texts.All();
        std::vector<std::string> measured;
        // Records each text that is laid out for the framed form. The comparison's other side uses
        // layOut directly, so its texts do not get mixed in.
        const auto measure = [&](const std::string& text) {
            measured.push_back(text);
            return layOut(text);
        };
        EXPECT_EQ(WidestWidth(c.Texts, advance, measure), WidestWidth(all, advance, layOut))
            << c.Name;
        // The very texts, in the very order, that ranking every text written out lays out.
        std::vector<std::string> picked;
        // This 16 has to match the number of candidates WidestWidth lays out. If that number
        // changes, the longer cases fail here even though the widths may still agree.
        for (const std::size_t i : WidestCandidates(all, advance, 16)) picked.push_back(all[i]);
        EXPECT_EQ(measured, picked) << c.Name;
    }
}

// ---- The long row's part in view ----

// Evenly spaced edges: `units` characters of `advance` pixels.
std::vector<int> Even(std::size_t units, int advance = 10) {
    // One edge more than there are units: the first is 0 and the last is the full width. Even(10)
    // runs from 0 to 100, and Even(0) is the single edge 0.
    std::vector<int> edges(units + 1);
    for (std::size_t i = 0; i < edges.size(); ++i) edges[i] = static_cast<int>(i) * advance;
    return edges;
}

// Edges are pixel positions, one per UTF-16 unit plus the end. Next is a byte index into the UTF-8
// caption, so the two count differently once a character is not ASCII. Offset is the pixel
// expected at the view's left edge.
struct TSpanCase {
    const char* Name;
    std::string Caption;
    std::vector<int> Edges;
    int View;
    std::size_t Next;
    int Offset;
};

TEST(VisibleOffset, KeepsTheWholeNextNumberInView) {
    const std::string row = "512.7.348.";
    // In the row, byte 4 starts "7.", which ends at pixel 60. A view of 40 cannot also hold "512."
    // from 0, so it starts at 40, while a view of 60 can and starts at 0. The offset never exceeds
    // the full width less the view: in "1.22222.3." the last number starts at 80, but the view of
    // 30 stops at 100 - 30 = 70. Ten edges for ten units are one too few, and the answer is then
    // 0. The emoji's literal is split because a hex escape would swallow the digits after it.
    const std::vector<TSpanCase> cases = {
        {"a caption that fits starts at 0", row, Even(10), 100, 6, 0},
        {"the first number, whole", row, Even(10), 40, 0, 0},
        {"inside a number: from the number's start", row, Even(10), 40, 2, 0},
        {"the number before does not fit too: from the next character", row, Even(10), 40, 4, 40},
        {"the number before fits too: from its start", row, Even(10), 60, 4, 0},
        {"near the end: never past it", row, Even(10), 40, 6, 60},
        {"past the end: the end in view", row, Even(10), 40, 99, 60},
        {"a short next number and its full stop", "1.22222.3.", Even(10), 30, 8, 70},
        {"uneven edges are read, not assumed",
         row,
         {0, 30, 40, 50, 55, 60, 65, 70, 80, 90, 95},
         30,
         4,
         55},
        // Two-byte Cyrillic letter, one UTF-16 unit: byte 5 is the "3", unit 4.
        {"UTF-8 bytes counted as UTF-16 units", "ё12.34.56.", Even(10), 60, 5, 10},
        // A character beyond the basic plane is two UTF-16 units.
        {"a character of two UTF-16 units",
         "\xF0\x9F\x98\x80"
         "12.34.56.",
         Even(11), 60, 7, 20},
        {"edges that do not match the caption", row, Even(9), 40, 6, 0},
        {"an empty caption", "", Even(0), 40, 0, 0},
    };
    for (const TSpanCase& c : cases)
        EXPECT_EQ(VisibleOffset(c.Caption, c.Edges, c.View, c.Next), c.Offset) << c.Name;
}

// ---- The readable colour ----

struct TColorCase {
    const char* Name;
    TColor Wanted;
    TColor Page;
    TColor Drawn;
};

// Step k moves each channel k/64 of the way and rounds: at step 42 blue's red and green are 255 *
// 42 / 64 = 167.3, so 167, and at step 29 they are 115.5, so 116. On the mid grey page even black
// reaches only about 4.6:1, so the walk ends there.
TEST(ReadableOn, KeepsAReadableColourAndMovesOthersToTheAim) {
    // Worked out by hand from WCAG's formulas: 64 steps toward white on a dark page, toward
    // black on a light one, to the first at 5.5:1.
    const std::vector<TColorCase> cases = {
        {"blue on white reads (8.6:1)", clBlue, clWhite, clBlue},
        {"blue on a light grey reads (7.5:1)", clBlue, RgbColor(240, 240, 240), clBlue},
        {"blue on a dark theme's page: step 42", clBlue, RgbColor(53, 53, 53),
         RgbColor(167, 167, 255)},
        {"blue on another dark page: step 40", clBlue, RgbColor(48, 48, 48),
         RgbColor(159, 159, 255)},
        {"blue on black: step 29", clBlue, clBlack, RgbColor(116, 116, 255)},
        {"blue on blue", clBlue, clBlue, RgbColor(203, 203, 255)},
        {"grey on grey: as far as black, short of the aim", RgbColor(128, 128, 128),
         RgbColor(118, 118, 118), clBlack},
    };
    for (const TColorCase& c : cases) {
        const TColor drawn = ReadableOn(c.Wanted, c.Page);
        EXPECT_EQ(drawn, c.Drawn) << c.Name << ": got " << std::hex << drawn;
        // The aim binds colours that stopped partway. One left unchanged was never moved, and
        // black and white are the ends of the walk, where the aim may be out of reach.
        if (drawn != c.Wanted && drawn != clBlack && drawn != clWhite) {
            EXPECT_GE(ContrastRatio(drawn, c.Page), kMovedColorContrast) << c.Name;
        }
    }
}

TEST(ReadableOn, ContrastIsWcags) {
    // The ratio is (lighter + 0.05) / (darker + 0.05), so black and white give 1.05 / 0.05 = 21
    // whichever comes first, and a colour against itself gives 1.
    EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(clWhite, clBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(clBlue, clBlue), 1.0);
    EXPECT_NEAR(ContrastRatio(clBlue, clWhite), 8.592, 0.001);
    EXPECT_NEAR(RelativeLuminance(RgbColor(118, 118, 118)), 0.1812, 0.0001);
}

TEST(ReadableOn, LuminanceDecodesEveryChannelValueAsSrgbDoes) {
    // A grey's luminance is its channels' decoded value: every one of the 256, against the
    // sRGB formula worked out here with the maths library.
    for (int c = 0; c < 256; ++c) {
        const double v = c / 255.0;
        // The curve is straight near black and a power above it. Channel 10 (0.0392) is the last
        // on the straight part and channel 11 (0.0431) the first on the power, so the loop covers
        // both sides of the join.
        const double expected = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        EXPECT_NEAR(RelativeLuminance(RgbColor(c, c, c)), expected, 1e-12) << "channel " << c;
    }
}

// ---- The drawing for a density ----

TEST(DrawingFor, MatchesWidthAndHeight) {
    // The pixels are null because the choice rests on the sizes alone.
    const std::vector<TBitmap> about = {{65, 65, nullptr}, {76, 76, nullptr}, {78, 78, nullptr},
                                        {93, 93, nullptr}, {95, 95, nullptr}, {124, 124, nullptr}};
    const std::vector<TBitmap> uneven = {{10, 20, nullptr}, {20, 10, nullptr}, {30, 30, nullptr}};
    struct TCase {
        const char* Name;
        // A reference, so the lists above must outlive the table.
        const std::vector<TBitmap>& Picture;
        int Width;
        int Height;
        std::size_t Chosen;
    };
    // A drawing must be large enough both ways. For 80 by 80 the first that is large enough is 93,
    // index 3. In the uneven list 15 by 15 rules out 10x20 as too narrow and 20x10 as too low,
    // leaving 30x30, while 15 by 5 already fits 20x10.
    const std::vector<TCase> cases = {
        {"the designed size", about, 65, 65, 0},
        {"an exact match", about, 95, 95, 4},
        {"between sizes: the nearest larger", about, 80, 80, 3},
        {"larger than any: the largest", about, 200, 200, 5},
        {"smaller than any: the smallest", about, 10, 10, 0},
        {"wide enough but too low: not that one", uneven, 15, 15, 2},
        {"high enough but too narrow: not that one", uneven, 15, 5, 1},
    };
    // Addresses are compared because the result refers to an element of the list passed in, so it
    // is valid only as long as that list.
    for (const TCase& c : cases)
        EXPECT_EQ(&DrawingFor(c.Picture, c.Width, c.Height), &c.Picture[c.Chosen]) << c.Name;
}

// ---- The keypad's decimal key ----

std::uint32_t KeyLParam(std::uint32_t scanCode, bool extended) {
    // Laid out as a Win32 key message's lParam: the repeat count 1 in the low word, the scan code
    // from bit 16 and the extended flag in bit 24. Code 0x53 with the flag gives 0x01530001. A
    // scan code above 0xFF would spill into the flag.
    return 1U | (scanCode << 16) | (extended ? 1U << 24 : 0U);
}

TEST(IsKeypadDecimal, DecidesByScanCodeThenSymbol) {
    struct TCase {
        const char* Name;
        TKeyOrigin Key;
        bool Decimal;
    };
    // A scan code, when there is one, settles the answer whatever the symbol says: 91 under X is
    // the decimal key even with a plain comma keysym, and 59 with that same keysym is not. The
    // symbol is consulted when the code is 0. The naming matters too, as 91 and 0x53 each mean the
    // key in one system and not in the other.
    const std::vector<TCase> cases = {
        {"X: keypad full stop (us)", {TKeyNaming::Xkb, 91, false, 0xFFAE}, true},
        {"X: keypad comma (ru, de)", {TKeyNaming::Xkb, 91, false, 0xFFAC}, true},
        {"X: kpdl:commaoss, a plain comma keysym", {TKeyNaming::Xkb, 91, false, 0x2C}, true},
        {"X: kpdl:momayyezoss", {TKeyNaming::Xkb, 91, false, 0x10006AB}, true},
        {"X: no keycode, keypad decimal keysym", {TKeyNaming::Xkb, 0, false, 0xFFAE}, true},
        {"X: no keycode, keypad separator keysym", {TKeyNaming::Xkb, 0, false, 0xFFAC}, true},
        {"X: no keycode, keypad delete keysym", {TKeyNaming::Xkb, 0, false, 0xFF9F}, true},
        {"X: main comma", {TKeyNaming::Xkb, 59, false, 0x2C}, false},
        {"X: main full stop", {TKeyNaming::Xkb, 60, false, 0x2E}, false},
        {"X: keypad 0", {TKeyNaming::Xkb, 90, false, 0xFFB0}, false},
        {"X: Windows' scan code means nothing here", {TKeyNaming::Xkb, 0x53, false, 0x2C}, false},
        {"Win32: keypad decimal", Win32KeyOrigin(KeyLParam(0x53, false), 0), true},
        {"Win32: Delete shares its scan code, extended", Win32KeyOrigin(KeyLParam(0x53, true), 0),
         false},
        {"Win32: main full stop", Win32KeyOrigin(KeyLParam(0x34, false), 0), false},
        {"Win32: main comma", Win32KeyOrigin(KeyLParam(0x33, false), 0xBC), false},
        {"Win32: no scan code, VK_DECIMAL", Win32KeyOrigin(KeyLParam(0, false), 0x6E), true},
        {"Win32: no scan code, VK_SEPARATOR", Win32KeyOrigin(KeyLParam(0, false), 0x6C), true},
        {"Win32: X's keycode means nothing here", Win32KeyOrigin(KeyLParam(91, false), 0), false},
    };
    for (const TCase& c : cases) EXPECT_EQ(IsKeypadDecimal(c.Key), c.Decimal) << c.Name;
}

// ---- The count box's range ----

TEST(PageStep, CtrlTabAndCtrlPageKeysOnly) {
    struct TCase {
        const char* Name;
        TPageKey Key;
        bool Control, Shift, Alt;
        // 1 is the next page, -1 the one before, and 0 leaves the key to whoever has the focus.
        int Step;
    };
    // Ctrl is required and Alt rules the key out. Shift turns Tab round, but with a page key it
    // cancels the step.
    const TCase cases[] = {
        {"Ctrl+Tab", TPageKey::Tab, true, false, false, 1},
        {"Ctrl+Shift+Tab", TPageKey::Tab, true, true, false, -1},
        {"Ctrl+PageDown", TPageKey::PageDown, true, false, false, 1},
        {"Ctrl+PageUp", TPageKey::PageUp, true, false, false, -1},
        // Focus keys and the controls' own keys stay theirs.
        {"Tab", TPageKey::Tab, false, false, false, 0},
        {"Shift+Tab", TPageKey::Tab, false, true, false, 0},
        {"PageDown", TPageKey::PageDown, false, false, false, 0},
        {"Shift+PageUp", TPageKey::PageUp, false, true, false, 0},
        // Moving a tab in other programs, and the system's window switching.
        {"Ctrl+Shift+PageDown", TPageKey::PageDown, true, true, false, 0},
        {"Ctrl+Shift+PageUp", TPageKey::PageUp, true, true, false, 0},
        {"Ctrl+Alt+Tab", TPageKey::Tab, true, false, true, 0},
        {"Ctrl+Alt+PageDown", TPageKey::PageDown, true, false, true, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PageStep(c.Key, c.Control, c.Shift, c.Alt), c.Step) << c.Name;
}

TEST(SpinRange, OrdersAReversedRangeAndEqualLimitsMeanNone) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct TCase {
        const char* Name;
        std::int32_t MinValue;
        std::int32_t MaxValue;
        // Wider than the limits, so that a value past either 32-bit end can be passed in and
        // limited instead of wrapping first.
        std::int64_t Value;
        std::int32_t Limited;
    };
    // Equal limits mean none whatever their value, so 5 and 5 do not pin the result to 5. The
    // constants are widened before the 9 is added or taken away, since in 32 bits that would
    // overflow.
    const std::vector<TCase> cases = {
        {"inside", 1, 10, 5, 5},
        {"below", 1, 10, -3, 1},
        {"above", 1, 10, 30, 10},
        {"reversed, below", 10, 1, -3, 1},
        {"reversed, above", 10, 1, 30, 10},
        {"reversed, inside", 10, 1, 7, 7},
        {"no limit", 0, 0, -4, -4},
        {"no limit stops at the 32-bit end", 5, 5, std::int64_t{kMax} + 9, kMax},
        {"no limit stops at the 32-bit start", 5, 5, std::int64_t{kMin} - 9, kMin},
    };
    for (const TCase& c : cases) {
        const TSpinRange range = TSpinRange::Of(c.MinValue, c.MaxValue);
        // A reversed pair must come out in order here, so that Limit can rely on Lowest being no
        // greater than Highest.
        EXPECT_LE(range.Lowest, range.Highest) << c.Name;
        EXPECT_EQ(range.Limit(c.Value), c.Limited) << c.Name;
    }
}

// ---- The control tree ----

// Form
//   A (tab order 1): A1 (1), A2 (0)
//   B (tab order 0): B1
struct TTree {
    // Members are initialised in the order declared, so the form comes first and each parent
    // before its children. That same order is the one the walk calls Made. The pointers are not
    // deleted here, as the form's destructor calls DestroyControls. The tab orders in the sketch
    // above are set by the test, not here.
    TForm Form{"Form", 96};
    TPlainControl* A = new TPlainControl(Form, "A");
    TPlainControl* A1 = new TPlainControl(*A, "A1");
    TPlainControl* A2 = new TPlainControl(*A, "A2");
    TPlainControl* B = new TPlainControl(Form, "B");
    TPlainControl* B1 = new TPlainControl(*B, "B1");
};

// The root itself is not visited: starting from A gives "A1 A2 ".
std::string Visited(const TControl& root, TWalkOrder order) {
    std::string names;
    ForEachControl(
        root, [&names](TControl& control) { names += control.Name() + " "; }, order);
    return names;
}

TEST(ForEachControl, VisitsParentsFirstInEitherOrder) {
    TTree tree;
    EXPECT_EQ(Visited(tree.Form, TWalkOrder::Made), "A A1 A2 B B1 ");
    EXPECT_EQ(Visited(tree.Form, TWalkOrder::Tab), "A A1 A2 B B1 ") << "ties keep the order made";
    tree.B->SetTabOrder(0);
    tree.A->SetTabOrder(1);
    tree.A2->SetTabOrder(0);
    tree.A1->SetTabOrder(1);
    EXPECT_EQ(Visited(tree.Form, TWalkOrder::Made), "A A1 A2 B B1 ");
    // Tab orders are compared among siblings. A2 has 0 and A has 1, yet A2 comes after B1, because
    // a subtree is finished before the next sibling starts.
    EXPECT_EQ(Visited(tree.Form, TWalkOrder::Tab), "B B1 A A2 A1 ");
    EXPECT_EQ(Visited(*tree.A, TWalkOrder::Made), "A1 A2 ");
    // The filter picks which controls are listed, not which are entered: A and B fail it, but
    // their children are still found.
    const auto sequence =
        tree.Form.TabSequence([](const TControl& c) { return c.Name().size() == 2; });
    ASSERT_EQ(sequence.size(), 3U);
    EXPECT_EQ(sequence[0], tree.B1);
    EXPECT_EQ(sequence[1], tree.A2);
    EXPECT_EQ(sequence[2], tree.A1);
}

TEST(AlignControls, PlacesAlignedControlsAnywhereInTheTree) {
    TForm form("Form", 96);
    auto* page = new TPlainControl(form, "Page");
    // Bounds first: placing the page gives its fake a client area of 100 by 50, which the nested
    // control is aligned against.
    page->SetBounds(0, 0, 100, 50);
    auto* direct = new TPlainControl(form, "Direct");
    direct->SetBounds(0, 0, 10, 10);
    direct->SetAlign(TAlign::alBottom);
    auto* nested = new TPlainControl(*page, "Nested");
    nested->SetBounds(0, 0, 30, 10);
    nested->SetAlign(TAlign::alBottom);
    // SetAlign has placed the control already, with no call to AlignControls. It keeps its height
    // of 10, so its top is 50 - 10 = 40, and takes the page's width of 100 in place of its own 30.
    EXPECT_EQ(FakeOf(*nested).Placed.back(), (TRect{0, 40, 100, 10}));

    // The page grows (as a page control's pages do with the window), then the form aligns.
    FakeOf(*page).Place(TRect{0, 0, 200, 80});
    // Set by hand because nothing places the form in this test. The page was resized through its
    // fake as well, which leaves the bounds set on the page itself at 100 by 50.
    FakeOf(form).Client = TRect{0, 0, 300, 90};
    form.AlignControls();
    // Against the page's new 200 by 80 the top is 80 - 10 = 70. The direct child goes by the
    // form's client area instead, 90 - 10 = 80.
    EXPECT_EQ(FakeOf(*nested).Placed.back(), (TRect{0, 70, 200, 10}));
    EXPECT_EQ(FakeOf(*direct).Placed.back(), (TRect{0, 80, 300, 10}));
    EXPECT_EQ(FakeOf(*page).Placed.back(), (TRect{0, 0, 200, 80})) << "not aligned: left alone";

    // A new density places everything again, parents first.
    form.SetPixelsPerInch(192);
    // Doubled from the page's own bounds of 100 by 50, not from the 200 by 80 given to its fake.
    EXPECT_EQ(FakeOf(*page).Placed.back(), (TRect{0, 0, 200, 100}));
    // Twice the height, 20, at 100 - 20 = 80. Placed before its parent it would have used the old
    // client height of 80 and landed at 60.
    EXPECT_EQ(FakeOf(*nested).Placed.back(), (TRect{0, 80, 200, 20}));
}

// ---- The label's sizing ----

TEST(Label, SetsThenPlacesByTheSizingRules) {
    TForm form("Form", 96);
    auto* label = new TLabel(form, "Label");
    label->SetBounds(3, 14, 0, 13);
    // Taken as TFakeLabel, since FakeOf gives the base type, which has no Text.
    auto& fake = ImplOf<test::TFakeLabel>(*label);
    struct TStep {
        const char* Name;
        void (*Change)(TLabel&);
        int Width;
    };
    // The steps build on one another, each starting from the state the last one left, so they
    // cannot be reordered or dropped singly. The fake makes each byte 7 pixels wide: "abc" is 21,
    // ten letters are 70 and twenty are 140. A maximum of 0 means none.
    const std::vector<TStep> steps = {
        {"auto-sized: as wide as the text", [](TLabel& l) { l.SetCaption("abc"); }, 21},
        {"a new caption is measured before the label is placed",
         [](TLabel& l) { l.SetCaption("abcdefghij"); }, 70},
        {"within its maximum", [](TLabel& l) { l.SetMaxWidth(50); }, 50},
        {"no maximum", [](TLabel& l) { l.SetMaxWidth(0); }, 70},
        {"fixed: the designed width when wider",
         [](TLabel& l) {
             l.SetAutoSize(false);
             l.SetBounds(3, 14, 100, 13);
         },
         100},
        {"fixed: grows for a wider text", [](TLabel& l) { l.SetCaption(std::string(20, 'x')); },
         140},
        {"fixed: but never past its maximum", [](TLabel& l) { l.SetMaxWidth(120); }, 120},
    };
    for (const TStep& step : steps) {
        step.Change(*label);
        // The last placement is what counts. Had the second step placed the label before passing
        // on its caption, this would still read 21.
        EXPECT_EQ(fake.Placed.back().Width, step.Width) << step.Name;
    }
    EXPECT_EQ(label->Caption(), std::string(20, 'x'));
    EXPECT_EQ(fake.Text, label->Caption()) << "the toolkit's copy follows";
    // The maximum is in design pixels.
    form.SetPixelsPerInch(192);
    label->SetMaxWidth(60);
    // 60 design pixels at twice the density are 120, less than the text's 140, so the maximum
    // decides.
    EXPECT_EQ(fake.Placed.back().Width, 120);
    // A new caption is shown from its start.
    label->ScrollInView(7);
    EXPECT_EQ(label->ScrolledTo(), 7U);
    label->ScrollInView(700);
    // A position past the end stops at the caption's length, 20.
    EXPECT_EQ(label->ScrolledTo(), 20U);
    // Without the reset, the old position 20 would lie beyond this caption's five characters.
    label->SetCaption("12.3.");
    EXPECT_EQ(label->ScrolledTo(), 0U);
}

}  // namespace
}  // namespace korvella::platform
