#pragma once
// Form1, the program's one fixed-size window: status line, gauge, the options
// panel over the progress panel, the Print, Help and Exit buttons; as the
// print host it holds the print job's lines and work lists.
#include <array>
#include <string>

#include <QWidget>

#include "engine/print_host.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TForm1 : public QWidget, public PrintHost {
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, in creation order.
    QProgressBar* Gauge1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // the status line
    QFrame* Panel2 = nullptr;    // progress panel
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;        // TotalPages
    QLabel* Label6 = nullptr;        // LineCount
    QLabel* Label7 = nullptr;        // PageNo
    QFrame* Panel1 = nullptr;        // options panel, covers Panel2 while shown
    QCheckBox* CheckBox1 = nullptr;  // "Include DFM"
    QCheckBox* CheckBox2 = nullptr;  // "Boxes"
    QCheckBox* CheckBox3 = nullptr;  // "Numbered"
    QCheckBox* CheckBox4 = nullptr;  // "Summary"
    QCheckBox* CheckBox5 = nullptr;  // "DB Structure"
    QCheckBox* CheckBox6 = nullptr;  // "Form"
    QPushButton* BitBtn1 = nullptr;  // Print
    QPushButton* BitBtn2 = nullptr;  // Help
    QPushButton* BitBtn3 = nullptr;  // Exit

    // Event handlers.
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void CheckBox1Click();
    void CheckBox5Click();

    // The box of each option, in the options' order.
    std::array<QCheckBox*, PrintOptionCount> OptionBoxes() const;

    bool Option(PrintOption option) const override;
    void SetGauge(int percent) override;
    void ShowBufferCounts(int totalPages, int lineCount) override;
    void ShowPageNo(int pageNo) override;
    void HideOptionsPanel() override;
    void ShowOptionsPanel() override;

  protected:
    void ShowStatus(const std::string& text) override;

  private:
    void CreateControls();
};

extern TForm1* Form1;
