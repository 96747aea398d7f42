// Time for one completion in a shown window: Enter in the entry box, the new sentence, the
// status line and a full repaint, at count 3 and at the largest count the program builds.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <vector>

#include "drill/Sentence.h"
#include "platform/qt/QtControls.h"
#include "window/Unit1.h"

namespace {

using korvella::platform::qt::WidgetOf;

enum class TRepaint { DirtyRegions, WholeWindow };

// Median time of one completion; the repaint is either the event loop's (only what changed) or
// a forced repaint of the whole window.
double MedianMicroseconds(korvella::window::TForm1& form, int count, int rounds, TRepaint how) {
    form.SpinEdit2->SetValue(count);
    // One completion brings a sentence of the new count.
    form.Edit1->SetText(form.Label1->Caption());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&WidgetOf(*form.Edit1), &enter);
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        form.Edit1->SetText(form.Label1->Caption());
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&WidgetOf(*form.Edit1), &press);
        if (how == TRepaint::WholeWindow) {
            WidgetOf(form).repaint();
        } else {
            QApplication::processEvents();
        }
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        if (!form.Edit1->Text().empty()) std::cerr << "the completion did not happen\n";
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvella::window::TForm1 form;
    form.DoCreate();
    WidgetOf(form).show();
    WidgetOf(form).activateWindow();
    QApplication::processEvents();
    for (const int count : {3, korvella::drill::kMaxSentenceCount}) {
        const double dirty = MedianMicroseconds(form, count, 300, TRepaint::DirtyRegions);
        const double whole = MedianMicroseconds(form, count, 300, TRepaint::WholeWindow);
        std::cout << std::fixed << std::setprecision(1) << "completion in a shown window, count "
                  << count << ": median " << dirty << " us with the event loop's repaint, " << whole
                  << " us repainting the whole window (300 rounds each)\n";
    }
    return 0;
}
