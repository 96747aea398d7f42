// The window through the platform's own interface, the same on every back end: what its
// controls hold, how its handlers reach the drill, and the order Tab visits its controls in.
// How a back end draws them and routes real keys is that back end's own tests' job.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "support/SentenceCheck.h"
#include "window/Unit1.h"

namespace {

using korvella::platform::TApplication;
using korvella::platform::TButton;
using korvella::platform::TControl;
using korvella::platform::TEdit;
using korvella::platform::TPageControl;
using korvella::platform::TSpinEdit;
using korvella::testing::SentenceFault;
using korvella::window::TForm1;

// One application for the whole run, as the program has, gone before the toolkit's own
// globals are.
class TApplicationEnvironment final : public ::testing::Environment {
public:
    // GoogleTest calls this after main has started and before the first test, so the application
    // exists by the time any test constructs a TForm1.
    void SetUp() override {
        m_application = std::make_unique<TApplication>(
            korvella::platform::TProgramIdentity{"Korvella", "korvella", "test.Korvella", ""});
        m_application->Initialize();
    }
    void TearDown() override { m_application.reset(); }

private:
    // Held by pointer so that its lifetime runs from SetUp to TearDown rather than following that
    // of the environment object, which is built during static initialization.
    std::unique_ptr<TApplication> m_application;
};

// The variable exists only so that its initializer registers the environment before main runs the
// tests. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] const ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

using WindowTest = ::testing::Test;

TEST_F(WindowTest, CreatedWithASentenceOfThreeAndAnEmptyEntryAndStatus) {
    TForm1 form;
    form.DoCreate();
    EXPECT_EQ(SentenceFault(form.Label1->Caption(), 3), "");
    EXPECT_EQ(form.Edit1->Text(), "");
    EXPECT_EQ(form.StatusBar1->SimpleText(), "");
    EXPECT_EQ(form.SpinEdit2->Text(), "3");
    EXPECT_EQ(form.PageControl1->ActivePage(), form.TabSheet1);
}

TEST_F(WindowTest, EnterWithTheSentenceCompletesAndAnythingElseDoesNot) {
    TForm1 form;
    form.DoCreate();
    const std::string sentence = form.Label1->Caption();
    // The trailing space makes the entry differ from the sentence by one character. Enter must
    // then leave the label, the entry and the status as they were, which shows that the comparison
    // does not trim.
    form.Edit1->SetText(sentence + " ");
    form.Edit1KeyPress(13);
    EXPECT_EQ(form.Label1->Caption(), sentence);
    EXPECT_EQ(form.Edit1->Text(), sentence + " ");
    EXPECT_EQ(form.StatusBar1->SimpleText(), "");

    // The label has not changed, so the saved sentence is still the one to match. The full stop is
    // sent first, with the matching text in place, to show that a match alone completes nothing.
    form.Edit1->SetText(sentence);
    form.Edit1KeyPress(U'.');
    EXPECT_EQ(form.StatusBar1->SimpleText(), "") << "only the carriage return is acted on";
    form.Edit1KeyPress(13);
    EXPECT_EQ(form.Edit1->Text(), "");
    EXPECT_EQ(form.StatusBar1->SimpleText(), "You time is:...");
    EXPECT_EQ(SentenceFault(form.Label1->Caption(), 3), "");
}

TEST_F(WindowTest, TheCountIsReadFromTheCountBoxText) {
    struct TCase {
        const char* text;
        int count;
    };
    // Leading space is accepted but trailing space makes the whole text read as 0. The prefixes $,
    // 0x and x mean hexadecimal, so x1F is 1 * 16 + 15 = 31. One past the largest int also gives 0
    // instead of wrapping.
    const TCase cases[] = {
        {"5", 5},
        {" 12", 12},
        {"-4", -4},
        {"$A", 10},
        {"0x10", 16},
        {"x1F", 31},
        {"", 0},
        {"abc", 0},
        {"1.5", 0},
        {"+", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"12 ", 0},
    };
    TForm1 form;
    for (const TCase& c : cases) {
        form.SpinEdit2->SetText(c.text);
        EXPECT_EQ(form.GetCount(), c.count) << '"' << c.text << '"';
    }
}

TEST_F(WindowTest, RestoreWritesThreeWhateverTheBoxHeld) {
    TForm1 form;
    for (const char* text : {"17", "-4", "abc", ""}) {
        form.SpinEdit2->SetText(text);
        // ASSERT rather than EXPECT, because the next line calls the handler and the test must
        // stop if none is set.
        ASSERT_TRUE(form.Button1->OnClick);
        form.Button1->OnClick();
        EXPECT_EQ(form.SpinEdit2->Text(), "3") << "after \"" << text << '"';
    }
    // The apply button has no action of its own.
    EXPECT_FALSE(form.Button2->OnClick);
}

TEST_F(WindowTest, StepsGoFromTheValueAsReadWithNoLimits) {
    TForm1 form;
    struct TCase {
        const char* text;
        int steps;
        const char* after;
    };
    // Text that is no number steps from 0. $10 is read as 16 and written back in decimal as 17. At
    // the largest int a step up leaves the value where it is instead of overflowing.
    const TCase cases[] = {
        {"3", 1, "4"},     {"0", -1, "-1"},  {"abc", 1, "1"},
        {"abc", -1, "-1"}, {"$10", 1, "17"}, {"2147483647", 1, "2147483647"},
    };
    for (const TCase& c : cases) {
        form.SpinEdit2->SetText(c.text);
        form.SpinEdit2->StepBy(c.steps);
        EXPECT_EQ(form.SpinEdit2->Text(), c.after) << '"' << c.text << "\" by " << c.steps;
    }
}

TEST_F(WindowTest, TabVisitsThePagesTheEntryTheCountRestoreAndApply) {
    TForm1 form;
    // Selects by type the controls that count as Tab stops here; anything else in the sequence,
    // such as a label, is left out.
    const auto takesFocus = [](const TControl& c) {
        return dynamic_cast<const TEdit*>(&c) != nullptr ||
               dynamic_cast<const TSpinEdit*>(&c) != nullptr ||
               dynamic_cast<const TButton*>(&c) != nullptr ||
               dynamic_cast<const TPageControl*>(&c) != nullptr;
    };
    std::vector<std::string> names;
    for (const TControl* c : form.TabSequence(takesFocus)) names.push_back(c->Name());
    // Comparing whole vectors checks the order as well as the membership, so a moved, missing or
    // extra stop fails.
    EXPECT_EQ(names, (std::vector<std::string>{"PageControl1", "Edit1", "SpinEdit2", "Button1",
                                               "Button2"}));
}

TEST_F(WindowTest, TheAboutPageAgreesWithTheCaption) {
    // DoCreate is not called, so these captions must already be set once the form is constructed.
    TForm1 form;
    EXPECT_EQ(form.Label2->Caption(), "Korvella");
    EXPECT_EQ(form.Label3->Caption(), "Версия 1.0");
    EXPECT_EQ(form.Label5->Caption(), "Автор:Korvella");
    EXPECT_EQ(form.Label6->Caption(), "www.korvella.example");
}

}  // namespace
