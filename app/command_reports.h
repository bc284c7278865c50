#pragma once
// What the window tells after a print command, beside the status line: the
// files it passed over, and the PDF it wrote. Both are boxes that leave the
// window usable (non-modal) and close with the next command.
#include <vector>

#include <QString>

#include "engine/print_host.h"

class QMessageBox;
class QWidget;

// One line per file left out: "NAME: reason". Null when there is none.
QMessageBox* ShowLeftOutReport(QWidget* window, const std::vector<LeftOutFile>& leftOut);
// "Open" and "Show in folder" for the finished PDF, both through the desktop.
QMessageBox* ShowPdfNotice(QWidget* window, const QString& pdf);
