// The main window's controls: kind, parent, caption and place, at two text heights.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenu>
#include <QSizeGrip>
#include <QTabBar>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "platform/qt/QtWidgets.h"
#include "support/QtSentenceCheck.h"
#include "window/Unit1.h"

using korvella::platform::TBevel;
using korvella::platform::TButton;
using korvella::platform::TControl;
using korvella::platform::TEdit;
using korvella::platform::TGroupBox;
using korvella::platform::TImage;
using korvella::platform::TLabel;
using korvella::platform::TPageControl;
using korvella::platform::TSpinEdit;
using korvella::platform::TStatusBar;
using korvella::platform::TTabSheet;
using korvella::platform::qt::test::OwnControl;
using korvella::platform::qt::test::W;
using korvella::window::TForm1;

namespace {

// The designed layout, written out again here so that a slip in the window's code shows.
struct TDesigned {
    // The object name. It finds the widget in the window and also goes into the name of the test
    // row.
    const char* name = nullptr;
    // The control's type as KindOf spells it.
    const char* kind = nullptr;
    // The object name of the direct parent, to which the position in rect is relative.
    const char* parent = nullptr;
    // UTF-8 text. Null means that the caption is not compared, as for Label1, whose sentence
    // differs from run to run; "" means that it must be empty.
    const char* caption = nullptr;
    // Pixels at a text height of 13; Scaled converts them for the other heights.
    QRect rect;
    // The label must be exactly as wide as its text, and the width in rect is then not used.
    bool sizedToText = false;
};

// controls_data addresses these rows by their index and makes three tests of each, one per
// density. A row added here is therefore tested without further changes.
const TDesigned kLayout[] = {
    {"PageControl1", "TPageControl", "Form1", "", {0, 0, 225, 97}, false},
    {"StatusBar1", "TStatusBar", "Form1", "", {0, 101, 227, 19}, false},
    {"Bevel1", "TBevel", "TabSheet1", "", {0, 8, 217, 25}, false},
    {"Label1", "TLabel", "TabSheet1", nullptr, {3, 14, 0, 13}, true},
    {"Label7",
     "TLabel",
     "TabSheet1",
     "Введите предложение и нажмите <Enter>",
     {0, 32, 210, 13},
     false},
    {"Edit1", "TEdit", "TabSheet1", "", {0, 48, 217, 21}, false},
    {"GroupBox2", "TGroupBox", "TabSheet2", "Настройка", {0, 4, 217, 61}, false},
    {"Label4",
     "TLabel",
     "GroupBox2",
     "Количество чисел в одном предложении",
     {8, 16, 206, 13},
     false},
    {"SpinEdit2", "TSpinEdit", "GroupBox2", "3", {8, 32, 57, 22}, false},
    {"Button2", "TButton", "GroupBox2", "Применить", {72, 32, 65, 25}, false},
    {"Button1", "TButton", "GroupBox2", "Восстановить", {140, 32, 73, 25}, false},
    {"Image2", "TImage", "TabSheet3", nullptr, {0, 0, 65, 65}, false},
    {"Label2", "TLabel", "TabSheet3", "Korvella", {72, 0, 77, 13}, true},
    {"Label3", "TLabel", "TabSheet3", "Версия 1.0", {72, 16, 55, 13}, true},
    {"Label5", "TLabel", "TabSheet3", "Автор:Korvella", {72, 32, 125, 13}, true},
    {"Label6", "TLabel", "TabSheet3", "www.korvella.example", {72, 48, 106, 13}, true},
};

// Pixels whose blue clearly outweighs their red and green.
int BluePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The blue must exceed the stronger of the other two by more than 100. Pure blue gives
            // 255 and counts, a grey gives 0, and a pale edge pixel of 160, 160, 255 gives 95 and
            // does not.
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - std::max(c.red(), c.green()) > 100) ++count;
        }
    return count;
}

// The last column holding a pixel darker than the image's top left corner, or -1.
int InkRight(const QImage& image) {
    // The corner pixel stands for the background, so the image must have no ink there. A pixel
    // counts as ink when it is more than 60 grey levels darker, which leaves out faint smoothing
    // at the edges.
    const int background = qGray(image.pixel(0, 0));
    // Searching from the right makes the first hit the answer.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (background - qGray(image.pixel(x, y)) > 60) return x;
    return -1;
}

// Gives the platform type of the control behind a widget. Where there is none, or one of a type
// not listed, it gives the Qt class name, so that a failed comparison shows what was found
// instead.
QString KindOf(QWidget* widget) {
    TControl* w = OwnControl(widget);
    if (w == nullptr) return widget->metaObject()->className();
    if (dynamic_cast<TPageControl*>(w)) return "TPageControl";
    if (dynamic_cast<TStatusBar*>(w)) return "TStatusBar";
    if (dynamic_cast<TBevel*>(w)) return "TBevel";
    if (dynamic_cast<TLabel*>(w)) return "TLabel";
    if (dynamic_cast<TEdit*>(w)) return "TEdit";
    if (dynamic_cast<TGroupBox*>(w)) return "TGroupBox";
    if (dynamic_cast<TSpinEdit*>(w)) return "TSpinEdit";
    if (dynamic_cast<TButton*>(w)) return "TButton";
    if (dynamic_cast<TTabSheet*>(w)) return "TTabSheet";
    if (dynamic_cast<TImage*>(w)) return "TImage";
    return widget->metaObject()->className();
}

// Reads the caption from whichever property the control's type keeps it in. Types without one,
// such as the page control and the bevel, give an empty string, which equals the "" in their rows
// of kLayout.
QString CaptionOf(QWidget* widget) {
    TControl* w = OwnControl(widget);
    if (auto* c = dynamic_cast<TLabel*>(w)) return W(c)->text();
    if (auto* c = dynamic_cast<TGroupBox*>(w)) return W(c)->title();
    if (auto* c = dynamic_cast<TButton*>(w)) return W(c)->text();
    if (auto* c = dynamic_cast<TEdit*>(w)) return W(c)->text();
    if (auto* c = dynamic_cast<TSpinEdit*>(w)) return QString::fromStdString(c->Text());
    if (auto* c = dynamic_cast<TStatusBar*>(w)) return QString::fromStdString(c->SimpleText());
    return {};
}

// Rounds to the nearest pixel: at a text height of 16 a width of 225 becomes 276.92 and so 277,
// and a height of 97 becomes 119.38 and so 119. At 13 the value is unchanged.
int Scaled(int v, int textHeight) { return static_cast<int>(std::lround(v * textHeight / 13.0)); }

}  // namespace

// Each test builds its own window. Those that leave out DoCreate look at what the constructor
// alone has set up, before any sentence is made.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void window_data();
    void window();
    void textFitsItsRows_data();
    void textFitsItsRows();
    void tabs();
    void statusBarFollowsTheBottomEdge();
    void accessibility();
    void aboutPage();
    void windowIcon();
    void entryFonts();
};

void WindowLayoutTest::controls_data() {
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("row");
    // The text height is an expected value, not an input. It agrees with 13 scaled by the density:
    // 16.25 gives 16 at 120, and 19.5 gives 20 at 144.
    for (const auto& [ppi, height] : {std::pair{96, 13}, std::pair{120, 16}, std::pair{144, 20}}) {
        int row = 0;
        for (const TDesigned& d : kLayout) {
            // Names the row after control and density, such as Edit1@120, since each control
            // occurs three times.
            const QByteArray tag = QByteArray(d.name) + '@' + QByteArray::number(ppi);
            QTest::newRow(tag.constData()) << ppi << height << row++;
        }
    }
}

void WindowLayoutTest::controls() {
    QFETCH(int, pixelsPerInch);
    QFETCH(int, textHeight);
    QFETCH(int, row);
    const TDesigned& d = std::span(kLayout)[static_cast<std::size_t>(row)];
    TForm1 form(pixelsPerInch);
    form.DoCreate();
    // Checked before the geometry, because all the expected numbers below are scaled by this
    // height.
    QCOMPARE(form.TextHeight(), textHeight);

    // The search goes through the whole window, so a control with the wrong parent is still found
    // and fails at the parent check.
    auto* w = W(form).findChild<QWidget*>(d.name);
    QVERIFY2(w != nullptr, d.name);
    QCOMPARE(KindOf(w), QString(d.kind));
    QWidget* parent = w->parentWidget();
    // Pages sit in the tab widget's internal stack.
    QCOMPARE(parent->objectName(), QString(d.parent));
    if (d.caption != nullptr) QCOMPARE(CaptionOf(w), QString::fromUtf8(d.caption));

    // Position and size are rounded separately. Edit1 at a text height of 16 is expected at 0, 59
    // with a size of 267 by 26.
    const QRect expected(Scaled(d.rect.left(), textHeight), Scaled(d.rect.top(), textHeight),
                         Scaled(d.rect.width(), textHeight), Scaled(d.rect.height(), textHeight));
    QRect actual = w->geometry();
    if (dynamic_cast<TStatusBar*>(OwnControl(w))) {
        // Bottom-aligned: it sits on the scaled client area's bottom edge.
        QCOMPARE(actual.bottom(), Scaled(120, textHeight) - 1);
        // The two roundings can differ by a pixel. At a text height of 16 the bar is 23 high in a
        // client area of 148, so its top is 125, while 101 scales to 124. The edge was checked
        // above, so the top is set equal here.
        actual.moveTop(expected.top());
    }
    QCOMPARE(actual.topLeft(), expected.topLeft());
    QCOMPARE(actual.height(), expected.height());
    // The kind is asked as well, because a QLabel may also stand behind a control that is not a
    // TLabel.
    if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && KindOf(w) == "TLabel") {
        // Labels are never narrower than their text; a sized-to-text one is exactly as wide.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QCOMPARE(actual.width(), d.sizedToText ? textWidth : std::max(expected.width(), textWidth));
    } else {
        QCOMPARE(actual.width(), expected.width());
    }
}

void WindowLayoutTest::window_data() {
    QTest::addColumn<int>("pixelsPerInch");
    QTest::addColumn<int>("textHeight");
    QTest::newRow("96 dpi") << 96 << 13;
    QTest::newRow("120 dpi") << 120 << 16;
}

// Checks the window as it is before it is shown, so no window manager has had a chance to move or
// resize it.
void WindowLayoutTest::window() {
    QFETCH(int, pixelsPerInch);
    QFETCH(int, textHeight);
    TForm1 form(pixelsPerInch);
    form.DoCreate();
    QCOMPARE(W(form).objectName(), QString("Form1"));
    QCOMPARE(W(form).windowTitle(), QString("Korvella v1.0"));
    // The client area: 227 by 120 at a text height of 13, and 279 by 148 at 16.
    QCOMPARE(W(form).size(), QSize(Scaled(227, textHeight), Scaled(120, textHeight)));
    QCOMPARE(W(form).pos(), QPoint(Scaled(192, textHeight), Scaled(117, textHeight)));
    QCOMPARE(W(form).backgroundRole(), QPalette::Button);
    // The sentence is drawn in blue; the instruction keeps the window-text colour.
    QVERIFY(BluePixels(W(form.Label1)->grab().toImage()) > 0);
    // Shows that the count of blue pixels tells the two labels apart, and that ordinary text
    // drawing adds none.
    QCOMPARE(BluePixels(W(form.Label7)->grab().toImage()), 0);
    // The sentence differs from the other text in colour only.
    QCOMPARE(W(form.Label1)->font(), W(form).font());
    QCOMPARE(W(form.Edit1)->text(), QString());
    QCOMPARE(form.StatusBar1->SimpleText(), std::string());
    QCOMPARE(W(form.PageControl1)->currentWidget(), W(form.TabSheet1));
    // The bevel is behind the sentence: made first among the page's children.
    const auto children = W(form.TabSheet1)->children();
    // Qt paints later siblings over earlier ones, so the order of the children decides what covers
    // what.
    QVERIFY(children.indexOf(W(form.Bevel1)) < children.indexOf(W(form.Label1)));
    // FormCreate made the first sentence of three numbers.
    KORVELLA_VERIFY_SENTENCE(W(form.Label1)->text(), 3);
}

void WindowLayoutTest::textFitsItsRows_data() {
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi") << 120;
    QTest::newRow("144 dpi") << 144;
}

void WindowLayoutTest::textFitsItsRows() {
    // The labels are one text height tall: the window's font must fill that row without
    // spilling out of it, at every density.
    QFETCH(int, pixelsPerInch);
    TForm1 form(pixelsPerInch);
    const QFontMetrics metrics(W(form.Label7)->font());
    // A taller font would be clipped, as the labels have exactly this height.
    QVERIFY2(metrics.height() <= form.TextHeight(), qPrintable(QString::number(metrics.height())));
    // At least four fifths, written without division. For a row of 13 the font must be 11 or more,
    // since 10 * 5 is 50 and falls short of 52.
    QVERIFY2(metrics.height() * 5 >= form.TextHeight() * 4,
             qPrintable(QString::number(metrics.height())));
}

// The order of the pages matters: other tests pick the tabs by index.
void WindowLayoutTest::tabs() {
    TForm1 form;
    QCOMPARE(W(form.PageControl1)->count(), 3);
    QCOMPARE(W(form.PageControl1)->widget(0), W(form.TabSheet1));
    QCOMPARE(W(form.PageControl1)->widget(1), W(form.TabSheet2));
    QCOMPARE(W(form.PageControl1)->widget(2), W(form.TabSheet3));
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    // All three tabs fit in the designed width, without scroll buttons.
    QTabBar* bar = W(form.PageControl1)->tabBar();
    // The right edge of the last tab is enough, since the tabs stand side by side from the left.
    QVERIFY(bar->tabRect(2).right() < W(form.PageControl1)->width());
}

// The pages stay as designed while the status line moves with the bottom edge and stretches with
// the width. At 400 by 300 it lies at 0, 281 and is 400 wide.
void WindowLayoutTest::statusBarFollowsTheBottomEdge() {
    TForm1 form;
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    // The status line's grip is there to drag the window's corner with.
    auto* grip = W(form.StatusBar1)->findChild<QSizeGrip*>();
    QVERIFY(grip != nullptr);
    QVERIFY(grip->isVisible());
    const QRect pages = W(form.PageControl1)->geometry();
    // One generous size, one a single pixel taller than the least height, and the least size
    // itself.
    for (const QSize size : {QSize(400, 300), QSize(260, 121), QSize(227, 120)}) {
        W(form).resize(size);
        // The window system may apply a new size later, so this is retried; the children are
        // compared after it has settled.
        QTRY_COMPARE(W(form).size(), size);
        QCOMPARE(W(form.StatusBar1)->geometry(), QRect(0, size.height() - 19, size.width(), 19));
        QCOMPARE(W(form.PageControl1)->geometry(), pages);
    }
    // The designed size is the least: smaller, the status line would run over the pages.
    W(form).resize(150, 90);
    QTRY_COMPARE(W(form).size(), QSize(227, 120));
    // At the least size the line starts at 101 and the pages end at 96, so they do not touch.
    QVERIFY(W(form.StatusBar1)->geometry().top() >= pages.bottom());
}

void WindowLayoutTest::accessibility() {
    TForm1 form;
    form.DoCreate();
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    // The status line is empty at first and would give a screen reader nothing to read.
    form.SetStatus("You time is:...");

    // Returns the object names of the widgets that label the given one, as assistive programs see
    // them.
    auto labelledBy = [](QWidget* w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        QStringList names;
        for (const auto& [other, relation] : iface->relations(QAccessible::Label))
            names << other->object()->objectName();
        return names;
    };
    // The whole list is compared: the box has this one label and no other.
    QCOMPARE(labelledBy(W(form.Edit1)), QStringList{"Label7"});
    // Inside a group box, the box's title labels it too.
    QVERIFY(labelledBy(W(form.SpinEdit2)).contains("Label4"));

    auto name = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // The accessible name comes from the linked label, so it follows that label's text.
    QCOMPARE(name(W(form.Edit1)), W(form.Label7)->text());
    QCOMPARE(name(W(form.SpinEdit2)), W(form.Label4)->text());
    QCOMPARE(name(W(form.Label1)), W(form.Label1)->text());
    QCOMPARE(name(W(form.Label7)), W(form.Label7)->text());
    QCOMPARE(name(W(form.Button1)), QString("Восстановить"));
    QCOMPARE(name(W(form.Button2)), QString("Применить"));
    QCOMPARE(name(W(form.GroupBox2)), QString("Настройка"));

    // The status line's text and the count box's value are readable.
    auto* status = W(form.StatusBar1)->findChild<QLabel*>("SimpleText");
    QVERIFY(status != nullptr);
    QCOMPARE(name(status), QString("You time is:..."));
    // A screen reader reads the count box's value as a number: the count, 3.
    QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(W(form.SpinEdit2));
    QVERIFY(spin->valueInterface() != nullptr);
    QCOMPARE(spin->valueInterface()->currentValue().toInt(), 3);
    // The interface obtained earlier must report the new value, so it reads the box rather than a
    // copy.
    form.SpinEdit2->SetText("12");
    QCOMPARE(spin->valueInterface()->currentValue().toInt(), 12);
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(W(form.Edit1));
    // Text with several full stops is no number and must be read out as it was typed.
    W(form.Edit1)->setText("12.5.");
    QCOMPARE(edit->textInterface()->text(0, edit->textInterface()->characterCount()),
             QString("12.5."));

    // Tab captions are readable on the page list.
    QAccessibleInterface* pages =
        QAccessible::queryAccessibleInterface(W(form.PageControl1)->tabBar());
    // The tab bar has other children too, such as its scroll buttons, so only those with the role
    // of a tab are collected.
    QStringList tabNames;
    for (int i = 0; i < pages->childCount(); ++i)
        if (pages->child(i)->role() == QAccessible::PageTab)
            tabNames << pages->child(i)->text(QAccessible::Name);
    QCOMPARE(tabNames, (QStringList{"Korvella", "Настройка", "О программе"}));
}

void WindowLayoutTest::aboutPage() {
    // The version is what follows the first space in Label3: "Версия 1.0" gives "1.0", and with
    // Label2 that makes "Korvella v1.0", the window's title.
    TForm1 form;
    // The name and version agree with the window's caption.
    QCOMPARE(W(form.Label2)->text() + " v" + W(form.Label3)->text().section(' ', 1),
             W(form).windowTitle());
    QVERIFY(W(form.Label5)->text().startsWith("Автор:"));
    // There is no space after the colon, and the caption must stay that way.
    QVERIFY(!W(form.Label5)->text().startsWith("Автор: "));
    // Captions are shown as they stand: markup is drawn as text, not obeyed.
    const QString markup("<b>www</b>");
    form.Label6->SetCaption(markup.toStdString());
    // Obeyed as markup, the caption would draw only "www" and its ink would end far to the left.
    // The 3 pixels allow for the blank edge of the last character.
    QVERIFY(InkRight(W(form.Label6)->grab().toImage()) >=
            W(form.Label6)->fontMetrics().horizontalAdvance(markup) - 3);
    for (QLabel* label : {W(form.Label2), W(form.Label3), W(form.Label5), W(form.Label6)})
        QCOMPARE(label->font(), W(form).font());

    const QPixmap picture = W(form.Image2)->pixmap();
    // Smaller than its control of 65 by 65, which leaves a strip at the right and bottom to show
    // that it is not stretched.
    QCOMPARE(picture.size(), QSize(62, 62));
    const QImage image = picture.toImage();
    // Opaque and in full colour, so the pixels on the screen can be compared directly with those
    // of the picture.
    QVERIFY(!image.hasAlphaChannel());
    QVERIFY(image.depth() >= 24);

    // Drawn unscaled at the top left corner: the picture's corner pixel lands on the widget's.
    W(form.PageControl1)->setCurrentWidget(W(form.TabSheet3));
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    const QImage shown = W(form.Image2)->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), image.pixelColor(0, 0));
    // The last pixel of the picture. Drawn stretched or centred, the picture would not have it at
    // the same place.
    QCOMPARE(shown.pixelColor(61, 61), image.pixelColor(61, 61));
    QCOMPARE(shown.pixelColor(30, 40), image.pixelColor(30, 40));
    // Beyond the picture the window's own colour must show through.
    QCOMPARE(shown.pixelColor(63, 63), W(form).palette().color(QPalette::Window));
}

void WindowLayoutTest::windowIcon() {
    TForm1 form;
    // The window has to offer this size itself, not merely one that could be scaled to it.
    QVERIFY(W(form).windowIcon().availableSizes().contains(QSize(32, 32)));
    const QImage icon(QFINDTESTDATA("../../../packaging/icons/32x32/korvella.png"));
    // A picture that was not found loads as an empty image of size 0 by 0, so this check reports a
    // missing file too.
    QCOMPARE(icon.size(), QSize(32, 32));
    // The icon file must keep a palette of at most 16 colours; saving it again in full colour
    // would fail here.
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() <= 16);
}

// The entry and count boxes draw in the window's face; the menus they open are windows of their
// own, in the desktop's font, as every other program's are.
void WindowLayoutTest::entryFonts() {
    // Taken before the window exists, so a change that building it made to the application's font
    // would show.
    const QFont desktop = QApplication::font();
    TForm1 form(96);
    const QFont face = W(form).font();
    // The comparisons below tell nothing if both fonts are the same, so this is settled first.
    QVERIFY(face != desktop);
    // The window's face must be set on the window and not on the application, or the menus would
    // take it over.
    QCOMPARE(QApplication::font(), desktop);
    // The count box keeps its text in a line edit of its own, which has to be given the face as
    // well.
    for (QLineEdit* edit : {W(form.Edit1), W(form.SpinEdit2)->findChild<QLineEdit*>()}) {
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->font(), face);
        // The caller owns the menu that Qt makes here, so the pointer deletes it at the end of
        // each round.
        const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QCOMPARE(menu->font().family(), desktop.family());
        // Compares the size actually used, in pixels, which works whether a font was given in
        // points or in pixels.
        QCOMPARE(menu->fontInfo().pixelSize(), QFontInfo(desktop).pixelSize());
    }
}

// As in the behaviour test, this makes the main() with the QApplication that the windows need.
QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
