// The entry box keeps its caret in view at every length: with the caret at the end of a long
// row, however the text got there (typed, pasted, set whole), the box shows what it shows after
// End, and not what it shows after Home.
#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <string>

#include "platform/qt/QtWidgets.h"
#include "support/Rows.h"
#include "window/Unit1.h"

using korvella::platform::qt::test::W;
using korvella::test::Row;
using korvella::window::TForm1;

namespace {

QImage Shown(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class CaretTest : public QObject {
    Q_OBJECT
private slots:
    void caretInView_data();
    void caretInView();
};

void CaretTest::caretInView_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("how");
    for (const int count : {100, 1000})
        for (const char* how : {"typed", "pasted", "set whole"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(count).arg(how)))
                << count << QString::fromLatin1(how);
}

void CaretTest::caretInView() {
    QFETCH(int, count);
    QFETCH(QString, how);
    TForm1 form(96);
    W(form.PageControl1)->setCurrentWidget(W(form.TabSheet1));
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    QLineEdit* box = W(form.Edit1);
    box->setFocus();
    const std::string row = Row(count);
    form.SetSentence(row);
    const QString text = QString::fromStdString(row);
    if (how == "typed") {
        QTest::keyClicks(box, text);
    } else if (how == "pasted") {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        form.SetEntry(row);
    }
    QCOMPARE(box->text(), text);
    const QImage atEnd = Shown(box);
    QTest::keyClick(box, Qt::Key_Home);
    const QImage atHome = Shown(box);
    QTest::keyClick(box, Qt::Key_End);
    const QImage afterEnd = Shown(box);
    QVERIFY2(atEnd == afterEnd, "the box does not show the end of the text its caret is at");
    QVERIFY2(atEnd != atHome, "the box shows the start of the text with the caret at the end");
}

QTEST_MAIN(CaretTest)
#include "CaretTest.moc"
