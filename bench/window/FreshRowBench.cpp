// The first digit typed into a freshly dealt row, in a shown window: the key, the entry box's
// change, the sentence scrolled to the next number and the repaint, at count 3, 100 and 1000.
// Each round completes a row (not timed), which deals a fresh one, then times its first digit.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/QtControls.h"
#include "window/Unit1.h"

namespace {

using korvella::platform::qt::WidgetOf;

void Send(QWidget& widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeypadModifier, text);
    QApplication::sendEvent(&widget, &release);
}

double MedianMicroseconds(korvella::window::TForm1& form, int count, int rounds) {
    QWidget& edit = WidgetOf(*form.Edit1);
    form.SpinEdit2->SetValue(count);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i <= rounds; ++i) {
        // Completing the row on show deals a fresh one of `count` numbers.
        form.Edit1->SetText(form.Label1->Caption());
        Send(edit, Qt::Key_Enter, QStringLiteral("\r"));
        QApplication::processEvents();
        const std::string row = form.Label1->Caption();
        if (!form.Edit1->Text().empty() || row.empty()) {
            // Nothing fresh to type into: a figure from here would measure something else.
            std::cerr << "no fresh row at count " << count << "\n";
            std::exit(EXIT_FAILURE);
        }
        const char first = row.front();
        QElapsedTimer timer;
        timer.start();
        Send(edit, static_cast<Qt::Key>(Qt::Key_0 + (first - '0')), QString(QChar(first)));
        // What the event loop repaints once the key is handled, drawn before the clock stops.
        QApplication::processEvents();
        WidgetOf(form).repaint();
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
        if (i > 0) samples.push_back(elapsed);  // the first round warms caches up
        if (form.Edit1->Text() != std::string(1, first)) std::cerr << "the digit was not typed\n";
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    korvella::window::TForm1 form;
    form.DoCreate();
    WidgetOf(form).show();
    WidgetOf(form).activateWindow();
    QApplication::processEvents();
    std::vector<double> medians;
    for (const int count : {3, 100, 1000}) {
        medians.push_back(MedianMicroseconds(form, count, rounds));
        std::cout << std::fixed << std::setprecision(1) << "first digit of a fresh row, count "
                  << count << ": median " << medians.back() << " us (" << rounds << " rounds)\n";
    }
    std::cout << std::setprecision(2) << "ratio to count 3: count 100 " << medians[1] / medians[0]
              << "x, count 1000 " << medians[2] / medians[0] << "x\n";
    return 0;
}
