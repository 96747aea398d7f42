// Korvella's main window: the practice, settings and about pages and the status line.
//
// TForm1 lays its controls out at their designed places, forwards the entry box's events to
// the drill controller, and lends the controller its labels, entry box, count box and status
// line through IDrillView. On the practice page, Label1 is the sentence (blue, in the raised
// frame Bevel1), Label7 the instruction above the entry box Edit1, where the sentence is typed.
// On the settings page, SpinEdit2 is the count box, named by Label4; Button1 ("Восстановить")
// restores the count to 3, and Button2 ("Применить") has no handler by design: a click only
// moves the focus to it. The about page shows the picture Image2 beside the program's name
// (Label2), version (Label3), author (Label5) and web address (Label6). StatusBar1 shows the
// timing message. Only the platform layer is used: no toolkit header is reachable from here.
#pragma once

#include <cstdint>
#include <string>

#include "drill/DrillController.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"

namespace korvella::window {

class TForm1 final : public platform::TForm, public drill::IDrillView {
public:
    explicit TForm1(int pixelsPerInch = 0);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1() override;

    // Owned by their parents, and so by the window, for the whole run.
    platform::TPageControl* PageControl1 = nullptr;
    platform::TTabSheet* TabSheet1 = nullptr;
    platform::TBevel* Bevel1 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label7 = nullptr;
    platform::TEdit* Edit1 = nullptr;
    platform::TTabSheet* TabSheet2 = nullptr;
    platform::TGroupBox* GroupBox2 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TSpinEdit* SpinEdit2 = nullptr;
    platform::TButton* Button2 = nullptr;
    platform::TButton* Button1 = nullptr;
    platform::TTabSheet* TabSheet3 = nullptr;
    platform::TImage* Image2 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TLabel* Label5 = nullptr;
    platform::TLabel* Label6 = nullptr;
    platform::TStatusBar* StatusBar1 = nullptr;

    void FormCreate();
    void Edit1Enter();
    void Edit1KeyPress(char32_t key);
    void Edit1Change();
    void Button1Click();

    // IDrillView
    [[nodiscard]] std::string GetSentence() const override;
    void SetSentence(const std::string& text) override;
    [[nodiscard]] std::string GetEntry() const override;
    void SetEntry(const std::string& text) override;
    [[nodiscard]] std::int32_t GetCount() const override;
    void SetStatus(const std::string& text) override;

private:
    void BuildPracticePage();
    void BuildSettingsPage();
    void BuildAboutPage();
    // Screen readers hear a new sentence, and the timing message after a completion, once the
    // event that made them is handled: the controller's steps arrive as one message.
    void QueueAnnouncement();
    void Announce();

    drill::TDrillController m_drill;
    bool m_announcementQueued = false;
    bool m_statusChanged = false;
};

}  // namespace korvella::window
