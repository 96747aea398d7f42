// Korvella: a drill for typing numbers on the numeric keypad.
#include "platform/Forms.h"
#include "window/Unit1.h"

int main() {
    korvella::platform::TApplication application;
    application.Initialize();
    korvella::window::TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    return application.Run();
}
