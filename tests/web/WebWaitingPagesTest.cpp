// The web back end's pages not on show: their controls exist from the form's making and keep
// what they are given, their elements are made once the first frame is drawn (or at once when
// their page is chosen or one of them is focused before then), and are then as they would have
// been made at the start: their text, attributes, label and place in their page.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "WebEvents.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"
#include "platform/web/WebControls.h"

namespace {

using korvella::platform::TForm;
using korvella::platform::TLabel;
using korvella::platform::TPageControl;
using korvella::platform::TSpinEdit;
using korvella::platform::TTabSheet;
using korvella::platform::web::TWebForm;
using korvella::platform::web::WebOf;

using korvella::platform::web::testing::RunEveryDueCall;

// What the page's document holds for an element: an attribute, its value ("value"), the id of
// the page it is on ("page"), whether it has the focus ("focused") or is laid out ("seen");
// "(none)" when there is no such element.
// The body is JavaScript, which the formatter would split into C++ tokens.
// clang-format off
EM_JS(void, kv_test_read, (const char* id, const char* name, char* out, int size), {
    const el = document.getElementById(UTF8ToString(id));
    const what = UTF8ToString(name);
    let value = "(none)";
    if (el && what == "value") value = el.value;
    else if (el && what == "page") value = el.closest("[role=tabpanel]").id;
    else if (el && what == "focused") value = document.activeElement == el ? "yes" : "no";
    else if (el && what == "seen") value = el.getClientRects().length > 0 ? "yes" : "no";
    else if (el) value = el.getAttribute(what) || "";
    stringToUTF8(value, out, size);
});
// clang-format on

std::string Attribute(const char* id, const char* name) {
    std::array<char, 256> text{};
    kv_test_read(id, name, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// A form with two pages, the second's count box named by its label, as the program has them.
class WebWaitingPagesTest : public ::testing::Test {
protected:
    WebWaitingPagesTest() {
        m_form.SetBounds(0, 0, 235, 148);
        m_pages = new TPageControl(m_form, "PageControl1");
        m_pages->SetBounds(0, 0, 225, 97);
        m_first = new TTabSheet(*m_pages, "TabSheet1");
        m_first->SetCaption("Korvella");
        m_second = new TTabSheet(*m_pages, "TabSheet2");
        m_second->SetCaption("Настройка");
        m_label = new TLabel(*m_second, "Label4");
        m_label->SetBounds(8, 16, 206, 13);
        m_label->SetCaption("Количество чисел в одном предложении");
        m_spin = new TSpinEdit(*m_second, "SpinEdit2");
        m_spin->SetBounds(8, 32, 57, 22);
        m_spin->SetValue(3);
        m_label->SetFocusControl(m_spin);
        m_pages->SetActivePage(m_first);
    }
    void Show() { WebOf<TWebForm>(m_form).Show(); }

    TForm m_form{"Form1"};
    TPageControl* m_pages = nullptr;
    TTabSheet* m_first = nullptr;
    TTabSheet* m_second = nullptr;
    TLabel* m_label = nullptr;
    TSpinEdit* m_spin = nullptr;
};

TEST_F(WebWaitingPagesTest, MadeOnceTheFirstFrameIsDrawn) {
    Show();
    EXPECT_EQ(Attribute("SpinEdit2", "value"), "(none)")
        << "a page not on show had its elements made before the first frame";
    EXPECT_EQ(Attribute("TabSheet2-tab", "role"), "tab") << "the page's tab is seen at once";
    // Read back from what the control keeps until its element is made.
    EXPECT_EQ(m_spin->Value(), 3);
    EXPECT_EQ(m_spin->Text(), "3");
    RunEveryDueCall();
    EXPECT_EQ(Attribute("SpinEdit2", "value"), "3");
    EXPECT_EQ(Attribute("SpinEdit2", "aria-valuenow"), "3");
    EXPECT_EQ(Attribute("SpinEdit2", "aria-valuetext"), "3");
    EXPECT_EQ(Attribute("SpinEdit2", "page"), "TabSheet2");
    EXPECT_EQ(Attribute("Label4", "for"), "SpinEdit2");
    EXPECT_EQ(Attribute("Label4", "seen"), "no") << "the page not chosen is still hidden";
    m_pages->SetActivePage(m_second);
    EXPECT_EQ(Attribute("Label4", "seen"), "yes");
    // What the control is given from now on goes to its element.
    m_spin->SetValue(12);
    EXPECT_EQ(Attribute("SpinEdit2", "value"), "12");
    EXPECT_EQ(m_spin->Value(), 12);
}

TEST_F(WebWaitingPagesTest, MadeAtOnceWhenTheirPageIsChosenFirst) {
    Show();
    m_pages->SetActivePage(m_second);
    EXPECT_EQ(Attribute("SpinEdit2", "value"), "3");
    EXPECT_EQ(Attribute("Label4", "for"), "SpinEdit2");
    EXPECT_EQ(Attribute("Label4", "seen"), "yes");
    EXPECT_EQ(Attribute("SpinEdit2", "seen"), "yes");
    RunEveryDueCall();
    EXPECT_EQ(Attribute("SpinEdit2", "value"), "3") << "made twice";
}

TEST_F(WebWaitingPagesTest, MadeAtOnceWhenFocusedFirst) {
    Show();
    m_spin->SetFocus();
    EXPECT_EQ(Attribute("SpinEdit2", "value"), "3");
    EXPECT_EQ(Attribute("SpinEdit2", "page"), "TabSheet2");
}

}  // namespace
