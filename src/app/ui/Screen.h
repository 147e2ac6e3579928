#pragma once
// Common behaviour of the program's screens: translation by form number, F1 for help, and the
// hand-over to the screen shown next when this one closes.

#include <QPointer>
#include <QWidget>
#include <functional>

// The screen to show next: an existing (hidden) screen, or one made when it is needed, as a
// screen that was closed must be loaded afresh.
class ScreenRef {
public:
    ScreenRef() = default;
    ScreenRef(QWidget* existing) : m_existing(existing) {}
    ScreenRef(std::function<QWidget*()> make) : m_make(std::move(make)) {}
    template <class T> static ScreenRef fresh() { return ScreenRef(std::function<QWidget*()>([] { return new T; })); }

    explicit operator bool() const { return m_existing || m_make; }
    QWidget* existing() const { return m_existing; } // the existing screen, if that is what it refers to
    QWidget* show() const; // returns the screen shown, or nullptr

private:
    QPointer<QWidget> m_existing;
    std::function<QWidget*()> m_make;
};

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(const QString& objectName, QWidget* parent = nullptr);

    ScreenRef frmDaMostrare; // shown when this screen closes

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void setHelpOnF1(bool on) { m_helpOnF1 = on; }

private:
    bool m_helpOnF1 = true;
};
