// What screen readers get from the controls beyond Qt's stock interfaces.
//
// Qt names a plain top-level widget as a "filler", reads an unknown spin box's value as 0 and
// gives decorations roles that get read aloud. The factory installed here gives the form the
// frame role, keeps decorations silent, and exposes announcements: Qt 6.4 has no announcement
// event, so a message is spoken through a status-bar notification that is shown afresh for each
// message, which screen readers present without moving the focus.
#pragma once

#include <QString>
#include <QWidget>

#include <string>

namespace korvella::platform::qt {

// Installs the factory once per process; every form calls it before its controls exist.
void InstallAccessibility();

// An invisible child of a status bar that speaks what it is given. It is never drawn and
// takes no input; screen readers see a notification named by the last message.
class TAnnouncer final : public QWidget {
public:
    explicit TAnnouncer(QWidget* statusBar);

    void Announce(const std::string& message);
    [[nodiscard]] const QString& Message() const noexcept { return m_message; }

private:
    QString m_message;
};

}  // namespace korvella::platform::qt
