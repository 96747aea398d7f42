// Labels, single-line edits, buttons and group boxes.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Forms.h"

namespace korvella::platform {

class TLabel : public QLabel, public TControl {
public:
    TLabel(TForm& owner, QWidget* parent, const char* name);

    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption);
    // An auto-sized label is as wide as its text; one of fixed size keeps its designed width
    // unless its text is wider. The height stays the designed one.
    void SetAutoSize(bool autoSize);
    void SetFontColor(const QColor& color);
    void ApplyBounds() override;

private:
    bool m_autoSize = true;
};

class TEdit : public QLineEdit, public TControl {
public:
    TEdit(TForm& owner, QWidget* parent, const char* name);

    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);

    // Every typed character, before the edit takes it; Enter gives the carriage return, 13.
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void RaiseKeyPress(const QString& text);
};

class TButton : public QPushButton, public TControl {
public:
    TButton(TForm& owner, QWidget* parent, const char* name);

    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption);

    void ApplyBounds() override;

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitCaption();
};

class TGroupBox : public QGroupBox, public TControl {
public:
    TGroupBox(TForm& owner, QWidget* parent, const char* name);

    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvella::platform
