#include "platform/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStackedWidget>
#include <QTabWidget>

#include "platform/qt/QtControls.h"

namespace korvella::platform::qt {
namespace {

// The announcer, seen as a notification named by its last message.
class TNotificationInterface final : public QAccessibleWidget {
public:
    explicit TNotificationInterface(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    [[nodiscard]] QString text(QAccessible::Text t) const noexcept override {
        return Guarded("TNotificationInterface::text", [&] {
            if (t == QAccessible::Name) return dynamic_cast<const TAnnouncer&>(*widget()).Message();
            return QAccessibleWidget::text(t);
        });
    }
};

// The page control's inner stack: a plain container of its pages, in their order.
class TPageStackInterface final : public QAccessibleWidget {
public:
    explicit TPageStackInterface(QStackedWidget* stack) : QAccessibleWidget(stack) {}

    [[nodiscard]] int childCount() const override { return Stack()->count(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        return QAccessible::queryAccessibleInterface(Stack()->widget(index));
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? Stack()->indexOf(qobject_cast<QWidget*>(child->object())) : -1;
    }

private:
    [[nodiscard]] QStackedWidget* Stack() const { return qobject_cast<QStackedWidget*>(widget()); }
};

QAccessibleInterface* MakeInterface(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (auto* announcer = dynamic_cast<TAnnouncer*>(widget))
        return new TNotificationInterface(announcer);
    // A window, named by its caption: screen readers look for the frame to find its status bar.
    if (widget->isWindow() && dynamic_cast<TQtForm*>(widget) != nullptr)
        return new QAccessibleWidget(widget, QAccessible::Window);
    // Decoration and the page control's inner stack carry nothing to read: plain containers,
    // which screen readers pass over, rather than a "frame" and a "layered pane".
    if (dynamic_cast<TQtBevel*>(widget) != nullptr) return new QAccessibleWidget(widget);
    auto* stack = qobject_cast<QStackedWidget*>(widget);
    if (stack != nullptr && qobject_cast<QTabWidget*>(widget->parentWidget()) != nullptr)
        return new TPageStackInterface(stack);
    return nullptr;
}

QAccessibleInterface* Factory(const QString&, QObject* object) noexcept {
    return Guarded("the accessibility factory", [&] { return MakeInterface(object); });
}

}  // namespace

void InstallAccessibility() {
    // Qt asks the most recently installed factory first, so this one goes in after the
    // application's own (which exists once there is a QApplication), and only once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

TAnnouncer::TAnnouncer(QWidget* statusBar) : QWidget(statusBar) {
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TAnnouncer::Announce(const std::string& message) {
    m_message = ToQt(message);
    // The name has changed: say so before the showing, for clients that keep names.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace korvella::platform::qt
