// The web back end's posted calls: each runs once, when the page says it is due, and never once
// the form that posted it is gone (the page's timers outlive a form, the form's code does not).
#include <gtest/gtest.h>

#include <memory>

#include "WebEvents.h"
#include "platform/Forms.h"
#include "platform/web/WebControls.h"

namespace {

using korvella::platform::TForm;

using korvella::platform::web::testing::RunEveryDueCall;

TEST(WebPostedCallTest, RunsOnceWhenDueAndNotBefore) {
    TForm form("Form1");
    int runs = 0;
    form.PostCall([&runs] { ++runs; });
    EXPECT_EQ(runs, 0) << "a posted call ran before the event being handled was done";
    RunEveryDueCall();
    EXPECT_EQ(runs, 1);
    RunEveryDueCall();
    EXPECT_EQ(runs, 1) << "a posted call ran twice";
}

TEST(WebPostedCallTest, GoesWithTheFormThatPostedIt) {
    int runs = 0;
    auto gone = std::make_unique<TForm>("Form1");
    gone->PostCall([&runs] { ++runs; });
    TForm kept("Form2");
    int keptRuns = 0;
    kept.PostCall([&keptRuns] { ++keptRuns; });
    gone.reset();
    RunEveryDueCall();
    EXPECT_EQ(runs, 0) << "a call posted by a form ran after the form was destroyed";
    EXPECT_EQ(keptRuns, 1) << "another form's call was dropped with it";
}

}  // namespace
