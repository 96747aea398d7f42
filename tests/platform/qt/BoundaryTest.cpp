// Where Qt calls into the window's handlers, an exception must not unwind through Qt's frames:
// the program ends at once with one line naming where, and a control read as the wrong kind
// ends it the same way, naming the control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/StdCtrls.h"
#include "platform/qt/QtControls.h"

namespace {

using korvella::platform::ImplOf;
using korvella::platform::TApplication;
using korvella::platform::TButton;
using korvella::platform::TEdit;
using korvella::platform::TForm;
using korvella::platform::TLabel;
using korvella::platform::qt::TQtButton;
using korvella::platform::qt::TQtEdit;
using korvella::platform::qt::WidgetOf;

// A form with an entry box, a button and a label, whose handlers `arm` sets; `act` then does
// what a user would. Runs in the death test's child: the whole program is made there.
void RunForm(const std::function<void(TForm&, TEdit&, TButton&, TLabel&)>& arm,
             const std::function<void(TForm&, TEdit&, TButton&, TLabel&)>& act) {
    TApplication application({"Korvella", "korvella", "test.Korvella", ""});
    application.Initialize();
    TForm form("Form1");
    TEdit edit(form, "Edit1");
    TButton button(form, "Button1");
    TLabel label(form, "Label1");
    arm(form, edit, button, label);
    WidgetOf(form).show();
    act(form, edit, button, label);
}

struct TCase {
    const char* name;
    std::function<void(TForm&, TEdit&, TButton&, TLabel&)> arm;
    std::function<void(TForm&, TEdit&, TButton&, TLabel&)> act;
    const char* dying;  // what the one line says
};

TEST(BoundaryTest, AnExceptionInAHandlerEndsTheProgramWithOneLineSayingWhere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto none = [](TForm&, TEdit&, TButton&, TLabel&) {};
    const auto typeDigit = [](TForm&, TEdit& edit, TButton&, TLabel&) {
        QTest::keyClick(&WidgetOf(edit), Qt::Key_5, Qt::NoModifier);
    };
    const TCase cases[] = {
        {"a key press handler that throws",
         [](TForm&, TEdit& edit, TButton&, TLabel&) {
             edit.OnKeyPress = [](char32_t) { throw std::runtime_error("no room for the key"); };
         },
         typeDigit, "korvella: fatal: TQtEdit::keyPressEvent: no room for the key"},
        {"a change handler out of memory",
         [](TForm&, TEdit& edit, TButton&, TLabel&) {
             edit.OnChange = [] { throw std::bad_alloc(); };
         },
         typeDigit, "korvella: fatal: TEdit::OnChange: out of memory"},
        {"a click handler that throws something else",
         [](TForm&, TEdit&, TButton& button, TLabel&) { button.OnClick = [] { throw 42; }; },
         [](TForm&, TEdit&, TButton& button, TLabel&) {
             // As a click or Space does.
             ImplOf<TQtButton>(button).click();
         },
         "korvella: fatal: TButton::OnClick: unknown exception"},
        {"a call posted to the form that throws",
         [](TForm& form, TEdit&, TButton&, TLabel&) {
             form.PostCall([] { throw std::length_error("row too long"); });
         },
         [](TForm&, TEdit&, TButton&, TLabel&) { QApplication::processEvents(); },
         "korvella: fatal: TForm::PostCall: row too long"},
        {"a label read as an entry box", none,
         [](TForm&, TEdit&, TButton&, TLabel& label) { (void)ImplOf<TQtEdit>(label); },
         "korvella: fatal: ImplOf: the back end's object of Label1 is of another class"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(RunForm(c.arm, c.act), c.dying);
    }
}

TEST(BoundaryTest, AHandlerThatDoesNotThrowRunsAsBefore) {
    // The boundary itself changes nothing: the key reaches the handler and the box.
    TApplication application({"Korvella", "korvella", "test.Korvella", ""});
    application.Initialize();
    TForm form("Form1");
    TEdit edit(form, "Edit1");
    std::u32string seen;
    edit.OnKeyPress = [&seen](char32_t c) { seen.push_back(c); };
    WidgetOf(form).show();
    QTest::keyClicks(&WidgetOf(edit), QStringLiteral("12"));
    EXPECT_EQ(seen, U"12");
    EXPECT_EQ(edit.Text(), "12");
}

}  // namespace
