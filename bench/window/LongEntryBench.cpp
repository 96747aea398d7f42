// The cost of a very long text in the entry box (1 MB pasted), beside a bare QLineEdit with its
// length limit lifted: the median time of one keystroke at the end of the text with the box's
// repaint, and the CPU share of the idle, focused window (the cursor blinks).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <limits>
#include <vector>

#include "platform/qt/QtControls.h"
#include "window/Unit1.h"

namespace {

using korvella::platform::qt::WidgetOf;

QString LongText() {
    QString text;
    const qsizetype size = 1 << 20;
    text.reserve(size);
    while (text.size() < size) text += QStringLiteral("512.7.348.");
    text.truncate(size);
    return text;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Median milliseconds of one typed digit with the box repainted.
double KeystrokeMilliseconds(QLineEdit& box, int rounds) {
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"));
        QApplication::sendEvent(&box, &release);
        box.repaint();
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The share of one core the event loop takes over `seconds` with the box focused and idle.
double IdleCpuShare(double seconds) {
    const double start = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (CpuSeconds() - start) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

void Report(const char* what, QLineEdit& box, QWidget& window) {
    window.show();
    window.activateWindow();
    box.setFocus();
    box.setText(LongText());
    box.end(false);
    QApplication::processEvents();
    const double keystroke = KeystrokeMilliseconds(box, 21);
    const double idle = IdleCpuShare(3.0);
    std::cout << std::left << std::setw(34) << what << std::right << std::fixed
              << std::setprecision(2) << " keystroke " << std::setw(8) << keystroke
              << " ms (median of 21)   idle focused " << std::setprecision(1) << std::setw(5)
              << 100.0 * idle << " % of a core\n";
    window.hide();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::cout << "1 MB (" << (1 << 20) << " characters) in the box\n";
    {
        QWidget window;
        window.resize(227, 120);
        QLineEdit bare(&window);
        bare.setGeometry(0, 48, 217, 21);
        bare.setMaxLength(std::numeric_limits<int>::max());
        Report("bare QLineEdit, no length limit", bare, window);
    }
    {
        korvella::window::TForm1 form;
        form.DoCreate();
        QLineEdit& edit = korvella::platform::ImplOf<korvella::platform::qt::TQtEdit>(*form.Edit1);
        Report("Korvella's entry box", edit, WidgetOf(form));
    }
    return 0;
}
