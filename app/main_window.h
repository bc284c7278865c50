#pragma once
// Form1, the program's one fixed-size window: status line, gauge, the options
// panel over the progress panel, the Print, Help and Exit buttons; as the
// print host it holds the print job's lines and work lists.
#include <array>
#include <string>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine/print_host.h"

class QCheckBox;
class QDateTime;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QFrame;
class QAction;
class QLabel;
class QMessageBox;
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
    QLabel* Label5 = nullptr;          // TotalPages
    QLabel* Label6 = nullptr;          // LineCount
    QLabel* Label7 = nullptr;          // PageNo
    QLabel* FileCountLabel = nullptr;  // which unit of a project prints
    QFrame* Panel1 = nullptr;          // options panel, covers Panel2 while shown
    QCheckBox* CheckBox1 = nullptr;    // "Include DFM"
    QCheckBox* CheckBox2 = nullptr;    // "Boxes"
    QCheckBox* CheckBox3 = nullptr;    // "Numbered"
    QCheckBox* CheckBox4 = nullptr;    // "Summary"
    QCheckBox* CheckBox5 = nullptr;    // "DB Structure"
    QCheckBox* CheckBox6 = nullptr;    // "Form"
    QPushButton* BitBtn1 = nullptr;    // Print
    QPushButton* BitBtn2 = nullptr;    // Help
    QPushButton* BitBtn3 = nullptr;    // Exit

    // Event handlers.
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void CheckBox1Click();
    void CheckBox5Click();

    // Prints a file as if it had been chosen in Print's file dialog: the
    // printer dialog comes next. For a file dropped on the window and the
    // files named on the command line, one after the other.
    void PrintFile(const QString& path);
    void PrintFiles(const QStringList& paths);
    // Asks a running print command to stop at its next page.
    void StopPrint();
    void ShowAbout();

    // The PDF file the printer dialog chose for the running command, empty
    // for a printer; the window offers it when the command has written it.
    QString PdfTarget;
    // The boxes the last command left open: what it left out, its PDF.
    QPointer<QMessageBox> LeftOutReport;
    QPointer<QMessageBox> PdfNotice;
    // Shown in the status line while the last command's failure stands.
    QAction* FailedMark = nullptr;

    // The box of each option, in the options' order.
    std::array<QCheckBox*, PrintOptionCount> OptionBoxes() const;

    bool Option(PrintOption option) const override;
    void SetGauge(int percent) override;
    void ShowBufferCounts(int totalPages, int lineCount) override;
    void ShowPageNo(int pageNo) override;
    void ShowFileCount(int file, int files) override;
    void HideOptionsPanel() override;
    void ShowOptionsPanel() override;

  protected:
    void ShowStatus(const std::string& text) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateControls();
    void CreateKeys();
    void MarkPrintFailed(const QString& message);
    void ReportCommand(const QDateTime& started);

    std::string chosenFile_;  // the file the open dialog chose last
    bool exitRequested_ = false;
    bool focusRingShown_ = false;
};

extern TForm1* Form1;
