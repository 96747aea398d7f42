// The count box: value and text as one, stepping, limits, and leaving the box.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include <climits>

#include "platform/Spin.h"
#include "platform/qt/QtWidgets.h"

using korvella::platform::TForm;
using korvella::platform::TSpinEdit;
using korvella::platform::qt::test::W;

namespace {

// A shown form holding one unlimited W(spin) edit and a button to move the focus to.
struct TSpinFixture {
    TForm form;
    // Created with the form as its parent; the fixture holds a plain pointer and does not delete
    // it.
    TSpinEdit* spin;
    QWidget* other;

    TSpinFixture() : form("Form1", 96) {
        spin = new TSpinEdit(form, "SpinEdit2");
        spin->SetBounds(8, 32, 57, 22);
        // Equal limits mean no limits, so with 0 and 0 the box can still hold -4 or INT_MAX.
        spin->SetMinValue(0);
        spin->SetMaxValue(0);
        spin->SetValue(3);
        other = new QLineEdit(&W(form));
        // Clear of the spin box, which ends at y = 54.
        other->setGeometry(0, 80, 50, 20);
        W(form).resize(200, 120);
        W(form).show();
        // Keyboard focus counts only in an active window, so tests that check hasFocus() first
        // wait for activation.
        W(form).activateWindow();
        W(spin)->setFocus();
    }

    [[nodiscard]] QPoint UpButton() const { return ButtonRect(QStyle::SC_SpinBoxUp).center(); }
    [[nodiscard]] QPoint DownButton() const { return ButtonRect(QStyle::SC_SpinBoxDown).center(); }

private:
    // Asks the widget's own style where it places a button, so the clicks land whatever the style.
    // The rectangle is in the spin box's coordinates, as QTest's mouse calls expect.
    [[nodiscard]] QRect ButtonRect(QStyle::SubControl control) const {
        QStyleOptionSpinBox option;
        option.initFrom(W(spin));
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = true;
        return W(spin)->style()->subControlRect(QStyle::CC_SpinBox, &option, control, W(spin));
    }
};

}  // namespace

class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its _data slot by name and runs it once for each row.
    void valueReadsTheText_data();
    void valueReadsTheText();
    void valueWritesDecimalText();
    void stepsFromTheValueAsRead_data();
    void stepsFromTheValueAsRead();
    void buttonsStepAndRepeat();
    void leavingTheBoxChangesNothing();
    void limitsApplyWhenMinAndMaxDiffer();
    void noLengthLimit();
};

void SpinEditTest::valueReadsTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "5" << 5;
    QTest::newRow("negative") << "-4" << -4;
    QTest::newRow("leading spaces") << "  12" << 12;
    QTest::newRow("hex") << "$10" << 16;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a number") << "abc" << 0;
    // A text is read whole or not at all: this gives 0, not the leading 1.
    QTest::newRow("decimal separator") << "1.5" << 0;
    QTest::newRow("largest") << "2147483647" << INT_MAX;
    // One above INT_MAX neither wraps nor stops at the limit; it reads as 0, like other unreadable
    // text.
    QTest::newRow("beyond") << "2147483648" << 0;
}

void SpinEditTest::valueReadsTheText() {
    QFETCH(QString, text);
    QFETCH(int, value);
    TSpinFixture f;
    f.spin->SetText(text.toStdString());
    QCOMPARE(f.spin->Value(), value);
    // Reading must not rewrite the box: "$10" reads as 16 and still shows "$10".
    QCOMPARE(W(f.spin)->lineEdit()->text(), text);
}

void SpinEditTest::valueWritesDecimalText() {
    TSpinFixture f;
    // INT_MIN has no positive counterpart in int, so it catches formatting that negates first.
    for (int v : {0, 3, -4, INT_MAX, INT_MIN}) {
        f.spin->SetValue(v);
        QCOMPARE(f.spin->Text(), std::to_string(v));
        QCOMPARE(f.spin->Value(), v);
    }
}

void SpinEditTest::stepsFromTheValueAsRead_data() {
    QTest::addColumn<QString>("text");
    // QFETCH needs the column's exact type, so keys are stored as int and cast back to Qt::Key
    // when pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("up") << "3" << int(Qt::Key_Up) << "4";
    QTest::newRow("down") << "3" << int(Qt::Key_Down) << "2";
    QTest::newRow("down below zero") << "0" << int(Qt::Key_Down) << "-1";
    QTest::newRow("unreadable up") << "abc" << int(Qt::Key_Up) << "1";
    QTest::newRow("unreadable down") << "abc" << int(Qt::Key_Down) << "-1";
    // The step starts from the value read and is written in decimal: $FF is 255, plus 1 gives 256.
    QTest::newRow("hex up") << "$FF" << int(Qt::Key_Up) << "256";
    // Adding 1 here would overflow int, so the step must leave the value alone.
    QTest::newRow("stops at the top") << "2147483647" << int(Qt::Key_Up) << "2147483647";
    QTest::newRow("stops at the bottom") << "-2147483648" << int(Qt::Key_Down) << "-2147483648";
    // QAbstractSpinBox by itself moves ten steps on the page keys, which would give 13.
    QTest::newRow("page up does not step") << "3" << int(Qt::Key_PageUp) << "3";
    QTest::newRow("page down does not step") << "3" << int(Qt::Key_PageDown) << "3";
}

void SpinEditTest::stepsFromTheValueAsRead() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    TSpinFixture f;
    f.spin->SetText(text.toStdString());
    QTest::keyClick(W(f.spin), Qt::Key(key));
    QCOMPARE(W(f.spin)->lineEdit()->text(), after);
    // Ctrl does not multiply the step.
    f.spin->SetText("3");
    QTest::keyClick(W(f.spin), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(f.spin->Text(), std::string("4"));
}

void SpinEditTest::buttonsStepAndRepeat() {
    TSpinFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&W(f.form)));
    const QStyle* style = W(f.spin)->style();
    // Qt takes its auto-repeat timing from these style hints. They are compared exactly here
    // because the measured timing below has only lower bounds.
    QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, W(f.spin)),
             TSpinEdit::kRepeatDelayMs);
    QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, W(f.spin)),
             TSpinEdit::kRepeatIntervalMs);

    QTest::mouseClick(W(f.spin), Qt::LeftButton, {}, f.UpButton());
    QCOMPARE(f.spin->Text(), std::string("4"));
    QTest::mouseClick(W(f.spin), Qt::LeftButton, {}, f.DownButton());
    QTest::mouseClick(W(f.spin), Qt::LeftButton, {}, f.DownButton());
    QCOMPARE(f.spin->Text(), std::string("2"));

    // Held down, the button steps at once, then repeats; released, it stops. Only lower bounds
    // on the timing: a loaded machine may deliver timers late, never early (beyond the 5% a
    // coarse Qt timer may fire ahead).
    f.spin->SetValue(0);
    QElapsedTimer clock;
    QList<qint64> steps;
    // Connected after SetValue(0), so that change is not recorded and the first entry is the step
    // made by the press.
    connect(W(f.spin)->lineEdit(), &QLineEdit::textChanged, this,
            [&] { steps << clock.elapsed(); });
    clock.start();
    QTest::mousePress(W(f.spin), Qt::LeftButton, {}, f.UpButton());
    QCOMPARE(f.spin->Value(), 1);
    // Three steps give two gaps: the delay before repeating starts, then one repeat interval.
    QTRY_VERIFY_WITH_TIMEOUT(steps.size() >= 3, 20 * TSpinEdit::kRepeatDelayMs);
    QTest::mouseRelease(W(f.spin), Qt::LeftButton, {}, f.UpButton());
    // Multiplies before dividing, since 19 / 20 is 0 in integers; 400 ms would give 380.
    const auto early = [](int ms) { return ms * 19 / 20; };
    QVERIFY2(steps[1] - steps[0] >= early(TSpinEdit::kRepeatDelayMs),
             qPrintable(QString::number(steps[1] - steps[0])));
    QVERIFY2(steps[2] - steps[1] >= early(TSpinEdit::kRepeatIntervalMs),
             qPrintable(QString::number(steps[2] - steps[1])));
    const int held = f.spin->Value();
    // Counting began at 0 and each step adds 1, so the value equals the number of text changes; a
    // step of another size would break this.
    QCOMPARE(held, steps.size());
    // Three repeat intervals without a step: the repeat has stopped.
    QTest::qWait(3 * TSpinEdit::kRepeatIntervalMs);
    QCOMPARE(f.spin->Value(), held);
}

void SpinEditTest::leavingTheBoxChangesNothing() {
    TSpinFixture f;
    QVERIFY(QTest::qWaitForWindowActive(&W(f.form)));
    // Texts that reformatting would alter: " 7" would lose its space, and "99999999999" does not
    // fit an int.
    for (const char* text : {"abc", "-4", "", "99999999999", " 7", "1.5"}) {
        W(f.spin)->setFocus();
        // The box must really have the focus first, or moving to the other widget would not test
        // leaving it.
        QTRY_VERIFY(W(f.spin)->hasFocus());
        f.spin->SetText(text);
        f.other->setFocus();
        QTRY_VERIFY(f.other->hasFocus());
        QCOMPARE(f.spin->Text(), std::string(text));
        // Enter in the box does not rewrite it either.
        W(f.spin)->setFocus();
        QTRY_VERIFY(W(f.spin)->hasFocus());
        QTest::keyClick(W(f.spin), Qt::Key_Return);
        QCOMPARE(f.spin->Text(), std::string(text));
    }
}

void SpinEditTest::limitsApplyWhenMinAndMaxDiffer() {
    TSpinFixture f;
    f.spin->SetMinValue(1);
    f.spin->SetMaxValue(10);
    f.spin->SetText("50");
    // The limits apply to the value as read: 50 comes down to 10, and "junk", read as 0, comes up
    // to 1.
    QCOMPARE(f.spin->Value(), 10);
    f.spin->SetText("junk");
    QCOMPARE(f.spin->Value(), 1);
    f.spin->SetValue(-5);
    QCOMPARE(f.spin->Text(), std::string("1"));

    // Limits given the wrong way round are the same range, and screen readers are told so.
    f.spin->SetMinValue(10);
    // Until this call both limits are 10, which counts as no limits.
    f.spin->SetMaxValue(1);
    f.spin->SetText("5");
    QCOMPARE(f.spin->Value(), 5);
    f.spin->SetText("50");
    QCOMPARE(f.spin->Value(), 10);
    f.spin->SetValue(-5);
    QCOMPARE(f.spin->Text(), std::string("1"));
    QTest::keyClick(W(f.spin), Qt::Key_Down);
    QCOMPARE(f.spin->Text(), std::string("1"));
    // The widget's properties hold the limits in order, 1 and 10, though they were set as 10 and
    // 1.
    QCOMPARE(W(f.spin)->property("minimum").toInt(), 1);
    QCOMPARE(W(f.spin)->property("maximum").toInt(), 10);
}

void SpinEditTest::noLengthLimit() {
    // Longer than QLineEdit's default limit of 32767 characters; typing still adds to it.
    TSpinFixture f;
    f.spin->SetText(std::string(40000, '7'));
    QCOMPARE(f.spin->Text().size(), std::size_t{40000});
    // Moves the caret to the end without selecting; typing over a selection would replace the text
    // instead of adding to it.
    W(f.spin)->lineEdit()->end(false);
    QTest::keyClicks(W(f.spin)->lineEdit(), "8");
    QCOMPARE(f.spin->Text().size(), std::size_t{40001});
}

// The moc output is included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"
