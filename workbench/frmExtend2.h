#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

// The extend dialog "Extend": the maximum FRH, the maximum RRH and the step of a regular grid, in the display
// unit of ride heights, onto which OK extends the current dataset. The rules are in ExtendDialog; while OK
// runs, the engine reads the three boxes of the open dialog through the main window.
class frmExtend2 : public QDialog {
    Q_OBJECT

  public:
    explicit frmExtend2(QWidget* parent = nullptr);
    ~frmExtend2() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Box 0 maximum FRH, 1 maximum RRH, 2 step of the dialog that is open, as typed; "" when none is.
    static std::string OpenBoxText(int box);

  protected:
    void reject() override;

  private:
    QLineEdit* txtFrh_ = nullptr;
    QLineEdit* txtRrh_ = nullptr;
    QLineEdit* txtRhstep_ = nullptr;
    std::array<QLabel*, 3> labDist_{};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
