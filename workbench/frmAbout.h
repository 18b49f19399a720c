#pragma once

// The about and splash box: product name, version and build over the emblem, topmost, without border or
// caption. While it is up, the window that opened it takes no input.

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class frmAbout : public QWidget {
    Q_OBJECT

  public:
    explicit frmAbout(QWidget* parent = nullptr);
    // An owner still disabled by the box is enabled again.
    ~frmAbout() override;

    // Closes the box and enables its owner again.
    void Unload();
    // Opens the box over `owner`, which is disabled until the box closes; an interval above 0 (ms) closes it
    // by itself once. With close-on-click a click or any key closes it too; a double click always does.
    // The owner is enabled again whatever fails on the way.
    void Load(int interval, QWidget* owner, bool closeOnClick);
    bool IsShowing() const { return showing_; }

    // The event handlers, for the widgets and the tests.
    void imgMain_Click();
    void imgMain_DblClick();
    void Form_KeyDown(int keyCode);
    void tmrTimer_Timer();

    QLabel* labProductName() const { return labProductName_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* labBuild() const { return labBuild_; }
    QWidget* imgMain() const { return imgMain_; }
    const QTimer& tmrTimer() const { return tmrTimer_; }
    QWidget* Owner() const { return owner_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // An owner shown after the box (the main window at start-up) is put back under it.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    void Form_Unload();

    QPointer<QWidget> owner_;
    bool closeOnClick_ = false;
    bool showing_ = false;
    QWidget* picMainTitle_;
    QLabel* labProductName_;
    QLabel* lblVersion_;
    QLabel* labBuild_;
    QWidget* imgMain_;
    QWidget* picBottomTitle_;
    QTimer tmrTimer_;
};
