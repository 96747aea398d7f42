// The web back end's room for the status line's widest text: the texts are made and measured
// once, after the form's first frame (a start need not wait for them), and in any case before
// the status line shows its first text, which then shows whole.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WebEvents.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/web/WebControls.h"

namespace {

using korvella::platform::TAlign;
using korvella::platform::TForm;
using korvella::platform::TStatusBar;
using korvella::platform::web::TWebForm;
using korvella::platform::web::WebOf;

// Far wider than the designed form.
const std::string kWide = "You time is:" + std::string(120, 'W');

using korvella::platform::web::testing::RunEveryDueCall;

// How far the status line's text reaches past the status line's right edge, as laid out on the
// page (CSS pixels; 0 or less: inside).
double StatusTextOverhang() {
    return EM_ASM_DOUBLE({
        const bar = document.getElementById('StatusBar1');
        return bar.firstChild.getBoundingClientRect().right - bar.getBoundingClientRect().right;
    });
}

class WebStatusWidthTest : public ::testing::Test {
protected:
    WebStatusWidthTest() : m_bar(new TStatusBar(m_form, "StatusBar1")) {
        m_form.SetBounds(0, 0, 235, 148);
        m_bar->SetBounds(0, 101, 227, 19);
        m_bar->SetAlign(TAlign::alBottom);
        m_bar->ReserveWidthFor([this] {
            ++m_made;
            return std::vector<std::string>{"You time is:...", kWide};
        });
    }

    TForm m_form{"Form1"};
    TStatusBar* m_bar;
    int m_made = 0;
};

TEST_F(WebStatusWidthTest, MadeAfterTheFirstFrameOnceAndTheTextShowsWhole) {
    WebOf<TWebForm>(m_form).Show();
    EXPECT_EQ(m_made, 0) << "the widest texts were made before the first frame";
    RunEveryDueCall();
    EXPECT_EQ(m_made, 1) << "the first frame's follow-up did not reserve the room";
    m_bar->SetSimpleText(kWide);
    RunEveryDueCall();
    EXPECT_EQ(m_made, 1) << "the widest texts were made twice";
    EXPECT_LE(StatusTextOverhang(), 0.0) << "the widest text does not show whole";
}

TEST_F(WebStatusWidthTest, AFirstTextBeforeTheFirstFrameStillShowsWhole) {
    WebOf<TWebForm>(m_form).Show();
    m_bar->SetSimpleText(kWide);
    EXPECT_EQ(m_made, 1);
    EXPECT_LE(StatusTextOverhang(), 0.0) << "a text shown before its room was reserved";
    RunEveryDueCall();
    EXPECT_EQ(m_made, 1) << "the widest texts were made again after the first frame";
}

}  // namespace
