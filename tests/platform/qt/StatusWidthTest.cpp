// The status line's room, as Qt draws it: in locales whose long time is wide, or written in
// scripts of their own, the widest timing message the locale can write shows whole. The widest
// is found here the exact way, every one of the locale's texts laid out whole; the window
// works it out more cheaply and must never come out narrower.
#include <QtTest>

#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX, not <clocale>

#include <string>
#include <vector>

#include "drill/DrillController.h"
#include "platform/qt/QtWidgets.h"
#include "window/Unit1.h"

using korvella::drill::TDrillController;
using korvella::platform::qt::test::W;
using korvella::window::TForm1;

namespace {

bool Installed(const QByteArray& locale) {
    locale_t loaded = newlocale(LC_ALL_MASK, locale.constData(), nullptr);
    if (loaded == nullptr) return false;
    freelocale(loaded);
    return true;
}

// The columns of `image` that hold ink: a pixel clearly apart from the background, which the
// label shows in its last column (it reserves room after its text).
int LastInkColumn(const QImage& image) {
    const QColor background = image.pixelColor(image.width() - 1, 0);
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) >
                96)
                last = x;
        }
    return last;
}

}  // namespace

class StatusWidthTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qputenv("LC_ALL", "C.UTF-8"); }
    void widestShowsWhole_data();
    void widestShowsWhole();
};

void StatusWidthTest::widestShowsWhole_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<int>("dpi");
    QTest::newRow("C") << QByteArray("C.UTF-8") << 96;
    QTest::newRow("en-US") << QByteArray("en_US.UTF-8") << 96;
    QTest::newRow("ru-RU") << QByteArray("ru_RU.UTF-8") << 96;
    // Arabic markers after the time, right to left, in a face of their own.
    QTest::newRow("ar-EG") << QByteArray("ar_EG.UTF-8") << 96;
    QTest::newRow("ar-EG, 144 dpi") << QByteArray("ar_EG.UTF-8") << 144;
    // Japanese markers before the time, from a fallback face.
    QTest::newRow("ja-JP") << QByteArray("ja_JP.UTF-8") << 96;
    QTest::newRow("ko-KR") << QByteArray("ko_KR.UTF-8") << 96;
    // Tamil markers, far wider than the designed window.
    QTest::newRow("ta-IN") << QByteArray("ta_IN.UTF-8") << 96;
    QTest::newRow("lzh-TW") << QByteArray("lzh_TW.UTF-8") << 96;
    // Greek markers, written in a charset of their own.
    QTest::newRow("el-GR") << QByteArray("el_GR.ISO-8859-7") << 96;
}

void StatusWidthTest::widestShowsWhole() {
    QFETCH(QByteArray, locale);
    QFETCH(int, dpi);
    QVERIFY2(Installed(locale), locale + " is not installed (bash scripts/deps.sh test)");
    // The window reads the user's locale from the environment as it is made.
    qputenv("LC_ALL", locale);
    // Every message the status line must have room for, written out whole.
    std::vector<std::string> texts;
    for (const std::string& stamp : TDrillController::WidestStamps())
        texts.push_back(TDrillController::StatusText(stamp, stamp));
    TForm1 form(dpi);
    W(form).show();
    QVERIFY(QTest::qWaitForWindowExposed(&W(form)));
    auto* shown = W(form.StatusBar1)->findChild<QLabel*>(QStringLiteral("SimpleText"));
    QVERIFY(shown != nullptr);

    const QFontMetrics metrics(shown->font());
    int widest = -1;
    QString widestText;
    for (const std::string& text : texts) {
        const QString q = QString::fromStdString(text);
        const int width = metrics.horizontalAdvance(q);
        if (width > widest) {
            widest = width;
            widestText = q;
        }
    }
    QVERIFY(texts.size() > 100);
    form.StatusBar1->SetSimpleText(widestText.toStdString());
    QCoreApplication::processEvents();
    QVERIFY2(shown->contentsRect().width() >= widest,
             qPrintable(QStringLiteral("%1 px for \"%2\", %3 px wide")
                            .arg(shown->contentsRect().width())
                            .arg(widestText)
                            .arg(widest)));
    // Drawn whole: its ink ends before the label's last column.
    const QImage image = shown->grab().toImage();
    const int ink = LastInkColumn(image);
    QVERIFY2(ink >= 0, "the text draws");
    QVERIFY2(ink < image.width() - 1,
             qPrintable(QStringLiteral("ink up to column %1 of %2").arg(ink).arg(image.width())));
}

QTEST_MAIN(StatusWidthTest)
#include "StatusWidthTest.moc"
