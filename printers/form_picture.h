#pragma once
// The picture of a form's layout, drawn from its text: the form's client area
// scaled to the page body, every control at its place, the non-visual
// components as small boxes, and the objects whose place cannot be known
// listed underneath.
class PrinterSurface;
class PrintHost;
struct FormObject;

struct PictureArea {
    int left, top, right, bottom;
};

// The text in the line buffer as one print document of one page, with the
// page frame of every document; a text that holds no object prints nothing.
void PrintFormPicture(PrintHost& form);

// Draws the picture of the form whose root object is given inside the area.
void DrawFormPicture(PrinterSurface& surface, const FormObject& root, const PictureArea& area);
