#pragma once
// The About box: the program, its version, its licence and what it is for.
class QMessageBox;
class QWidget;

QMessageBox* ShowAboutBox(QWidget* window);
