// The web back end's application object, form and control base, and the entry points the page
// calls.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/web/WebControls.h"
#include "platform/web/WebGlue.h"

namespace korvella::platform {
namespace web {
namespace {

// The controls by handle; a handle is never given twice.
std::map<int, TWebImpl*>& Registry() {
    static std::map<int, TWebImpl*> registry;
    return registry;
}

// Whether the page's Tab key stops at (or within) a control of this kind.
bool TakesTab(const TControl& control) {
    return dynamic_cast<const TWebEdit*>(&control.Impl()) != nullptr ||
           dynamic_cast<const TWebButton*>(&control.Impl()) != nullptr ||
           dynamic_cast<const TWebSpinEdit*>(&control.Impl()) != nullptr ||
           dynamic_cast<const TWebPageControl*>(&control.Impl()) != nullptr ||
           dynamic_cast<const TWebTabSheet*>(&control.Impl()) != nullptr ||
           dynamic_cast<const TGroupBox*>(&control) != nullptr;
}

// Calls posted for after the event being handled, by id, with the form that posted them: a
// form's calls go with it.
struct TPosted {
    const TForm* Form = nullptr;
    TNotifyEvent Call;
};
std::map<int, TPosted>& Posted() {
    static std::map<int, TPosted> posted;
    return posted;
}

// Keeps `call` for the page to make due (kv_post, kv_post_after_frame): its id.
int Post(const TForm& form, TNotifyEvent call) {
    static int next = 0;
    const int id = ++next;
    Posted()[id] = TPosted{&form, std::move(call)};
    return id;
}

}  // namespace

std::string CssColour(TColor color) {
    constexpr const char* kDigits = "0123456789abcdef";
    std::string css = "#";
    for (const int part : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        css += kDigits[(part >> 4) & 0xF];
        css += kDigits[part & 0xF];
    }
    return css;
}

std::string Adopt(char* text) {
    if (text == nullptr) return {};
    std::string result(text);
    std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): the page's malloc
    return result;
}

std::vector<TWebLabel*>& ColoredLabels() {
    static std::vector<TWebLabel*> labels;
    return labels;
}

std::vector<TWebImage*>& Images() {
    static std::vector<TWebImage*> images;
    return images;
}

TWebImpl* ImplOfHandle(int handle) noexcept {
    const auto it = Registry().find(handle);
    return it != Registry().end() ? it->second : nullptr;
}

int HandleOf(const TControl& control) { return WebOf<TWebImpl>(control).Handle(); }

// ---- TWebImpl ----

TWebImpl::TWebImpl(TControl& control, TKind kind) : m_control(control), m_kind(kind) {
    const TControl* parent = control.Parent();
    if (parent != nullptr && WebOf<TWebForm>(control.Form()).Defers(control)) {
        WebOf<TWebForm>(control.Form()).Wait();
        return;
    }
    m_handle = kv_create(static_cast<int>(kind), control.Name().c_str(),
                         parent != nullptr ? HandleOf(*parent) : 0);
    Registry()[m_handle] = this;
}

TWebImpl::~TWebImpl() {
    std::erase(ColoredLabels(), this);
    std::erase(Images(), this);
    if (Waiting()) return;
    Registry().erase(m_handle);
    kv_destroy(m_handle);
}

void TWebImpl::Make() {
    if (!Waiting()) return;
    auto& parent = WebOf<TWebImpl>(*m_control.Parent());
    parent.Make();
    m_handle = kv_create(static_cast<int>(m_kind), m_control.Name().c_str(), parent.Handle());
    Registry()[m_handle] = this;
    if (const std::optional<std::string> text = std::exchange(m_waitingText, std::nullopt))
        kv_set_text(m_handle, text->c_str());
    for (const auto& [name, value] : std::exchange(m_waitingAttributes, {}))
        kv_set_attr(m_handle, name.c_str(), value.c_str());
}

void TWebImpl::Made() { m_control.ApplyBounds(); }

void TWebImpl::Place(const TRect& rect) {
    m_rect = rect;
    if (!Waiting()) kv_place(m_handle, rect.Left, rect.Top, rect.Width, rect.Height);
}

TRect TWebImpl::ClientRect() const { return TRect{0, 0, m_rect.Width, m_rect.Height}; }

void TWebImpl::Focus() {
    // Focused before the first frame: the waiting elements are made now.
    if (Waiting()) WebOf<TWebForm>(m_control.Form()).MakeWaiting();
    kv_focus(m_handle);
}

void TWebImpl::OnEvent(TEvent what, int) {
    if (what == TEvent::Focus) m_control.Form().FocusMovedTo(&m_control);
}

std::string TWebImpl::Text() const {
    if (Waiting()) return m_waitingText.value_or(std::string{});
    return Adopt(kv_get_text(m_handle));
}

void TWebImpl::SetText(const std::string& text) {
    if (!Waiting()) {
        kv_set_text(m_handle, text.c_str());
        return;
    }
    m_waitingText = text;
}

void TWebImpl::SetAttribute(const char* name, const std::string& value) {
    if (!Waiting()) {
        kv_set_attr(m_handle, name, value.c_str());
        return;
    }
    const auto kept =
        std::find_if(m_waitingAttributes.begin(), m_waitingAttributes.end(),
                     [name](const auto& attribute) { return attribute.first == name; });
    if (kept != m_waitingAttributes.end())
        kept->second = value;
    else
        m_waitingAttributes.emplace_back(name, value);
}

// ---- TWebForm ----

namespace {

// The designed outer size less the window frame, in design pixels: the client area.
constexpr int kDesignFrameWidth = 8;
constexpr int kDesignFrameHeight = 28;

}  // namespace

TWebForm::TWebForm(TForm& form) : TWebImpl(form, TKind::Form), m_form(form) {}

void TWebForm::Place(const TRect& rect) {
    if (rect.Width <= 0 || rect.Height <= 0) return;
    // A page has no window frame and no screen position: the client area at the page's top
    // left.
    const TRect& design = m_form.DesignBounds();
    m_rect = TRect{0, 0, std::max(m_form.Scale(design.Width - kDesignFrameWidth), m_reservedWidth),
                   m_form.Scale(design.Height - kDesignFrameHeight)};
    kv_place(Handle(), 0, 0, m_rect.Width, m_rect.Height);
}

TRect TWebForm::ClientRect() const { return TRect{0, 0, m_rect.Width, m_rect.Height}; }

void TWebForm::ReserveClientWidth(int width) {
    if (width <= m_reservedWidth) return;
    m_reservedWidth = width;
    Place(m_rect);
    // The aligned controls follow the new width.
    m_form.AlignControls();
}

TWebForm::~TWebForm() {
    std::erase_if(Posted(), [this](const auto& entry) { return entry.second.Form == &m_form; });
}

void PageEvent(TEvent what, int arg) {
    switch (what) {
        case TEvent::Density:
            for (TWebImage* image : Images()) image->Draw();
            break;
        case TEvent::Theme:
            for (TWebLabel* label : ColoredLabels()) label->ApplyColor();
            break;
        case TEvent::Posted: {
            const auto it = Posted().find(arg);
            if (it == Posted().end()) return;
            TNotifyEvent call = std::move(it->second.Call);
            Posted().erase(it);
            if (call) call();
            break;
        }
        default:
            break;
    }
}

namespace {

// The page's Tab key visits elements in the document's order: among each parent's children,
// those that take the Tab key are put in their tab order, in the places such children had in
// the order of making; the others (labels, frames, pictures) keep their places, so that the
// page still reads and draws as designed. Elements still waiting are left out.
void AppendInTabOrder(const TControl& parent) {
    if (WebOf<TWebImpl>(parent).Waiting()) return;
    std::vector<TControl*> children = parent.Controls();
    std::vector<TControl*> stops;
    for (TControl* child : children)
        if (TakesTab(*child)) stops.push_back(child);
    SortInTabOrder(stops);
    auto next = stops.begin();
    for (TControl*& child : children)
        if (TakesTab(*child)) child = *next++;
    for (TControl* child : children)
        if (!WebOf<TWebImpl>(*child).Waiting()) kv_append(HandleOf(parent), HandleOf(*child));
}

}  // namespace

bool TWebForm::Defers(const TControl& control) const {
    if (m_drawn) return false;
    const TControl* parent = control.Parent();
    if (WebOf<TWebImpl>(*parent).Waiting()) return true;
    // A page other than the one on show (the first, while none is chosen yet).
    const auto* sheet = dynamic_cast<const TTabSheet*>(parent);
    if (sheet == nullptr) return false;
    const TControl* shown = sheet->PageControl().ActivePage();
    if (shown == nullptr) shown = sheet->PageControl().Controls().front();
    return shown != sheet;
}

void TWebForm::Wait() {
    if (std::exchange(m_waiting, true)) return;
    AfterFirstFrame([this] { MakeWaiting(); });
}

bool AnyWaiting(const TControl& root) {
    return std::any_of(root.Controls().begin(), root.Controls().end(), [](const TControl* child) {
        return WebOf<TWebImpl>(*child).Waiting() || AnyWaiting(*child);
    });
}

namespace {

// Makes the waiting elements below `parent`, each before its children: what was made, and
// the parents they were made in.
void MakeWaitingBelow(const TControl& parent, std::vector<TWebImpl*>& made,
                      std::vector<const TControl*>& parents) {
    for (TControl* child : parent.Controls()) {
        auto& impl = WebOf<TWebImpl>(*child);
        if (impl.Waiting()) {
            impl.Make();
            made.push_back(&impl);
            if (std::find(parents.begin(), parents.end(), &parent) == parents.end())
                parents.push_back(&parent);
        }
        MakeWaitingBelow(*child, made, parents);
    }
}

}  // namespace

void TWebForm::MakeWaiting() {
    if (!std::exchange(m_waiting, false)) return;
    std::vector<TWebImpl*> made;
    std::vector<const TControl*> parents;
    MakeWaitingBelow(m_form, made, parents);
    if (m_shown)
        for (const TControl* parent : parents) AppendInTabOrder(*parent);
    for (TWebImpl* impl : made) impl->Made();
    // Labels made before the controls they name.
    for (TWebLabel* label : ColoredLabels())
        if (&label->Control().Form() == &m_form) label->ApplyFocusControl();
}

void TWebForm::Show() {
    if (m_shown) return;
    m_shown = true;
    AppendInTabOrder(m_form);
    ForEachControl(m_form, AppendInTabOrder);
    kv_append(0, Handle());
    for (TWebLabel* label : ColoredLabels())
        if (&label->Control().Form() == &m_form) label->ApplyColor();
    if (m_firstFocus != nullptr) m_firstFocus->SetFocus();
    kv_post_after_frame(Post(m_form, [this] {
        m_drawn = true;
        // Calls may add calls; each runs once.
        for (std::size_t i = 0; i < m_afterFirstFrame.size(); ++i) {
            const TNotifyEvent call = std::exchange(m_afterFirstFrame[i], {});
            if (call) call();
        }
        m_afterFirstFrame.clear();
        kv_ready();
    }));
}

void TWebForm::AfterFirstFrame(TNotifyEvent call) {
    if (m_drawn) {
        m_form.PostCall(std::move(call));
        return;
    }
    m_afterFirstFrame.push_back(std::move(call));
}

}  // namespace web

using web::TWebForm;
using web::WebOf;

// ---- TForm ----

TForm::TForm(const char* name, int pixelsPerInch)
    // CSS pixels are 96 to the inch: the browser's zoom and device pixel ratio take the place
    // of the screen's density, over the whole page.
    : TControl(nullptr, name),
      m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : kDesignPixelsPerInch),
      m_textHeight(TextHeightFor(m_pixelsPerInch)) {
    m_form = this;
    Attach(std::make_unique<TWebForm>(*this));
}

TForm::~TForm() { DestroyControls(); }

void TForm::SetCaption(const std::string& caption) { kv_set_title(caption.c_str()); }

void TForm::SetColor(TColor color) {
    if (color == clBtnFace) {
        kv_set_face_colour(web::HandleOf(*this), "ButtonFace");
        return;
    }
    kv_set_face_colour(web::HandleOf(*this), web::CssColour(color).c_str());
}

void TForm::SetFont(const std::string& name, int points) {
    // The design face is seldom installed: metric-compatible faces after it, then any sans.
    const std::string family = '"' + name + R"(", "Liberation Sans", Arial, sans-serif)";
    kv_set_font(
        web::HandleOf(*this), family.c_str(),
        static_cast<int>(std::lround(static_cast<double>(points) * m_pixelsPerInch / 72.0)));
}

void TForm::SetIcon(TPicture) {
    // The page's icon is in its head, made from the same artwork when the page is built: set
    // from here it would be one more load after the page has loaded.
}

void TForm::SetActiveControl(TControl* control) {
    auto& form = WebOf<TWebForm>(*this);
    if (form.m_firstFocus == nullptr && control != nullptr) form.m_firstFocus = control;
    // A form not yet shown takes no focus (asking would lay the page out for nothing): it
    // gives its first focus as it is shown.
    if (control != nullptr && form.Shown()) control->SetFocus();
}

bool TForm::Active() const { return kv_has_focus() != 0; }

void TForm::PostCall(TNotifyEvent call) { kv_post(web::Post(*this, std::move(call))); }

// ---- TApplication ----

TApplication::TApplication(TProgramIdentity identity)
    : m_identity(std::move(identity)), m_impl(std::make_unique<TApplicationImpl>()) {}

TApplication::~TApplication() {
    m_forms.clear();
    m_impl.reset();
}

void TApplication::Initialize() {}

int TApplication::Run() {
    if (m_mainForm == nullptr) return 0;
    WebOf<TWebForm>(*m_mainForm).Show();
    // The page runs the program from here on, through its events, and keeps its forms as long
    // as it is open: main returns (the runtime stays, as the page does), with no exception
    // thrown to leave its frame, which would cost the start a millisecond.
    static std::vector<std::unique_ptr<TForm>> kept;
    std::move(m_forms.begin(), m_forms.end(), std::back_inserter(kept));
    m_forms.clear();
    m_mainForm = nullptr;
    return 0;
}

}  // namespace korvella::platform

// The page's events, each on the control it came from.
extern "C" EMSCRIPTEN_KEEPALIVE void korvella_event(int handle, int what, int arg) {
    korvella::platform::Guarded("korvella_event", [&] {
        using korvella::platform::web::ImplOfHandle;
        using korvella::platform::web::TEvent;
        // Handle 0: the whole page's.
        if (handle == 0) {
            korvella::platform::web::PageEvent(static_cast<TEvent>(what), arg);
            return;
        }
        korvella::platform::web::TWebImpl* impl = ImplOfHandle(handle);
        if (impl != nullptr) impl->OnEvent(static_cast<TEvent>(what), arg);
    });
}

// A key going down in an entry box: what the page must do with it (kPreventDefault, ...).
extern "C" EMSCRIPTEN_KEEPALIVE int korvella_keydown(int handle, int key, int modifiers,
                                                     std::uint32_t scanCode,
                                                     std::uint32_t virtualKey) {
    return korvella::platform::Guarded("korvella_keydown", [&] {
        using korvella::platform::web::ImplOfHandle;
        using korvella::platform::web::TKey;
        using korvella::platform::web::TWebEdit;
        auto* edit = dynamic_cast<TWebEdit*>(ImplOfHandle(handle));
        return edit != nullptr
                   ? edit->KeyDown(static_cast<TKey>(key), modifiers, scanCode, virtualKey)
                   : 0;
    });
}
