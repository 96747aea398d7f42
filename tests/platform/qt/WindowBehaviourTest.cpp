// The window's behaviour: focus and the enter event, typing and Enter, the settings page.
#include <QTabBar>
#include <QtTest>

#include <climits>
#include <utility>

#include "platform/qt/QtWidgets.h"
#include "support/QtSentenceCheck.h"
#include "window/Unit1.h"

using korvella::platform::qt::test::W;
using korvella::window::TForm1;

namespace {

// A time stamp as the status line shows it under C.UTF-8, which the tests run in.
const QRegularExpression kStamp("^[0-9]{2}:[0-9]{2}:[0-9]{2}$");

// The status text is a std::string in UTF-8; as a QString it can be cut, searched and matched
// against kStamp.
QString StatusOf(const TForm1& form) {
    return QString::fromStdString(form.StatusBar1->SimpleText());
}

// A shown, active main window built as the program builds it, counting Edit1's enter events.
struct TShownForm {
    // Built with the default constructor. Its controls exist from then on, so the constructor
    // below can already reach Label1 and Edit1.
    TForm1 form;
    int enters = 0;
    QString createdSentence;

    TShownForm() {
        // The form's creation step makes the first sentence, so it has to run before Label1 is
        // read on the next line.
        form.DoCreate();
        // Copied before the window is shown, because the first focus on Edit1 replaces this
        // sentence.
        createdSentence = W(form.Label1)->text();
        auto original = form.Edit1->OnEnter;
        // Wrapping the handler keeps the form's own reaction, which decides whether a new sentence
        // is made. The wrapper is in place before show(), so the very first enter is counted too.
        // It holds this, so a TShownForm must stay where it was built and must not be copied or
        // moved.
        form.Edit1->OnEnter = [this, original] {
            ++enters;
            original();
        };
        // Showing and activating only ask the window system. A test that depends on focus still
        // has to wait for the window to become active.
        W(form).show();
        W(form).activateWindow();
    }
};

}  // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once for each row. Each test
// builds its own TShownForm, so no sentence, count or time stamp passes from one to the next.
class WindowBehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void firstShowEntersTheEntryBox();
    void reactivationIsNoEnter();
    void tabAwayAndBack();
    void clickOnATabFocusesThePageControl();
    void completionAndMismatch_data();
    void completionAndMismatch();
    void threeCompletions();
    void keyPressSeesEachCharacterFirst();
    void entryHasNoLengthLimit();
    void enterModifiers_data();
    void enterModifiers();
    void inputMethodCommitCompletes();
    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void restoreButton();
    void enterOnAFocusedButton_data();
    void enterOnAFocusedButton();
    void applyButtonChangesNothing();
    void negativeCountStaysAndCompletesAtOnce();
    void clearedCountGivesAnEmptySentence();
    void countBoxHasNoLimits();
    void newCountTakesEffectAtTheNextSentence();
};

void WindowBehaviourTest::firstShowEntersTheEntryBox() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    // Focus arrives through the event loop, so the check is retried. The cast is there because
    // QCOMPARE wants both sides to have the same type.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W(s.form.Edit1)));
    // Showing and activating together must count as one enter. A second one would replace the
    // sentence again before the user had typed anything.
    QCOMPARE(s.enters, 1);
    QCOMPARE(s.form.ActiveControl(), s.form.Edit1);
    // The focus rule replaced the sentence made at creation.
    QVERIFY(W(s.form.Label1)->text() != s.createdSentence);
    KORVELLA_VERIFY_SENTENCE(W(s.form.Label1)->text(), 3);
    QCOMPARE(W(s.form.Edit1)->text(), QString());
    QCOMPARE(s.form.StatusBar1->SimpleText(), std::string());
    QCOMPARE(W(s.form.PageControl1)->currentWidget(), W(s.form.TabSheet1));
}

// Another window takes the activation and gives it back. The entry is empty and so differs from
// the sentence; if the return counted as an enter, the label would change while the user was
// merely switching windows.
void WindowBehaviourTest::reactivationIsNoEnter() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    const QString sentence = W(s.form.Label1)->text();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    W(s.form).activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    // Waiting for the focus to be back in the box comes first. Without it the counter could be
    // read before a wrong second enter had arrived.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W(s.form.Edit1)));
    QCOMPARE(s.enters, 1);
    QCOMPARE(W(s.form.Label1)->text(), sentence);
}

// The page control is the one other stop in the tab order on this page: one Tab leaves the entry
// box and the next returns to it.
void WindowBehaviourTest::tabAwayAndBack() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Tab);
    QTRY_COMPARE(s.form.ActiveControl(), s.form.PageControl1);
    // Read after the box was left, so that the comparison at the end covers the return alone.
    const QString sentence = W(s.form.Label1)->text();
    // The key goes to whichever widget holds the focus. In a QTabWidget that is the tab bar inside
    // it, not the page control's own widget.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W(s.form.Edit1)));
    QCOMPARE(s.enters, 2);
    // The empty entry differs from the sentence, so coming back made a new one.
    QVERIFY(W(s.form.Label1)->text() != sentence);
}

// Leaves the box by way of the tabs twice, once with matching text and once with other text.
// Coming back makes a new sentence in the second case only.
void WindowBehaviourTest::clickOnATabFocusesThePageControl() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    QTabBar* bar = W(s.form.PageControl1)->tabBar();
    // Type the sentence without confirming it: coming back then keeps the sentence.
    const QString sentence = W(s.form.Label1)->text();
    // setText changes the box without key events, so nothing is completed and the text simply
    // equals the sentence.
    W(s.form.Edit1)->setText(sentence);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(W(s.form.PageControl1)->currentWidget(), W(s.form.TabSheet2));
    QTRY_COMPARE(s.form.ActiveControl(), s.form.PageControl1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(W(s.form.PageControl1)->currentWidget(), W(s.form.TabSheet1));
    // Returning to the first page leaves the focus on the tabs. The enter comes with the click
    // into the box, not with the page change.
    QCOMPARE(s.enters, 1);
    QTest::mouseClick(W(s.form.Edit1), Qt::LeftButton);
    QTRY_COMPARE(s.enters, 2);
    QCOMPARE(W(s.form.Label1)->text(), sentence);
    // With other text in the box, the same round trip makes a new sentence.
    W(s.form.Edit1)->setText("1.");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::mouseClick(W(s.form.Edit1), Qt::LeftButton);
    QTRY_COMPARE(s.enters, 3);
    QVERIFY(W(s.form.Label1)->text() != sentence);
    // A new sentence made on entering the box leaves the text already typed there alone.
    QCOMPARE(W(s.form.Edit1)->text(), QString("1."));
}

// Each row says how the typed text departs from the sentence, which is not known until the test
// runs. The text is prefix, sentence and suffix, less chop characters at the end. Only an exact
// copy completes, so a single space or full stop too many or too few must fail.
void WindowBehaviourTest::completionAndMismatch_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("chop");
    QTest::addColumn<int>("enterKey");
    QTest::addColumn<bool>("completes");
    QTest::newRow("exact, Return") << ""
                                   << "" << 0 << int(Qt::Key_Return) << true;
    QTest::newRow("exact, keypad Enter") << ""
                                         << "" << 0 << int(Qt::Key_Enter) << true;
    QTest::newRow("no final full stop") << ""
                                        << "" << 1 << int(Qt::Key_Return) << false;
    QTest::newRow("leading space") << " "
                                   << "" << 0 << int(Qt::Key_Return) << false;
    QTest::newRow("trailing space") << ""
                                    << " " << 0 << int(Qt::Key_Return) << false;
    QTest::newRow("extra full stop") << ""
                                     << "." << 0 << int(Qt::Key_Return) << false;
}

void WindowBehaviourTest::completionAndMismatch() {
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(int, chop);
    QFETCH(int, enterKey);
    QFETCH(bool, completes);
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    const QString sentence = W(s.form.Label1)->text();
    QString typed = prefix + sentence + suffix;
    // The cut comes after the suffix was added. The one row that uses it has an empty suffix, so
    // the character lost is the last one of the sentence.
    typed.chop(chop);
    // Types one key event per character, so the text passes through the key handler as it would
    // from a keyboard.
    QTest::keyClicks(W(s.form.Edit1), typed);
    QCOMPARE(W(s.form.Edit1)->text(), typed);
    // The keypad's Enter carries the keypad modifier on a real keyboard, so the simulated one gets
    // it as well.
    const auto modifiers = enterKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(W(s.form.Edit1), Qt::Key(enterKey), modifiers);
    if (completes) {
        // A completion shows in three places at once: the box is emptied, a new sentence appears
        // and the status line is written.
        QCOMPARE(W(s.form.Edit1)->text(), QString());
        QVERIFY(W(s.form.Label1)->text() != sentence);
        KORVELLA_VERIFY_SENTENCE(W(s.form.Label1)->text(), 3);
        QCOMPARE(s.form.StatusBar1->SimpleText(), std::string("You time is:..."));
    } else {
        // After a mismatch the typed text stays, so the user can correct it; the sentence and the
        // empty status line stay as well.
        QCOMPARE(W(s.form.Edit1)->text(), typed);
        QCOMPARE(W(s.form.Label1)->text(), sentence);
        QCOMPARE(s.form.StatusBar1->SimpleText(), std::string());
    }
}

// The status line holds two stamps with three dots between them. With completions at 10:00:05,
// 10:00:09 and 10:00:12 it reads "You time is:...", then "You time is:...10:00:05", then "You time
// is:10:00:05...10:00:09".
void WindowBehaviourTest::threeCompletions() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    QStringList statuses;
    for (int i = 0; i < 3; ++i) {
        // The label is read afresh in each round, since the completion before it put up another
        // sentence.
        QTest::keyClicks(W(s.form.Edit1), W(s.form.Label1)->text());
        QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
        statuses << StatusOf(s.form);
    }
    // Each status shows the stamps as they were before its completion: none, then the first,
    // then the first and the second.
    QCOMPARE(statuses[0], QString("You time is:..."));
    const QString shownFirst = "You time is:...";
    QVERIFY2(statuses[1].startsWith(shownFirst), qPrintable(statuses[1]));
    // Cuts off the fixed beginning, so what is left must be the stamp and nothing else; kStamp is
    // anchored at both ends.
    const QString first = statuses[1].mid(shownFirst.size());
    QVERIFY2(kStamp.match(first).hasMatch(), qPrintable(statuses[1]));
    // The stamp that stood behind the dots must now stand in front of them, unchanged.
    const QString shownBoth = "You time is:" + first + "...";
    QVERIFY2(statuses[2].startsWith(shownBoth), qPrintable(statuses[2]));
    const QString second = statuses[2].mid(shownBoth.size());
    QVERIFY2(kStamp.match(second).hasMatch(), qPrintable(statuses[2]));
}

// The key handler runs before the box changes, so it sees the text as it was without the new
// character. Here '1' sees an empty box, '.' sees "1", '2' sees "1.", Backspace sees "1.2" and
// Return sees "1." again.
void WindowBehaviourTest::keyPressSeesEachCharacterFirst() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    QList<char32_t> keys;
    QStringList textsSeen;
    auto original = s.form.Edit1->OnKeyPress;
    // Records first and then calls the form's own handler, so Return still gets its normal
    // treatment.
    s.form.Edit1->OnKeyPress = [&](char32_t key) {
        keys << key;
        textsSeen << W(s.form.Edit1)->text();
        original(key);
    };
    QTest::keyClicks(W(s.form.Edit1), "1.2");
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Backspace);
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Left);  // no character: no event
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
    // Backspace arrives as character 8 and Return as 13. The Left key has no character and must
    // leave no entry in either list.
    QCOMPARE(keys, (QList<char32_t>{U'1', U'.', U'2', 8, 13}));
    QCOMPARE(textsSeen, (QStringList{"", "1", "1.", "1.2", "1."}));
    // Return was pressed on text that does not match, so the box keeps it and the status line
    // stays empty.
    QCOMPARE(W(s.form.Edit1)->text(), QString("1."));
    QCOMPARE(s.form.StatusBar1->SimpleText(), std::string());
}

// A QLineEdit cuts its text at 32767 characters unless told otherwise, so 40000 is long enough to
// show that the limit was lifted. No focus is needed, because the key event goes straight to the
// widget.
void WindowBehaviourTest::entryHasNoLengthLimit() {
    TShownForm s;
    const QString longText(40000, QChar('7'));
    s.form.SetEntry(longText.toStdString());
    QCOMPARE(W(s.form.Edit1)->text().size(), 40000);
    // Typing must get past the old limit as well as setting the text does: 40000 characters and
    // one more make 40001.
    QTest::keyClicks(W(s.form.Edit1), "8");
    QCOMPARE(W(s.form.Edit1)->text().size(), 40001);
}

void WindowBehaviourTest::enterModifiers_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("completes");
    // Enter types the carriage return that completes a row; Ctrl+Enter the line feed and
    // Alt+Enter nothing, neither of which does.
    for (const auto& [name, key] :
         {std::pair{"Return", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter}}) {
        // The keypad flag is kept in all four rows of the keypad key and combined with Shift, Ctrl
        // or Alt, as a keyboard would send it.
        const int keypad = key == Qt::Key_Enter ? int(Qt::KeypadModifier) : 0;
        const QByteArray tag(name);
        QTest::newRow(tag) << int(key) << keypad << true;
        QTest::newRow("Shift+" + tag) << int(key) << (keypad | int(Qt::ShiftModifier)) << true;
        QTest::newRow("Ctrl+" + tag) << int(key) << (keypad | int(Qt::ControlModifier)) << false;
        QTest::newRow("Alt+" + tag) << int(key) << (keypad | int(Qt::AltModifier)) << false;
    }
}

// Types the exact sentence first, so the text is never the reason for a failure to complete; only
// the modifier decides.
void WindowBehaviourTest::enterModifiers() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, completes);
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    const QString sentence = W(s.form.Label1)->text();
    QTest::keyClicks(W(s.form.Edit1), sentence);
    QTest::keyClick(W(s.form.Edit1), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (completes) {
        QCOMPARE(W(s.form.Edit1)->text(), QString());
        QVERIFY(W(s.form.Label1)->text() != sentence);
        QCOMPARE(StatusOf(s.form), QString("You time is:..."));
    } else {
        // The text must be exactly the sentence still: the line feed of Ctrl+Enter may not end up
        // in the box.
        QCOMPARE(W(s.form.Edit1)->text(), sentence);
        QCOMPARE(W(s.form.Label1)->text(), sentence);
        QCOMPARE(StatusOf(s.form), QString());
    }
}

void WindowBehaviourTest::inputMethodCommitCompletes() {
    // An input method hands over composed text in one commit, with no key events.
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    const QString sentence = W(s.form.Label1)->text();
    QList<char32_t> keys;
    auto original = s.form.Edit1->OnKeyPress;
    s.form.Edit1->OnKeyPress = [&](char32_t key) {
        keys << key;
        original(key);
    };
    // The first argument is the text under composition. Nothing is committed, so the key handler
    // must stay silent.
    QInputMethodEvent preedit(sentence, {});
    QApplication::sendEvent(W(s.form.Edit1), &preedit);
    QVERIFY(keys.isEmpty());  // text still being composed is not typed yet
    // A fresh event carries no composition text, which ends the composing, and its commit string
    // is what goes into the box.
    QInputMethodEvent commit;
    commit.setCommitString(sentence);
    QApplication::sendEvent(W(s.form.Edit1), &commit);
    QCOMPARE(W(s.form.Edit1)->text(), sentence);
    // The one commit must reach the key handler as single characters. The sizes agree because no
    // character of the sentence needs two UTF-16 units.
    QCOMPARE(keys.size(), sentence.size());
    // The commit alone completes nothing. Return is still needed, just as after typing.
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
    QCOMPARE(W(s.form.Edit1)->text(), QString());
    QVERIFY(W(s.form.Label1)->text() != sentence);
    QCOMPARE(StatusOf(s.form), QString("You time is:..."));
}

// The rows separate the signs by which a keypad key can be told: keycode, keysym and Qt's
// modifier. Each has a result for the entry box, which wants a full stop, and one for the count
// box, which takes the character the layout gives.
void WindowBehaviourTest::keypadDecimalKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<bool>("keypadModifier");
    QTest::addColumn<QString>("inEntry");
    QTest::addColumn<QString>("inCountBox");
    // The decimal key as layouts and platforms give it: X keycode 91 with a full stop (us), a
    // comma (ru, de), an Arabic decimal separator; under Wayland without Qt's keypad modifier;
    // with kpdl:commaoss a plain comma keysym; from a program, a keypad keysym and no keycode.
    // Only in the entry box is it always the full stop.
    const QString momayyez(QChar(0x066B));
    QTest::newRow("keypad full stop") << int(Qt::Key_Period) << "." << 91U << 0xFFAEU << true << "."
                                      << ".";
    QTest::newRow("keypad comma") << int(Qt::Key_Comma) << "," << 91U << 0xFFACU << true << "."
                                  << ",";
    // Without Qt's modifier the keycode and the keysym must be enough.
    QTest::newRow("keypad comma, no keypad modifier")
        << int(Qt::Key_Comma) << "," << 91U << 0xFFACU << false << "."
        << ",";
    // Here the keysym is that of an ordinary comma and the modifier is absent, so the keycode 91
    // is the one sign left.
    QTest::newRow("kpdl:commaoss") << int(Qt::Key_Comma) << "," << 91U << 0x2CU << false << "."
                                   << ",";
    // Qt has no key value for this character. The entry box must still turn it into a full stop,
    // while the count box receives it as it is.
    QTest::newRow("kpdl:momayyezoss")
        << int(Qt::Key_unknown) << momayyez << 91U << 0x10006ABU << false << "." << momayyez;
    // The opposite case: the keycode is 0, and the keysym alone marks the keypad.
    QTest::newRow("keypad keysym, no keycode")
        << int(Qt::Key_Comma) << "," << 0U << 0xFFAEU << false << "."
        << ",";
    QTest::newRow("main comma") << int(Qt::Key_Comma) << "," << 59U << 0x2CU << false << ","
                                << ",";
    // The modifier by itself must not count as a sign of the decimal key: with an ordinary keycode
    // and keysym the comma stays a comma.
    QTest::newRow("main comma with the keypad modifier")
        << int(Qt::Key_Comma) << "," << 59U << 0x2CU << true << ","
        << ",";
}

// Sends the same key to both boxes and compares what each makes of it.
void WindowBehaviourTest::keypadDecimalKey() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(quint32, keysym);
    QFETCH(bool, keypadModifier);
    QFETCH(QString, inEntry);
    QFETCH(QString, inCountBox);
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    QList<char32_t> keys;
    auto original = s.form.Edit1->OnKeyPress;
    s.form.Edit1->OnKeyPress = [&](char32_t c) {
        keys << c;
        original(c);
    };
    const auto modifiers = keypadModifier ? Qt::KeypadModifier : Qt::NoModifier;
    // The key as the platform hands it over, with its keycode and keysym.
    const auto press = [&](QWidget* widget) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // Built by hand because QTest::keyClick has no way to pass a keycode and a keysym. The
            // 0 after them stands for no native modifiers.
            QKeyEvent event(type, key, modifiers, scanCode, keysym, 0, text);
            QApplication::sendEvent(widget, &event);
        }
    };
    // A digit with the same modifier goes first, to show that it comes through unchanged.
    QTest::keyClick(W(s.form.Edit1), Qt::Key_7, modifiers);
    press(W(s.form.Edit1));
    // For the row "keypad comma" the box holds "7.", for "main comma" it holds "7,".
    QCOMPARE(W(s.form.Edit1)->text(), "7" + inEntry);
    // The handler must be given the replaced character, not the one the layout produced; otherwise
    // it and the box would disagree.
    QCOMPARE(keys, (QList<char32_t>{U'7', inEntry.toUcs4().at(0)}));

    // The count box lies on the second page and can take the focus only once that page is showing.
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet2));
    W(s.form.SpinEdit2)->setFocus();
    QTRY_COMPARE(s.form.ActiveControl(), s.form.SpinEdit2);
    // Puts the cursor behind the 3 and drops any selection. With the 3 selected, the key would
    // replace it.
    W(s.form.SpinEdit2)->lineEdit()->end(false);
    press(W(s.form.SpinEdit2));
    QCOMPARE(QString::fromStdString(s.form.SpinEdit2->Text()), "3" + inCountBox);
}

// Enter alone clicks the focused button from either key. With Ctrl or Shift held it must do
// nothing.
void WindowBehaviourTest::enterOnAFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
}

void WindowBehaviourTest::enterOnAFocusedButton() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, clicks);
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet2));
    // Button1 writes 3 into the count box, so a 9 put there first tells a click from no click.
    s.form.SpinEdit2->SetText("9");
    W(s.form.Button1)->setFocus();
    QTRY_COMPARE(s.form.ActiveControl(), s.form.Button1);
    QTest::keyClick(W(s.form.Button1), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(s.form.SpinEdit2->Text(), std::string(clicks ? "3" : "9"));
}

// Whatever the box holds, Button1 must put 3 back: letters, a negative number, nothing, the
// largest int or a fraction. The clicks are delivered to the button itself, so its page need not
// be raised.
void WindowBehaviourTest::restoreButton() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    for (const char* text : {"abc", "-4", "", "2147483647", "1.5"}) {
        s.form.SpinEdit2->SetText(text);
        QTest::mouseClick(W(s.form.Button1), Qt::LeftButton);
        QCOMPARE(s.form.SpinEdit2->Text(), std::string("3"));
    }
    // Keyboard alone: Space on the focused button.
    s.form.SpinEdit2->SetText("9");
    W(s.form.Button1)->setFocus();
    QTest::keyClick(W(s.form.Button1), Qt::Key_Space);
    QCOMPARE(s.form.SpinEdit2->Text(), std::string("3"));
}

// Button2 takes the focus and does nothing else. The text "xyz" is no number, so a button that
// read, corrected or reset the count would give itself away.
void WindowBehaviourTest::applyButtonChangesNothing() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet2));
    s.form.SpinEdit2->SetText("xyz");
    const QString sentence = W(s.form.Label1)->text();
    QTest::mouseClick(W(s.form.Button2), Qt::LeftButton);
    QCOMPARE(s.form.SpinEdit2->Text(), std::string("xyz"));
    QCOMPARE(W(s.form.Label1)->text(), sentence);
    QCOMPARE(s.form.StatusBar1->SimpleText(), std::string());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W(s.form.Button2)));
}

// Follows a count of -4 from the keyboard to the sentence: the box keeps it, the next sentence has
// no numbers at all, and the empty entry then matches it.
void WindowBehaviourTest::negativeCountStaysAndCompletesAtOnce() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet2));
    W(s.form.SpinEdit2)->setFocus();
    QTRY_COMPARE(s.form.ActiveControl(), s.form.SpinEdit2);
    // The typed text has to replace the 3; otherwise it would be added to it.
    W(s.form.SpinEdit2)->lineEdit()->selectAll();
    QTest::keyClicks(W(s.form.SpinEdit2), "-4");
    QTest::keyClick(W(s.form.SpinEdit2), Qt::Key_Tab);  // leaving the box changes nothing
    QCOMPARE(s.form.SpinEdit2->Text(), std::string("-4"));
    QCOMPARE(s.form.GetCount(), -4);
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet1));
    W(s.form.Edit1)->setFocus();
    QTRY_COMPARE(s.form.ActiveControl(), s.form.Edit1);
    // Focusing the box was an enter with an entry that differed from the old sentence, so a new
    // one was made from -4, and that is empty.
    QCOMPARE(W(s.form.Label1)->text(), QString());
    // The empty entry matches the empty sentence: every Enter completes, stamps and all.
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
    QCOMPARE(StatusOf(s.form), QString("You time is:..."));
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
    // Skips the 15 characters of the fixed beginning. mid() does not look at what it skips, so the
    // comparison further down checks that part.
    const QString first = StatusOf(s.form).mid(QString("You time is:...").size());
    QVERIFY2(kStamp.match(first).hasMatch(), qPrintable(StatusOf(s.form)));
    QCOMPARE(StatusOf(s.form), "You time is:..." + first);
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
    // On the third Enter the first stamp has moved in front of the dots, as with ordinary
    // sentences.
    QVERIFY2(StatusOf(s.form).startsWith("You time is:" + first + "..."),
             qPrintable(StatusOf(s.form)));
    QCOMPARE(W(s.form.Label1)->text(), QString());
    QCOMPARE(s.form.SpinEdit2->Text(), std::string("-4"));
}

// An empty count box reads as 0. The sentence on show was made with the earlier count, so it still
// has to be typed once before the empty one appears.
void WindowBehaviourTest::clearedCountGivesAnEmptySentence() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    s.form.SpinEdit2->SetText("");
    QCOMPARE(s.form.GetCount(), 0);
    QTest::keyClicks(W(s.form.Edit1), W(s.form.Label1)->text());
    QTest::keyClick(W(s.form.Edit1), Qt::Key_Return);
    QCOMPARE(W(s.form.Label1)->text(), QString());
    // The label is sized to its text, so without text it has no width left.
    QCOMPARE(W(s.form.Label1)->width(), 0);
}

// The last two pairs are the ends of int. They must come back exactly, neither clamped to a range
// nor wrapped.
void WindowBehaviourTest::countBoxHasNoLimits() {
    TShownForm s;
    for (const auto& [text, count] :
         {std::pair{"5000", 5000}, std::pair{"-7", -7}, std::pair{"2147483647", INT_MAX},
          std::pair{"-2147483648", INT_MIN}}) {
        s.form.SpinEdit2->SetText(text);
        QCOMPARE(s.form.GetCount(), count);
    }
}

// A change of the count touches nothing on show. The sentence keeps its three numbers until an
// enter with differing text makes the next one, with five.
void WindowBehaviourTest::newCountTakesEffectAtTheNextSentence() {
    TShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&W(s.form)));
    QTRY_COMPARE(s.enters, 1);
    // This text differs from the sentence, so the return to the box will ask for a new one.
    W(s.form.Edit1)->setText("9.");
    s.form.SpinEdit2->SetValue(5);
    KORVELLA_VERIFY_SENTENCE(W(s.form.Label1)->text(), 3);
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet2));
    W(s.form.SpinEdit2)->setFocus();
    QTRY_COMPARE(s.form.ActiveControl(), s.form.SpinEdit2);
    // Neither the new value nor the move from the entry to the count box may have replaced the
    // sentence.
    KORVELLA_VERIFY_SENTENCE(W(s.form.Label1)->text(), 3);
    W(s.form.PageControl1)->setCurrentWidget(W(s.form.TabSheet1));
    QTest::mouseClick(W(s.form.Edit1), Qt::LeftButton);
    QTRY_COMPARE(s.enters, 2);
    KORVELLA_VERIFY_SENTENCE(W(s.form.Label1)->text(), 5);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WindowBehaviourTest)
#include "WindowBehaviourTest.moc"
