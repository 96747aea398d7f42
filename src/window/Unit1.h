// Korvella's main window: the practice, settings and about pages and the status line.
//
// TForm1 lays its controls out at their designed places, forwards the entry box's events to
// the drill controller, and lends the controller its labels, entry box, count box and status
// line through IDrillView.
#pragma once

#include <cstdint>
#include <string>

#include "drill/DrillController.h"
#include "platform/Accessibility.h"
#include "platform/ComCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"

namespace korvella::window {

using namespace korvella::platform;

class TForm1 final : public TForm, public drill::IDrillView {
public:
    explicit TForm1(int pixelsPerInch = 0);
    ~TForm1() override;

    // Owned by the window (Qt parents) for the whole run.
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TBevel* Bevel1;
    TLabel* Label1;
    TLabel* Label7;
    TEdit* Edit1;
    TTabSheet* TabSheet2;
    TGroupBox* GroupBox2;
    TLabel* Label4;
    TSpinEdit* SpinEdit2;
    TButton* Button2;
    TButton* Button1;
    TTabSheet* TabSheet3;
    TImage* Image2;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label5;
    TLabel* Label6;
    TStatusBar* StatusBar1;

    void FormCreate();
    void Edit1Enter();
    void Edit1KeyPress(char32_t key);
    void Button1Click();

    // IDrillView
    [[nodiscard]] std::string GetSentence() const override;
    void SetSentence(const std::string& text) override;
    [[nodiscard]] std::string GetEntry() const override;
    void SetEntry(const std::string& text) override;
    [[nodiscard]] std::int32_t GetCount() const override;
    void SetStatus(const std::string& text) override;

    [[nodiscard]] const drill::TDrillController& Controller() const noexcept { return m_drill; }

private:
    void BuildPracticePage();
    void BuildSettingsPage();
    void BuildAboutPage();
    // Screen readers hear a new sentence, and the timing message after a completion, once the
    // event that made them is handled: the controller's steps arrive as one message.
    void QueueAnnouncement();
    void Announce();

    drill::TDrillController m_drill;
    TAnnouncer* m_announcer = nullptr;
    bool m_announcementQueued = false;
    bool m_statusChanged = false;
};

}  // namespace korvella::window
