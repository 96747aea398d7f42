// A row longer than its frame, as Qt draws it: the sentence label keeps within the frame and
// shows, pixel for pixel, the part of the whole row around the number to type next; a row that
// fits is drawn whole, as wide as its text.
#include <QtTest>

#include <algorithm>
#include <string>

#include "platform/qt/QtWidgets.h"
#include "support/Rows.h"
#include "window/Unit1.h"

using korvella::platform::qt::test::W;
using korvella::test::Row;
using korvella::window::TForm1;

namespace {

// How many characters the first `numbers` numbers of `row` take, full stops included.
int PrefixLength(const std::string& row, int numbers) {
    std::size_t at = 0;
    for (int i = 0; i < numbers; ++i) at = row.find('.', at) + 1;
    return static_cast<int>(at);
}

}  // namespace

class LongRowTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheEntry_data();
    void followsTheEntry();
};

void LongRowTest::followsTheEntry_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("typed");
    // The number the label shows from: the one before the next, where both fit.
    QTest::addColumn<int>("shownFrom");
    QTest::newRow("3 numbers fit") << 3 << 1 << 0;
    QTest::newRow("12, none typed") << 12 << 0 << 0;
    QTest::newRow("12, five typed") << 12 << 5 << 4;
    QTest::newRow("1000, 500 typed") << 1000 << 500 << 499;
    // Near the end the row's end stays at the frame's right edge.
    QTest::newRow("1000, all but one typed") << 1000 << 999 << 998;
}

void LongRowTest::followsTheEntry() {
    QFETCH(int, count);
    QFETCH(int, typed);
    QFETCH(int, shownFrom);
    TForm1 form(96);
    W(form.PageControl1)->setCurrentWidget(W(form.TabSheet1));
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    const std::string row = Row(count);
    form.SetSentence(row);
    form.SetEntry(row.substr(0, static_cast<std::size_t>(PrefixLength(row, typed))));

    QLabel* label = W(form.Label1);
    // What a screen reader reads stays the whole row.
    QCOMPARE(label->text(), QString::fromStdString(row));
    const QFontMetrics metrics(label->font());
    const int full = metrics.horizontalAdvance(label->text());
    // Inside the raised frame's edges; a row that fits keeps its own width.
    QCOMPARE(label->width(), std::min(full, form.Scale(217 - 2 * 3)));

    // The whole row, drawn by a label as wide as it, cut where the sentence should show from.
    QLabel whole(label->parentWidget());
    whole.setFont(label->font());
    whole.setPalette(label->palette());
    whole.setForegroundRole(label->foregroundRole());
    whole.setTextFormat(Qt::PlainText);
    whole.setAlignment(label->alignment());
    whole.setText(label->text());
    whole.setGeometry(0, 0, full, label->height());
    const int from = metrics.horizontalAdvance(label->text().left(PrefixLength(row, shownFrom)));
    const int offset = std::min(from, full - label->width());
    const QImage expected = whole.grab().toImage().copy(offset, 0, label->width(), label->height());
    const QImage shown = label->grab().toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(LongRowTest)
#include "LongRowTest.moc"
