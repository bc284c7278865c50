/*
 * Draws a scaled picture of a form's layout, read from its text, onto a printer surface, and
 * prints it as a one-page document. PrintFormPicture parses the line buffer into a FormObject tree
 * with ReadFormLayout and hands the root to DrawFormPicture. Picture::Draw first collects the
 * objects it cannot place, then sizes a title strip, the form's client area and a list below it.
 * It sets scale_ once, before any child is drawn, and Control, Component and Sheets all multiply
 * form pixels by it. Both the drawing recursion and CollectUnplaced stop once depth passes
 * MaxFormDepth.
 */
#include "printers/form_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/file_loading.h"
#include "engine/navigation_marks.h"
#include "engine/page_frame.h"
#include "engine/print_host.h"
#include "engine/print_job.h"
#include "platform/base/short_text.h"
#include "printers/form_layout.h"

namespace {

// The page body inside the frame, less a margin.
constexpr PictureArea BodyArea{340, 115, 2360, 3035};

const char* const SansFont = "Arial";
constexpr int LabelSize = 7;
constexpr int TitleSize = 8;
// Pad is the text inset from a box's left edge, half the extra width of a tab and of a component
// caption, half the extra height of the title strip, and the gap at the right of each list cell.
constexpr int Pad = 8;
constexpr int ListColumns = 3;
// ListGap is the space between the client area and the list; Draw counts it in the list's height.
constexpr int ListGap = 40;

// In the form's own pixels: the box the designer shows for a non-visual
// component, and where a page control puts its sheets.
constexpr double ComponentSize = 28;
// SheetSide is the border a tabbed page control leaves left, right and below its sheet; SheetTop
// is the tab band, whose tabs run from 2 to SheetTop form pixels down.
constexpr double SheetSide = 4;
constexpr double SheetTop = 24;
// When a form's size cannot be known, the picture keeps a screen's proportions.
constexpr double FallbackWidth = 640;
constexpr double FallbackHeight = 480;

struct Box {
    int x1, y1, x2, y2;
    // A box is empty when it has no width or height, which is also how an Intersect of boxes that
    // do not overlap shows up.
    bool Empty() const { return x1 >= x2 || y1 >= y2; }
    int Width() const { return x2 - x1; }
    int Height() const { return y2 - y1; }
};

// Corners are not reordered, so disjoint boxes give an inverted result: {0,0,10,10} with
// {20,0,30,10} gives {20,0,10,10}, which Empty reports.
Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

Box Inset(const Box& box, int by) {
    // A box narrower or shorter than twice `by` comes back inverted, and so Empty.
    return {box.x1 + by, box.y1 + by, box.x2 - by, box.y2 - by};
}

// Whatever numbers a form holds, a place on the page stays a small integer.
int Unit(double value) {
    // Clamping before lround keeps the int conversion in range: 3e9 becomes 1000000.
    return static_cast<int>(std::lround(std::clamp(value, -1.0e6, 1.0e6)));
}

bool Mentions(const std::string& className, const char* part) {
    return UpperAscii(className).find(part) != std::string::npos;
}

double Number(const FormObject& object, const char* property) {
    // An object that lacks the property, or whose Integer gives no value, counts as 0.
    return static_cast<double>(object.Integer(property).value_or(0));
}

// A size below zero is no size.
double Size(const FormObject& object, const char* property) {
    return std::max(0.0, Number(object, property));
}

enum class Kind {
    Control,    // has a size of its own: drawn at its place
    Component,  // a place but no size: a small box
    Part,       // neither, such as a menu item or a field: not drawn
    Unplaced,   // inherited without all of its bounds: listed, not guessed
};

// An inherited object without all four bounds is Unplaced rather than given zeros; an object not
// inherited is a Control once it has a width or a height.
Kind KindOf(const FormObject& object) {
    const bool left = object.Integer("Left").has_value();
    const bool top = object.Integer("Top").has_value();
    const bool width = object.Integer("Width").has_value();
    const bool height = object.Integer("Height").has_value();
    if (object.Inherited())
        return left && top && width && height ? Kind::Control : Kind::Unplaced;
    if (width || height)
        return Kind::Control;
    if (left || top)
        return Kind::Component;
    return Kind::Part;
}

bool IsPageControl(const FormObject& object) {
    // Recognised by class name, or by an ActivePage property when the class name says nothing.
    return Mentions(object.className, "PAGECONTROL") || Mentions(object.className, "NOTEBOOK") ||
           object.Property("ActivePage") != nullptr;
}

// A notebook turns its pages without tabs; a tabbed notebook has them.
bool HasTabs(const FormObject& control) {
    // "TNotebook" has no tabs, "TTabbedNotebook" and "TPageControl" do.
    return !Mentions(control.className, "NOTEBOOK") || Mentions(control.className, "TABBED");
}

bool IsHidden(const FormObject& object) {
    const std::string* visible = object.Property("Visible");
    // Upper-cased first, so "false" and "False" both hide the object.
    return visible != nullptr && UpperAscii(*visible) == "FALSE";
}

std::string NameAndClass(const FormObject& object) {
    return object.name.empty() ? object.className : object.name + ": " + object.className;
}

// "&" marks the access key that follows it; "&&" is an "&" of its own.
std::string WithoutAccessKeys(const std::string& caption) {
    // "&&Save &As" gives "&Save As"; a lone "&" at the end is dropped.
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    return text;
}

std::string ControlLabel(const FormObject& object) {
    // Caption wins over Text; an object with neither is labelled by name and class.
    if (const std::string* caption = object.Property("Caption"))
        return WithoutAccessKeys(TextValue(*caption));
    if (const std::string* text = object.Property("Text"))
        return TextValue(*text);
    return NameAndClass(object);
}

std::string SheetLabel(const FormObject& sheet) {
    if (const std::string* caption = sheet.Property("Caption"))
        return WithoutAccessKeys(TextValue(*caption));
    return sheet.name;
}

// The sheet named by ActivePage (a name, or a page's caption in quotes), else the first.
const FormObject* ActiveSheet(const FormObject& control) {
    // With no sheets there is nothing to show, and Sheets then draws only the control's outline.
    if (control.children.empty())
        return nullptr;
    if (const std::string* active = control.Property("ActivePage")) {
        // A leading quote or '#' marks a string value, matched against each sheet's caption;
        // otherwise ActivePage is a sheet name, compared without case. When nothing matches, the
        // first sheet is taken.
        const bool quoted = !active->empty() && (active->front() == '\'' || active->front() == '#');
        for (const FormObject& sheet : control.children) {
            const std::string* caption = sheet.Property("Caption");
            if (quoted ? caption != nullptr && TextValue(*caption) == TextValue(*active)
                       : UpperAscii(sheet.name) == UpperAscii(*active))
                return &sheet;
        }
    }
    return &control.children.front();
}

// Objects whose place cannot be known, in the order of the text; below an
// object without a place every object that would be drawn is lost too.
void CollectUnplaced(const FormObject& parent, bool lost, int depth,
                     std::vector<std::string>& entries) {
    if (depth > MaxFormDepth)
        return;
    // A page control that is placed adds only its active sheet, the one Sheets draws; the objects
    // on its other sheets are neither drawn nor listed.
    if (!lost && IsPageControl(parent)) {
        if (const FormObject* sheet = ActiveSheet(parent))
            CollectUnplaced(*sheet, false, depth + 1, entries);
        return;
    }
    for (const FormObject& child : parent.children) {
        const Kind kind = KindOf(child);
        // Lost passes down, so a child with its own bounds under an unplaced parent is listed as
        // well.
        const bool childLost = lost || kind == Kind::Unplaced;
        // Parts are never listed, even when lost, since they would not be drawn anyway.
        if (childLost && kind != Kind::Part)
            entries.push_back(NameAndClass(child));
        CollectUnplaced(child, childLost, depth + 1, entries);
    }
}

// The form's client area in its pixels; a size the text does not give is
// taken from what it places.
std::pair<double, double> FormSize(const FormObject& root) {
    // ClientWidth comes first, because the picture is the client area; Width is used only without
    // it.
    double width = Number(root, root.Property("ClientWidth") ? "ClientWidth" : "Width");
    double height = Number(root, root.Property("ClientHeight") ? "ClientHeight" : "Height");
    double right = 0;
    double bottom = 0;
    // Only direct children widen a missing size, a component counting as a ComponentSize square:
    // with no width and children at Left 10 Width 100 and at Left 200 as a component, the width
    // becomes max(110, 228) = 228.
    for (const FormObject& child : root.children) {
        const Kind kind = KindOf(child);
        if (kind != Kind::Control && kind != Kind::Component)
            continue;
        const bool control = kind == Kind::Control;
        right = std::max(right,
                         Number(child, "Left") + (control ? Size(child, "Width") : ComponentSize));
        bottom = std::max(bottom,
                          Number(child, "Top") + (control ? Size(child, "Height") : ComponentSize));
    }
    if (width <= 0)
        width = right > 0 ? right : FallbackWidth;
    if (height <= 0)
        height = bottom > 0 ? bottom : FallbackHeight;
    return {width, height};
}

class Picture {
  public:
    explicit Picture(PrinterSurface& surface) : surface_(surface) {}

    void Draw(const FormObject& root, const PictureArea& area) {
        std::vector<std::string> unplaced;
        CollectUnplaced(root, false, 1, unplaced);

        const int areaWidth = area.right - area.left;
        const int areaHeight = area.bottom - area.top;
        UseFont(LabelSize, 0);
        // Six units of leading on top of the label font's height separate list rows.
        const int lineHeight = surface_.TextHeight("0") + 6;
        // The list takes at most a third of the area: with the body's 2920 units and rows 40 high,
        // that is 24 rows. Rows is the entry count divided by three, rounded up, so 7 entries take
        // 3 rows.
        const int maxRows = std::max(1, areaHeight / 3 / lineHeight);
        const int rows =
            std::min(maxRows, static_cast<int>((unplaced.size() + ListColumns - 1) / ListColumns));
        const int listHeight = rows > 0 ? rows * lineHeight + ListGap : 0;
        UseFont(TitleSize, StyleBold);
        const int stripHeight = surface_.TextHeight("0") + 2 * Pad;

        const auto [formWidth, formHeight] = FormSize(root);
        // At least 1, so the scale below never divides by zero or turns negative.
        const double available = std::max(1, areaHeight - listHeight - stripHeight);
        // The smaller ratio makes the form fit both ways: 640 by 480 in 2020 by 2700 gives
        // min(3.156, 5.625).
        scale_ = std::min(areaWidth / formWidth, available / formHeight);
        const double width = std::max(1.0, formWidth * scale_);
        const double height = std::max(1.0, formHeight * scale_);
        // Centred across the area; the top sits right under the title strip.
        const double left = area.left + (areaWidth - width) / 2;
        const double top = area.top + stripHeight;

        const Box client{Unit(left), Unit(top), Unit(left + width), Unit(top + height)};
        // The strip spans from the area's top to the client's top, as wide as the client.
        const Box strip{client.x1, area.top, client.x2, client.y1};
        // One rectangle around strip and client together, then the strip's own outline, which
        // draws the line between them.
        surface_.Rectangle(strip.x1, strip.y1, client.x2, client.y2);
        surface_.Rectangle(strip.x1, strip.y1, strip.x2, strip.y2);
        const std::string* caption = root.Property("Caption");
        Label(caption ? TextValue(*caption) : NameAndClass(root), strip, TitleSize, StyleBold,
              false);
        // The client box is the clip for the top-level children, whose positions are offsets from
        // its unrounded corner.
        Children(root, left, top, client, false, 1);
        // The list starts ListGap below the client area and may use the area's full width.
        List(unplaced, rows, lineHeight, {area.left, client.y2 + ListGap, area.right, area.bottom});
    }

  private:
    void UseFont(int size, int style) {
        surface_.SetFontName(SansFont);
        surface_.SetFontSize(size);
        surface_.SetFontStyle(style);
    }

    int Scaled(double pixels) const { return Unit(pixels * scale_); }

    void Outline(const Box& box, bool dashed) {
        if (dashed)
            surface_.DashedRectangle(box.x1, box.y1, box.x2, box.y2);
        else
            surface_.Rectangle(box.x1, box.y1, box.x2, box.y2);
    }

    // A text inside a box, cut off at the box's edges: centred, or at the left
    // (and at the top when the box is more than a line high).
    void Label(const std::string& text, const Box& box, int size, int style, bool centred) {
        // Inset by 2 so the text clip stays inside the box's outline.
        const Box inside = Inset(box, 2);
        if (text.empty() || inside.Empty())
            return;
        UseFont(size, style);
        const int width = surface_.TextWidth(text);
        const int height = surface_.TextHeight(text);
        int x = box.x1 + Pad;
        // Centred only when the text and its padding fit; otherwise left-aligned at Pad, so the
        // start stays visible.
        if (centred && width + 2 * Pad < box.Width())
            x = box.x1 + (box.Width() - width) / 2;
        int y = box.y1 + (box.Height() - height) / 2;
        // A box at least three lines high puts a left-aligned label near its top instead of in its
        // middle.
        if (!centred && box.Height() >= 3 * height)
            y = box.y1 + Pad / 2;
        surface_.SetClipRect(inside.x1, inside.y1, inside.x2, inside.y2);
        surface_.TextOut(x, y, text);
        surface_.ResetClip();
    }

    void Children(const FormObject& parent, double x, double y, const Box& clip, bool hidden,
                  int depth) {
        if (depth > MaxFormDepth)
            return;
        for (const FormObject& child : parent.children) {
            const Kind kind = KindOf(child);
            // Parts and unplaced objects are skipped here; the unplaced ones appear in the list.
            if (kind == Kind::Control)
                Control(child, x, y, clip, hidden, depth + 1);
            else if (kind == Kind::Component)
                Component(child, x, y, clip);
        }
    }

    void Control(const FormObject& control, double x, double y, const Box& clip, bool hidden,
                 int depth) {
        // Left and Top are form pixels from the parent's unclipped corner, scaled into page units.
        const double left = x + Number(control, "Left") * scale_;
        const double top = y + Number(control, "Top") * scale_;
        const double width = Size(control, "Width");
        const double height = Size(control, "Height");
        const Box box{Unit(left), Unit(top), Unit(left + width * scale_),
                      Unit(top + height * scale_)};
        // Cut at the parent's edges, where the parent's own outline covers the cut.
        const Box visible = Intersect(box, clip);
        if (visible.Empty())
            return;
        // A hidden control passes its dashing down, so everything inside it is dashed too.
        const bool dashed = hidden || IsHidden(control);
        Outline(visible, dashed);
        // A page control gets no label; its sheets and tabs take the box.
        if (IsPageControl(control)) {
            Sheets(control, left, top, width, height, visible, dashed, depth);
            return;
        }
        // Buttons and panels centre their label, as their captions do on screen.
        const bool centred = Mentions(control.className, "BUTTON") ||
                             Mentions(control.className, "BTN") ||
                             Mentions(control.className, "PANEL");
        Label(ControlLabel(control), visible, LabelSize, 0, centred);
        // Children are clipped to what shows of this control, but placed from its unclipped
        // corner.
        Children(control, left, top, visible, dashed, depth);
    }

    // The designer's box for a component without a size, its name beneath.
    void Component(const FormObject& component, double x, double y, const Box& clip) {
        const int left = Unit(x + Number(component, "Left") * scale_);
        const int top = Unit(y + Number(component, "Top") * scale_);
        // At least 12 units, so a component stays visible at a small scale.
        const int side = std::max(Scaled(ComponentSize), 12);
        const Box box = Intersect({left, top, left + side, top + side}, clip);
        if (box.Empty())
            return;
        surface_.Rectangle(box.x1, box.y1, box.x2, box.y2);
        // A plain square inside stands for the class's icon.
        const Box inner = Intersect(Inset({left, top, left + side, top + side}, side / 4), clip);
        if (!inner.Empty())
            surface_.Rectangle(inner.x1, inner.y1, inner.x2, inner.y2);
        UseFont(LabelSize, 0);
        const std::string name = component.name.empty() ? component.className : component.name;
        const int width = surface_.TextWidth(name);
        // The caption box is centred under the square, the text width plus Pad on each side, one
        // text line plus 6 high.
        const Box caption = Intersect(
            {left + side / 2 - width / 2 - Pad, top + side, left + side / 2 + width / 2 + Pad,
             top + side + surface_.TextHeight(name) + 6},
            clip);
        Label(name, caption, LabelSize, 0, true);
    }

    // A page control shows the tabs of its sheets and the content of the active one.
    void Sheets(const FormObject& control, double left, double top, double width, double height,
                const Box& visible, bool dashed, int depth) {
        const FormObject* active = ActiveSheet(control);
        if (active == nullptr)
            return;
        const bool tabs = HasTabs(control);
        if (tabs) {
            int x = Unit(left + SheetSide * scale_);
            const int tabTop = Unit(top + 2 * scale_);
            const int tabBottom = Unit(top + SheetTop * scale_);
            for (const FormObject& sheet : control.children) {
                const std::string caption = SheetLabel(sheet);
                // The active tab is measured in bold too, so its bold caption fits its width.
                UseFont(LabelSize, &sheet == active ? StyleBold : 0);
                const int tabWidth = surface_.TextWidth(caption) + 2 * Pad;
                const Box tab = Intersect({x, tabTop, x + tabWidth, tabBottom}, visible);
                if (!tab.Empty()) {
                    Outline(tab, dashed);
                    Label(caption, tab, LabelSize, &sheet == active ? StyleBold : 0, true);
                }
                // X advances even past a clipped tab, so the tabs after it keep their places.
                x += tabWidth;
            }
        }
        // A sheet stores no bounds: the page control places it.
        double sheetLeft = tabs ? SheetSide : 0;
        double sheetTop = tabs ? SheetTop : 0;
        double sheetWidth = std::max(0.0, width - (tabs ? 2 * SheetSide : 0));
        double sheetHeight = std::max(0.0, height - (tabs ? SheetTop + SheetSide : 0));
        // An active sheet that stores its own bounds overrides the place the page control would
        // give it.
        if (KindOf(*active) == Kind::Control) {
            sheetLeft = Number(*active, "Left");
            sheetTop = Number(*active, "Top");
            sheetWidth = Size(*active, "Width");
            sheetHeight = Size(*active, "Height");
        }
        const double x = left + sheetLeft * scale_;
        const double y = top + sheetTop * scale_;
        const Box sheet = Intersect(
            {Unit(x), Unit(y), Unit(x + sheetWidth * scale_), Unit(y + sheetHeight * scale_)},
            visible);
        if (sheet.Empty())
            return;
        const bool sheetDashed = dashed || IsHidden(*active);
        // Only a tabbed control outlines its sheet; without tabs the sheet fills the control,
        // whose outline is drawn already.
        if (tabs)
            Outline(sheet, sheetDashed);
        Children(*active, x, y, sheet, sheetDashed, depth + 1);
    }

    // The objects without a place, in columns read downwards; what does not
    // fit ends in "...".
    void List(const std::vector<std::string>& entries, int rows, int lineHeight, const Box& area) {
        // Rows is 0 only when nothing was unplaced.
        if (rows == 0)
            return;
        const int columnWidth = area.Width() / ListColumns;
        const std::size_t spaces = static_cast<std::size_t>(rows) * ListColumns;
        for (std::size_t i = 0; i < entries.size() && i < spaces; ++i) {
            // The last cell shows "..." only when entries are left over: 3 rows give 9 cells, and
            // with 11 entries the ninth cell shows "..." instead of its entry.
            const bool last = i + 1 == spaces && entries.size() > spaces;
            // Filled down each column first: with 3 rows, entry 4 sits in column 1, row 1.
            const int column = static_cast<int>(i) / rows;
            const int row = static_cast<int>(i) % rows;
            const Box cell{area.x1 + column * columnWidth, area.y1 + row * lineHeight,
                           area.x1 + (column + 1) * columnWidth - Pad,
                           area.y1 + (row + 1) * lineHeight};
            Label(last ? "..." : entries[i], cell, LabelSize, 0, false);
        }
    }

    PrinterSurface& surface_;
    // Draw sets the scale before anything reads it.
    double scale_ = 1;
};

}  // namespace

void DrawFormPicture(PrinterSurface& surface, const FormObject& root, const PictureArea& area) {
    // A fresh Picture each call, so no scale carries over between pictures.
    Picture(surface).Draw(root, area);
}

void PrintFormPicture(PrintHost& form) {
    std::vector<std::string> lines;
    // The picture is parsed from a copy of the line buffer's lines.
    lines.reserve(static_cast<std::size_t>(form.memo1.Count()));
    for (int i = 0; i < form.memo1.Count(); ++i)
        lines.push_back(form.memo1.Line(i));
    const std::optional<FormObject> root = ReadFormLayout(lines);
    // A text that yields no object opens no printer channel.
    if (!root)
        return;
    // The picture is a document of its own, of one page, with its own outline title.
    PrintJob.PageNo = 1;
    PrintJob.TotalPages = 1;
    PrintJob.OutlineTitle = OutlineTitleOf(PrintJob.HeaderTitle, "form picture");
    // The channel is opened before the header and the drawing, and closed after them.
    OpenPrinterChannel(form);
    PrintPageHeader(form);
    DrawFormPicture(*form.Printer, *root, BodyArea);
    ClosePrinterChannel(form);
}
