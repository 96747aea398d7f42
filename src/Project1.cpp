// Korvella: a drill for typing numbers on the numeric keypad.
#include "KorvellaInfo.h"
#include "platform/Forms.h"
#include "window/Unit1.h"

int main() {
    namespace info = korvella::info;
    korvella::platform::TApplication application(
        {std::string(info::kName), std::string(info::kExeName), std::string(info::kAppId),
         std::string(info::kNoDisplayHint)});
    application.Initialize();
    korvella::window::TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    return application.Run();
}
