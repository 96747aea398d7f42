// The pictures the window shows are, pixel for pixel, the committed PNG artwork: the program
// compiles them in as raw pixels, and this decodes the PNGs with Qt to compare.
#include <QtTest>

#include "platform/qt/QtWidgets.h"
#include "window/Unit1.h"

using korvella::platform::qt::test::W;
using korvella::window::TForm1;

namespace {

// A PNG of the repository, by its path there.
QImage CommittedPng(const char* name) {
    const QString path = QFINDTESTDATA(QStringLiteral("../../../") + name);
    QImage image(path);
    if (image.isNull()) qWarning("cannot read %s", name);
    return image;
}

// Where two pictures of one format and size first differ, or an empty text.
QString FirstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16, QChar(u'0'))
                    .arg(expected.pixel(x, y), 8, 16, QChar(u'0'));
    return {};
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void aboutPicture_data();
    void aboutPicture();
    void windowIcon();
};

void PicturesTest::aboutPicture_data() {
    QTest::addColumn<int>("pixelsPerInch");
    QTest::newRow("96 dpi") << 96;
    // The control grows with the text; the picture keeps its own size.
    QTest::newRow("144 dpi") << 144;
}

// What the about page draws: the PNG unscaled at the top left, the window's colour beside it.
void PicturesTest::aboutPicture() {
    QFETCH(int, pixelsPerInch);
    const QImage png =
        CommittedPng("src/window/images/about.png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), QSize(62, 62));
    TForm1 form(pixelsPerInch);
    W(form.PageControl1)->setCurrentWidget(W(form.TabSheet3));
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    const QImage shown = W(form.Image2)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown.width() > 62 && shown.height() > 62);
    const QString difference = FirstDifference(shown.copy(0, 0, 62, 62), png);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const QRgb window = W(form).palette().color(QPalette::Window).rgb();
    for (int x = 0; x < shown.width(); ++x) QCOMPARE(shown.pixel(x, 62), window);
    for (int y = 0; y < shown.height(); ++y) QCOMPARE(shown.pixel(62, y), window);
}

// The window icon is the 32 x 32 PNG, transparency included, and nothing else.
void PicturesTest::windowIcon() {
    const QImage png = CommittedPng("packaging/icons/32x32/korvella.png");
    QCOMPARE(png.format(), QImage::Format_Indexed8);
    TForm1 form;
    QCOMPARE(W(form).windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage shown =
        W(form).windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QString difference = FirstDifference(shown, png.convertToFormat(QImage::Format_ARGB32));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
