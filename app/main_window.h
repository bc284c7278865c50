#pragma once
// Form1, the program's one fixed-size window: status line, gauge, the options
// panel over the progress panel, the Print, Help and Exit buttons, and the
// hidden containers that hold the print job's lines and work lists.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "engine/print_job.h"
#include "engine/printer_surface.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, in creation order.
    QProgressBar* Gauge1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // the status line
    LineBuffer memo1;            // the line buffer, never seen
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
    WorkList ListBox1;               // unit files of a project
    WorkList ListBox2;               // table paths of a form
    WorkList ListBox3;               // procedure headings
    WorkList ListBox4;               // records
    WorkList ListBox5;               // variables
    WorkList ListBox6;               // constants

    // The printer chosen for the running print command; every print document
    // of the command goes to it.
    std::unique_ptr<PrinterSurface> Printer;

    // The two dialogs of the print command, replaceable by tests and by the
    // command line: the chosen file's full path (nothing when cancelled), and
    // the chosen printer (null when cancelled).
    std::function<std::optional<std::string>()> OpenDialog1Execute;
    std::function<std::unique_ptr<PrinterSurface>()> PrintDialog1Execute;

    bool CommandRunning = false;
    // The last text the running command wrote to the status line.
    std::string LastStatus;
    // Where a command's running page counter starts: 1 for the Print button;
    // the command line's later files carry it on from the file before.
    int32_t RunningPageStart = 1;
    // Told every status text as it is set (the command line reports them).
    std::function<void(const std::string&)> StatusObserver;

    // Event handlers.
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void CheckBox1Click();
    void CheckBox5Click();

    // Writes the status line and remembers the text for the command's outcome.
    void SetStatus(const std::string& text);
    // "Boxes" checked: canvas mode; else text mode.
    bool CanvasMode() const;

  private:
    void CreateControls();
};

extern TForm1* Form1;
