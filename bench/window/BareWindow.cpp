// A bare Qt window holding the same kinds of widgets as Korvella's, at the same places: the
// yardstick for Korvella's start-up time and memory. Its pictures are the program's own
// compiled-in pixels, made into pixmaps the same way.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include "art/Pictures.h"

namespace {

// A compiled-in drawing, as the program shows it (its pixels are Qt's ARGB32).
QImage Picture(const korvella::platform::TBitmap& bitmap) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): QImage reads bytes
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels), bitmap.Width, bitmap.Height,
                  static_cast<qsizetype>(bitmap.Width) * 4, QImage::Format_ARGB32);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare v1.0");
    window.move(192, 117);
    window.resize(227, 120);
    window.setWindowIcon(QIcon(QPixmap::fromImage(Picture(korvella::art::Icon()[0]))));
    auto* pages = new QTabWidget(&window);
    pages->setGeometry(0, 0, 225, 97);
    auto* practice = new QWidget;
    pages->addTab(practice, "Korvella");
    auto* bevel = new QFrame(practice);
    bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    bevel->setGeometry(0, 8, 217, 25);
    auto* sentence = new QLabel("512.7.348.", practice);
    sentence->setGeometry(3, 14, 60, 13);
    auto* instruction = new QLabel("Введите предложение и нажмите <Enter>", practice);
    instruction->setGeometry(0, 32, 210, 13);
    auto* entry = new QLineEdit(practice);
    entry->setGeometry(0, 48, 217, 21);
    auto* settings = new QWidget;
    pages->addTab(settings, "Настройка");
    auto* group = new QGroupBox("Настройка", settings);
    group->setGeometry(0, 4, 217, 61);
    (new QLabel("Количество чисел в одном предложении", group))->setGeometry(8, 16, 206, 13);
    auto* count = new QSpinBox(group);
    count->setGeometry(8, 32, 57, 22);
    (new QPushButton("Применить", group))->setGeometry(72, 32, 65, 25);
    (new QPushButton("Восстановить", group))->setGeometry(140, 32, 73, 25);
    auto* about = new QWidget;
    pages->addTab(about, "О программе");
    auto* picture = new QLabel(about);
    picture->setGeometry(0, 0, 65, 65);
    picture->setPixmap(QPixmap::fromImage(Picture(korvella::art::About()[0])));
    int top = 0;
    for (const char* text : {"Korvella", "Версия 1.0", "Автор:Korvella", "www.korvella.example"}) {
        (new QLabel(text, about))->setGeometry(72, top, 120, 13);
        top += 16;
    }
    auto* status = new QStatusBar(&window);
    status->setGeometry(0, 101, 227, 19);
    status->addWidget(new QLabel(&window), 1);
    entry->setFocus();
    window.show();
    return app.exec();
}
