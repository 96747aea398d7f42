#include "window/Unit1.h"

#include <utility>

#include "KorvellaInfo.h"
#include "art/Pictures.h"

namespace korvella::window {

using platform::clBlue;
using platform::clBtnFace;
using platform::TAlign;
using platform::TBevel;
using platform::TButton;
using platform::TEdit;
using platform::TFramedTexts;
using platform::TGroupBox;
using platform::TImage;
using platform::TLabel;
using platform::TPageControl;
using platform::TSpinEdit;
using platform::TStatusBar;
using platform::TTabSheet;

TForm1::TForm1(int pixelsPerInch) : TForm("Form1", pixelsPerInch), m_drill(*this) {
    SetCaption(std::string(info::kName) + " v" + std::string(info::kVersion));
    SetBounds(192, 117, 235, 148);
    SetColor(clBtnFace);
    SetFont("MS Sans Serif", 8);
    SetIcon(art::Icon());

    PageControl1 = new TPageControl(*this, "PageControl1");
    PageControl1->SetBounds(0, 0, 225, 97);
    PageControl1->SetTabOrder(0);
    BuildPracticePage();
    BuildSettingsPage();
    BuildAboutPage();
    PageControl1->SetActivePage(TabSheet1);

    StatusBar1 = new TStatusBar(*this, "StatusBar1");
    StatusBar1->SetBounds(0, 101, 227, 19);
    StatusBar1->SetAlign(TAlign::alBottom);
    // Room for the widest timing message the user's locale can write: its long time format may
    // not fit the designed width. One frame around many stamps: only the few that can be the
    // widest are written out as messages.
    StatusBar1->ReserveWidthFor([] {
        return TFramedTexts(drill::TDrillController::StatusFrame(),
                            drill::TDrillController::WidestStamps());
    });

    SetActiveControl(Edit1);
    OnCreate = [this] { FormCreate(); };
}

TForm1::~TForm1() { m_drill.Finish(); }

void TForm1::BuildPracticePage() {
    TabSheet1 = new TTabSheet(*PageControl1, "TabSheet1");
    TabSheet1->SetCaption("Korvella");

    // Made first so that it is drawn behind the sentence.
    Bevel1 = new TBevel(*TabSheet1, "Bevel1");
    Bevel1->SetBounds(0, 8, 217, 25);

    Label1 = new TLabel(*TabSheet1, "Label1");
    Label1->SetBounds(3, 14, 0, 13);
    Label1->SetFontColor(clBlue);
    // A row longer than the frame shows the part being typed, within the frame's edges.
    Label1->SetMaxWidth(217 - 2 * 3);

    Label7 = new TLabel(*TabSheet1, "Label7");
    Label7->SetAutoSize(false);
    Label7->SetBounds(0, 32, 210, 13);
    Label7->SetCaption("Введите предложение и нажмите <Enter>");

    Edit1 = new TEdit(*TabSheet1, "Edit1");
    Edit1->SetBounds(0, 48, 217, 21);
    Edit1->SetTabOrder(0);
    Edit1->OnEnter = [this] { Edit1Enter(); };
    Edit1->OnKeyPress = [this](char32_t key) { Edit1KeyPress(key); };
    Edit1->OnChange = [this] { Edit1Change(); };
    // Screen readers announce the entry box by the instruction above it.
    Label7->SetFocusControl(Edit1);
}

void TForm1::BuildSettingsPage() {
    TabSheet2 = new TTabSheet(*PageControl1, "TabSheet2");
    TabSheet2->SetCaption("Настройка");

    GroupBox2 = new TGroupBox(*TabSheet2, "GroupBox2");
    GroupBox2->SetBounds(0, 4, 217, 61);
    GroupBox2->SetCaption("Настройка");
    GroupBox2->SetTabOrder(0);

    Label4 = new TLabel(*GroupBox2, "Label4");
    Label4->SetAutoSize(false);
    Label4->SetBounds(8, 16, 206, 13);
    Label4->SetCaption("Количество чисел в одном предложении");

    SpinEdit2 = new TSpinEdit(*GroupBox2, "SpinEdit2");
    SpinEdit2->SetBounds(8, 32, 57, 22);
    SpinEdit2->SetMinValue(0);
    SpinEdit2->SetMaxValue(0);
    SpinEdit2->SetIncrement(1);
    SpinEdit2->SetValue(3);
    SpinEdit2->SetTabOrder(0);
    Label4->SetFocusControl(SpinEdit2);

    Button2 = new TButton(*GroupBox2, "Button2");
    Button2->SetBounds(72, 32, 65, 25);
    Button2->SetCaption("Применить");
    Button2->SetTabOrder(2);

    Button1 = new TButton(*GroupBox2, "Button1");
    Button1->SetBounds(140, 32, 73, 25);
    Button1->SetCaption("Восстановить");
    Button1->SetTabOrder(1);
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm1::BuildAboutPage() {
    TabSheet3 = new TTabSheet(*PageControl1, "TabSheet3");
    TabSheet3->SetCaption("О программе");

    Image2 = new TImage(*TabSheet3, "Image2");
    Image2->SetBounds(0, 0, 65, 65);
    Image2->SetPicture(art::About());
    Image2->SetAccessibleName("Korvella — цифровая клавиатура");

    const auto label = [this](const char* name, int top, const std::string& caption) {
        auto* l = new TLabel(*TabSheet3, name);
        l->SetBounds(72, top, 0, 13);
        l->SetCaption(caption);
        return l;
    };
    Label2 = label("Label2", 0, std::string(info::kName));
    Label3 = label("Label3", 16, "Версия " + std::string(info::kVersion));
    Label5 = label("Label5", 32, "Автор:Korvella");
    // Plain text, not a link: nothing on this page reacts to the user.
    Label6 = label("Label6", 48, "www.korvella.example");
}

void TForm1::FormCreate() { m_drill.Start(); }

void TForm1::Edit1Enter() { m_drill.EntryEnter(); }

void TForm1::Edit1KeyPress(char32_t key) { m_drill.EntryKeyPress(key); }

// The sentence follows the entry: what comes next stays in view.
void TForm1::Edit1Change() { Label1->ScrollInView(Edit1->Text().size()); }

void TForm1::Button1Click() { SpinEdit2->SetValue(3); }

std::string TForm1::GetSentence() const { return Label1->Caption(); }

void TForm1::SetSentence(const std::string& text) {
    Label1->SetCaption(text);
    QueueAnnouncement();
}

std::string TForm1::GetEntry() const { return Edit1->Text(); }

void TForm1::SetEntry(const std::string& text) { Edit1->SetText(text); }

std::int32_t TForm1::GetCount() const { return SpinEdit2->Value(); }

void TForm1::SetStatus(const std::string& text) {
    StatusBar1->SetSimpleText(text);
    m_statusChanged = true;
    QueueAnnouncement();
}

void TForm1::QueueAnnouncement() {
    if (m_announcementQueued) return;
    m_announcementQueued = true;
    PostCall([this] { Announce(); });
}

void TForm1::Announce() {
    m_announcementQueued = false;
    const bool statusChanged = std::exchange(m_statusChanged, false);
    // Only to someone at the window: the sentence made before it first opens is replaced as it
    // takes the focus, and that one is spoken.
    if (!Active()) return;
    // The sentence first: it is what comes next, and typing cuts the rest short.
    std::string message = GetSentence();
    if (statusChanged) {
        const std::string status = StatusBar1->SimpleText();
        if (!message.empty() && !status.empty()) message += ' ';
        message += status;
    }
    if (!message.empty()) StatusBar1->Announce(message);
}

}  // namespace korvella::window
