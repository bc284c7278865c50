// The picture of a form's layout, drawn from its text on the recording
// surface: where the rectangles stand, what they say, page controls, hidden
// controls, components without a size, inherited objects and absurd bounds.
#include "printers/form_picture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/print/pdf_surface.h"
#include "printers/form_layout.h"
#include "tests/printers/printer_test_support.h"
#include "tests/support/pdf_tools.h"

namespace {

using List = std::vector<std::string>;

// An area 1000 units wide: a form 500 pixels wide is drawn at scale 2.
constexpr PictureArea Area{100, 100, 1100, 2100};

// Four property lines for the bounds, for example Bounds(10, 20, 75, 25) gives "Left = 10\nTop =
// 20\nWidth = 75\nHeight = 25". There is no trailing newline, so callers put "\n" before the next
// property.
std::string Bounds(int left, int top, int width, int height) {
    return "Left = " + std::to_string(left) + "\nTop = " + std::to_string(top) +
           "\nWidth = " + std::to_string(width) + "\nHeight = " + std::to_string(height);
}

// Lines of a text form written with "\n" between them.
List Text(const std::string& text) {
    List lines;
    std::size_t start = 0;
    // Using "<=" lets a text ending in "\n" give a final empty line, and lets "" give one empty
    // line rather than none.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        // At the last line the length is npos, so substr takes the rest of the text.
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Reads a form text, draws it onto a recording surface, and keeps the window outline and the
// client area's corner, which the box and text checks are measured from.
struct Drawing {
    RecordingSurface surface;
    SurfaceOp window;  // the form's outline, title strip included
    int x = 0;         // the client area's top left
    int y = 0;

    explicit Drawing(const std::string& text, PictureArea area = Area) {
        const auto root = ReadFormLayout(Text(text));
        // With no root, the test is marked failed and the surface stays empty with x and y at
        // zero, so later checks fail instead of crashing.
        if (!root) {
            ADD_FAILURE() << "no object in the text";
            return;
        }
        DrawFormPicture(surface, *root, area);
        // Relies on the drawing order: the window outline first, then the title strip. at() throws
        // if fewer operations were recorded.
        window = surface.ops.at(0);
        x = window.x;
        y = surface.ops.at(1).y2;  // the bottom of the title strip
    }

    // Matches the kind and all four corners exactly, so a box shifted by one unit is not found.
    bool HasBox(SurfaceOp::Kind kind, int x1, int y1, int x2, int y2) const {
        for (const SurfaceOp& op : surface.ops)
            if (op.kind == kind && op.x == x1 && op.y == y1 && op.x2 == x2 && op.y2 == y2)
                return true;
        return false;
    }
    // A control's box relative to the client area's top left, in page units.
    bool HasControl(int x1, int y1, int x2, int y2, bool dashed = false) const {
        return HasBox(dashed ? SurfaceOp::DashedRect : SurfaceOp::Rect, x + x1, y + y1, x + x2,
                      y + y2);
    }
    // The first text operation whose string equals the argument exactly, or null. Access keys must
    // already be stripped for a match.
    const SurfaceOp* TextOp(const std::string& text) const {
        for (const SurfaceOp& op : surface.ops)
            if (op.kind == SurfaceOp::Text && op.text == text)
                return &op;
        return nullptr;
    }
    List Texts() const { return surface.Texts(); }
};

// Inclusive on every edge: a box touching the outer border still counts as inside.
bool Inside(const ClipBox& box, const ClipBox& outer) {
    return box.x1 >= outer.x1 && box.y1 >= outer.y1 && box.x2 <= outer.x2 && box.y2 <= outer.y2;
}

// None of the lines is indented, so reading this form depends on the keywords alone.
const std::string SmallForm =
    "object Form1: TForm1\n"
    "Caption = 'Order &entry'\n"
    "ClientWidth = 500\n"
    "ClientHeight = 200\n"
    "object OK: TButton\n" +
    Bounds(10, 20, 75, 25) +
    "\nCaption = '&Yes'\n"
    "end\n"
    "object Both: TButton\n" +
    Bounds(100, 20, 120, 25) +
    "\nCaption = 'Fish && &Chips'\n"
    "end\n"
    "object Surname: TEdit\n" +
    Bounds(10, 60, 200, 21) +
    "\nText = 'Smith'\n"
    "end\n"
    "object Note: TLabel\n" +
    Bounds(10, 100, 50, 13) +
    "\nend\n"
    "end";

}  // namespace

TEST(FormPicture, ControlsStandWhereTheirBoundsSayScaledToTheArea) {
    // The window is the first operation and spans the whole area's width because the form's 500
    // pixels at scale 2 fill the 1000 units.
    const Drawing d(SmallForm);
    // 500 × 200 pixels in 1000 units: scale 2, the whole width, from the area's top.
    EXPECT_EQ(d.window.kind, SurfaceOp::Rect);
    EXPECT_EQ(d.window.x, Area.left);
    EXPECT_EQ(d.window.y, Area.top);
    EXPECT_EQ(d.window.x2, Area.right);
    // 200 client pixels at scale 2 put the window's bottom 400 units below the title strip.
    EXPECT_EQ(d.window.y2, d.y + 400);
    // OK's (10,20) with size 75×25, doubled, gives (20,40) to (170,90) from the client corner.
    EXPECT_TRUE(d.HasControl(20, 40, 170, 90)) << "OK";
    // Both: (100,20) with size 120×25 becomes (200,40) to (440,90).
    EXPECT_TRUE(d.HasControl(200, 40, 440, 90)) << "Both";
    // Surname: (10,60) with size 200×21 becomes (20,120) to (420,162). Note at (10,100) with size
    // 50×13 becomes (20,200) to (120,226).
    EXPECT_TRUE(d.HasControl(20, 120, 420, 162)) << "Surname";
    EXPECT_TRUE(d.HasControl(20, 200, 120, 226)) << "Note";

    // Captions without their access keys, a text, else the name and class.
    for (const char* text : {"Order &entry", "Yes", "Fish & Chips", "Smith", "Note: TLabel"})
        EXPECT_NE(d.TextOp(text), nullptr) << text << " in " << ::testing::PrintToString(d.Texts());
    // The raw caption with its ampersand must not be drawn as well.
    EXPECT_EQ(d.TextOp("&Yes"), nullptr);

    const SurfaceOp& yes = *d.TextOp("Yes");
    // Control text is 7-point Arial with no style.
    EXPECT_EQ(yes.font, (SurfaceFont{"Arial", 7, 0}));
    ASSERT_TRUE(yes.clip);
    // The clip is the button's box shrunk by 2 units on each side: (20,40)–(170,90) becomes
    // (22,42)–(168,88).
    EXPECT_EQ(*yes.clip, (ClipBox{d.x + 22, d.y + 42, d.x + 168, d.y + 88}))
        << "clipped to the button";
    // The text starts strictly inside the button's top-left corner.
    EXPECT_GT(yes.x, d.x + 20);
    EXPECT_GT(yes.y, d.y + 40);
    // The form's caption is drawn bold and one point larger than control text, keeping its "&".
    EXPECT_EQ(d.TextOp("Order &entry")->font, (SurfaceFont{"Arial", 8, StyleBold}));
}

TEST(FormPicture, NestedControlsAddTheirParentsPlacesAndAreCutAtTheirEdges) {
    const Drawing d(
        "object F: TForm\nClientWidth = 500\nClientHeight = 200\n"
        "object Outer: TPanel\n" +
        Bounds(50, 40, 300, 150) + "\nobject Inner: TPanel\n" + Bounds(10, 20, 200, 100) +
        "\nobject Deep: TButton\n" + Bounds(5, 6, 50, 20) + "\nend\nobject Wide: TButton\n" +
        Bounds(150, 50, 200, 20) + "\nend\nend\nend\nend");
    // Outer at (50,40) with size 300×150, doubled, gives (100,80) to (700,380).
    EXPECT_TRUE(d.HasControl(100, 80, 700, 380)) << "Outer";
    // Inner adds Outer's corner: (60,60) with size 200×100 becomes (120,120) to (520,320).
    EXPECT_TRUE(d.HasControl(120, 120, 520, 320)) << "Inner";
    // Deep adds both parents: (50+10+5, 40+20+6) = (65,66), doubled to (130,132), and 50×20
    // reaches (230,172).
    EXPECT_TRUE(d.HasControl(130, 132, 230, 172)) << "Deep";
    // Wide starts at (210,110), doubled to (420,220). Its 200-pixel width would reach 820, but
    // Inner's right edge is at 520.
    EXPECT_TRUE(d.HasControl(420, 220, 520, 260)) << "Wide, cut at Inner's right edge";
    const SurfaceOp* wide = d.TextOp("Wide: TButton");
    ASSERT_NE(wide, nullptr);
    // The label's clip is cut at the same edge as the box.
    EXPECT_LE(wide->clip->x2, d.x + 520);
}

TEST(FormPicture, APageControlShowsItsTabsAndOnlyTheActiveSheet) {
    const std::string sheets =
        "object First: TTabSheet\nCaption = '&General'\n"
        "object OnFirst: TButton\n" +
        Bounds(8, 8, 75, 25) +
        "\nCaption = 'One'\nend\nend\n"
        "object Second: TTabSheet\nCaption = 'Det&ails'\n"
        "object OnSecond: TButton\n" +
        Bounds(8, 8, 75, 25) +
        "\nCaption = 'Two'\nend\nend\n"
        "object Third: TTabSheet\nCaption = 'More'\nend\n";
    // Builds the form with an optional ActivePage line before the three sheets. An empty argument
    // leaves the page control without one.
    const auto form = [&](const std::string& active) {
        return "object F: TForm\nClientWidth = 500\nClientHeight = 300\n"
               "object Pages: TPageControl\n" +
               Bounds(0, 0, 400, 250) + "\n" + active + sheets + "end\nend";
    };

    const Drawing second(form("ActivePage = Second\n"));
    // The page control at (0,0) with size 400×250 becomes (0,0) to (800,500).
    EXPECT_TRUE(second.HasControl(0, 0, 800, 500)) << "the page control";
    // The sheet is inset 4 pixels at the sides and bottom and 24 at the top for the tab row:
    // (4,24)–(396,246), doubled.
    EXPECT_TRUE(second.HasControl(8, 48, 792, 492)) << "its active sheet, below the tabs";
    // The button sits at the sheet's (8,8), that is (12,32) in the form, doubled to (24,64), and
    // 75×25 reaches (174,114).
    EXPECT_TRUE(second.HasControl(24, 64, 174, 114)) << "a button on the sheet";
    EXPECT_NE(second.TextOp("Two"), nullptr);
    EXPECT_EQ(second.TextOp("One"), nullptr) << "an inactive sheet's content is not drawn";
    // Tabs are drawn for every sheet, including the empty third, with the access-key ampersands
    // removed.
    for (const char* tab : {"General", "Details", "More"})
        ASSERT_NE(second.TextOp(tab), nullptr) << tab;
    // Only the active sheet's tab is bold.
    EXPECT_EQ(second.TextOp("Details")->font.style, StyleBold) << "the active tab";
    EXPECT_EQ(second.TextOp("General")->font.style, 0);

    const Drawing first(form(""));
    // With no ActivePage, the first sheet's content is drawn and the others' is not.
    EXPECT_NE(first.TextOp("One"), nullptr) << "no ActivePage: the first sheet";
    EXPECT_EQ(first.TextOp("Two"), nullptr);

    // A notebook names its page by caption and has no tabs.
    const Drawing book(
        "object F: TForm\nClientWidth = 500\nClientHeight = 300\n"
        "object Book: TNotebook\n" +
        Bounds(10, 10, 300, 200) +
        "\nActivePage = 'Back'\n"
        "object TPage\nCaption = 'Front'\nobject A: TButton\n" +
        Bounds(1, 1, 50, 20) +
        "\nCaption = 'Ahead'\nend\nend\n"
        "object TPage\nCaption = 'Back'\nobject B: TButton\n" +
        Bounds(1, 1, 50, 20) + "\nCaption = 'Behind'\nend\nend\nend\nend");
    // The notebook's ActivePage is a quoted caption matched against each page's Caption, since the
    // pages have no names.
    EXPECT_NE(book.TextOp("Behind"), nullptr);
    EXPECT_EQ(book.TextOp("Ahead"), nullptr);
    // A notebook draws no tabs, so an inactive page's caption does not appear at all.
    EXPECT_EQ(book.TextOp("Front"), nullptr);
    // There is no tab row here. The button's (1,1) plus the notebook's (10,10) gives (11,11),
    // doubled to (22,22), and 50×20 reaches (122,62).
    EXPECT_TRUE(book.HasControl(22, 22, 122, 62)) << "placed from the notebook's corner";
}

TEST(FormPicture, ComponentsWithoutASizeAreSmallLabelledBoxes) {
    // A data module gives its size through Width and Height, since it has no ClientWidth or
    // ClientHeight.
    const Drawing d(
        "object DM: TDataModule\nWidth = 500\nHeight = 200\n"
        "object Orders: TTable\nLeft = 20\nTop = 16\n"
        "DatabaseName = 'DBDEMOS'\nTableName = 'ORDERS.DB'\n"
        "object OrdersName: TStringField\nFieldName = 'Name'\nend\nend\n"
        "object Menu: TMainMenu\nLeft = 80\nTop = 16\n"
        "object N1: TMenuItem\nCaption = '&File'\nend\nend\nend");
    // Orders at (20,16), doubled, is (40,32), and 28 pixels make 56 units, reaching (96,88).
    EXPECT_TRUE(d.HasControl(40, 32, 96, 88)) << "28 pixels square at scale 2";
    // Menu at (80,16) becomes (160,32) to (216,88).
    EXPECT_TRUE(d.HasControl(160, 32, 216, 88));
    const SurfaceOp* name = d.TextOp("Orders");
    ASSERT_NE(name, nullptr);
    // The name under the box is the component's name alone, without its class.
    EXPECT_GE(name->y, d.y + 88) << "the name stands under the box";
    EXPECT_NE(d.TextOp("Menu"), nullptr);
    EXPECT_EQ(d.TextOp("File"), nullptr) << "menu items have no place of their own";
    // A field inside a table gets no box or label either.
    EXPECT_EQ(d.TextOp("OrdersName: TStringField"), nullptr);
    EXPECT_NE(d.TextOp("DM: TDataModule"), nullptr) << "no caption: the title names the module";
}

TEST(FormPicture, HiddenControlsAndWhatTheyHoldAreDashed) {
    const Drawing d(
        "object F: TForm\nClientWidth = 500\nClientHeight = 200\n"
        "object Shown: TPanel\n" +
        Bounds(0, 0, 100, 50) +
        "\nVisible = True\nend\n"
        "object Gone: TPanel\n" +
        Bounds(200, 0, 100, 50) +
        "\nVisible = False\n"
        "object Kid: TButton\n" +
        Bounds(5, 5, 20, 10) + "\nend\nend\nend");
    EXPECT_TRUE(d.HasControl(0, 0, 200, 100));
    // Gone at (200,0) with size 100×50 becomes (400,0) to (600,100), dashed because Visible is
    // False.
    EXPECT_TRUE(d.HasControl(400, 0, 600, 100, true));
    // Kid has no Visible property, yet inside a hidden panel it is dashed too: (205,5) becomes
    // (410,10), and 20×10 reaches (450,30).
    EXPECT_TRUE(d.HasControl(410, 10, 450, 30, true));
    // Exactly two dashed boxes. Shown, with Visible = True, stays solid.
    EXPECT_EQ(d.surface.Count(SurfaceOp::DashedRect), 2);
}

TEST(FormPicture, ImageDataIsNotDrawn) {
    const Drawing d(
        "object F: TForm\nClientWidth = 500\nClientHeight = 200\n"
        "object Image1: TImage\n" +
        Bounds(10, 10, 32, 32) +
        "\nPicture.Data = {\n0754426974\n6D6170}\n"
        "end\nobject After: TButton\n" +
        Bounds(100, 10, 50, 20) + "\nCaption = 'Next'\nend\nend");
    // The image box is drawn like any control: (10,10) with size 32×32 becomes (20,20) to (84,84).
    EXPECT_TRUE(d.HasControl(20, 20, 84, 84));
    EXPECT_NE(d.TextOp("Next"), nullptr) << "the data block ends where its brace does";
    // None of the hexadecimal data may reach any drawn text.
    for (const std::string& text : d.Texts())
        EXPECT_EQ(text.find("6D6170"), std::string::npos);
}

TEST(FormPicture, AnInheritedFormListsWhatItStoresNoBoundsFor) {
    const Drawing d(
        "inherited Child: TChild\nCaption = 'Child'\n"
        "inherited Panel1: TPanel\nCaption = 'changed'\n"
        "object Extra: TButton\n" +
        Bounds(5, 5, 50, 20) +
        "\nend\nend\n"
        "inherited Moved: TButton\n" +
        Bounds(0, 0, 50, 25) +
        "\nend\n"
        "object Added: TButton\n" +
        Bounds(100, 0, 150, 25) +
        "\nCaption = 'Added'\nend\n"
        "inherited mnu: TMainMenu\ninherited mFile: TMenuItem\n"
        "object mNew: TMenuItem\nCaption = 'New'\nend\nend\nend\nend");
    // Nothing gives the form's size: the controls placed give it, 250 × 25 at scale 4.
    EXPECT_EQ(d.window.y2, d.y + 100);
    // Moved at (0,0) with size 50×25, at scale 4, gives (0,0) to (200,100).
    EXPECT_TRUE(d.HasControl(0, 0, 200, 100)) << "Moved";
    // Added at (100,0) with size 150×25 becomes (400,0) to (1000,100).
    EXPECT_TRUE(d.HasControl(400, 0, 1000, 100)) << "Added";
    // These objects are listed by name and class rather than drawn: the inherited panel with no
    // bounds, the button inside it despite its own bounds, and the inherited menu and item.
    const List listed{"Panel1: TPanel", "Extra: TButton", "mnu: TMainMenu", "mFile: TMenuItem"};
    for (const std::string& entry : listed) {
        const SurfaceOp* op = d.TextOp(entry);
        ASSERT_NE(op, nullptr) << entry << " in " << ::testing::PrintToString(d.Texts());
        EXPECT_GT(op->y, d.window.y2) << "listed under the picture";
    }
    EXPECT_EQ(d.TextOp("changed"), nullptr) << "a listed object is not drawn";
    // The menu item added inside the inherited item is neither listed nor drawn.
    EXPECT_EQ(d.TextOp("mNew: TMenuItem"), nullptr);
    EXPECT_EQ(d.TextOp("New"), nullptr);
    // Only the two placed buttons get rectangles beside the window and title strip.
    EXPECT_EQ(d.surface.Count(SurfaceOp::Rect), 4) << "window, title strip, two buttons";
}

TEST(FormPicture, AbsurdBoundsStayInsideTheFormsRectangle) {
    const std::string form = "object F: TForm\nClientWidth = 500\nClientHeight = 200\n";
    // 300 inherited panels without bounds under a 100×100 form. There are far more than fit below
    // the picture.
    std::string manyUnplaced = "inherited F: TForm\nWidth = 100\nHeight = 100\n";
    for (int i = 0; i < 300; ++i)
        manyUnplaced += "inherited P" + std::to_string(i) + ": TPanel\nend\n";
    // Each case is a form text whose bounds or sizes are negative, zero, huge, not integers, or
    // missing. The checks below hold for every one of them.
    const std::pair<const char*, std::string> cases[] = {
        {"negative place",
         form + "object A: TPanel\n" + Bounds(-100, -50, 200, 100) + "\nCaption = 'x'\nend\nend"},
        {"far away", form + "object A: TPanel\n" +
                         Bounds(2147483647, 2147483647, 2147483647, 2147483647) + "\nend\nend"},
        {"negative and zero size",
         form + "object A: TButton\n" + Bounds(10, 10, -75, 0) + "\nCaption = 'x'\nend\nend"},
        {"enormous size", form + "object A: TPanel\nLeft = 1\nTop = 1\nWidth = 99999999999999\n"
                                 "Height = 99999999999999\nCaption = 'enormous'\nend\nend"},
        {"size only", form + "object A: TPanel\nWidth = 90\nHeight = 90\nend\nend"},
        {"numbers that are no integers",
         form + "object A: TPanel\nLeft = 1e5\nTop = $10\nWidth = 20.5\nHeight = 9\nend\nend"},
        {"a form of no size",
         "object F: TForm\nClientWidth = 0\nClientHeight = -5\nobject A: TPanel\n" +
             Bounds(10, 10, 30, 30) + "\nend\nend"},
        {"a form of no height",
         "object F: TForm\nClientWidth = 99999999999\nClientHeight = 1\n"
         "object A: TPanel\n" +
             Bounds(10, 0, 30, 30) + "\nend\nend"},
        {"an empty form", "object F: TForm\nend"},
        {"a component far out", form + "object T: TTable\nLeft = -999999999\nTop = 999999999\n"
                                       "end\nobject U: TTable\nLeft = 490\nTop = 190\nend\nend"},
        {"a page control without sheets",
         form + "object P: TPageControl\n" + Bounds(0, 0, 100, 100) + "\nend\nend"},
        {"a tab caption wider than the form",
         form + "object P: TPageControl\n" + Bounds(0, 0, 100, 100) +
             "\nobject S: TTabSheet\nCaption = '" + std::string(200, 'W') + "'\nend\nend\nend"},
        {"three hundred objects without bounds", manyUnplaced + "end"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const Drawing d(text);
        const SurfaceOp& window = d.window;
        // The window must lie inside the area whatever the bounds.
        EXPECT_GE(window.x, Area.left);
        EXPECT_GE(window.y, Area.top);
        EXPECT_LE(window.x2, Area.right);
        EXPECT_LE(window.y2, Area.bottom);
        const ClipBox areaBox{Area.left, Area.top, Area.right, Area.bottom};
        const ClipBox windowBox{window.x, window.y, window.x2, window.y2};
        for (const SurfaceOp& op : d.surface.ops) {
            if (op.kind == SurfaceOp::Rect || op.kind == SurfaceOp::DashedRect) {
                // Every box, dashed or solid, must lie inside the window's rectangle.
                EXPECT_TRUE(op.x >= window.x && op.y >= window.y && op.x2 <= window.x2 &&
                            op.y2 <= window.y2)
                    << op.x << "," << op.y << " " << op.x2 << "," << op.y2;
            } else if (op.kind == SurfaceOp::Text) {
                // Every text must carry a clip.
                ASSERT_TRUE(op.clip) << op.text;
                // Text below the window counts as listed and need only stay inside the area. Any
                // other text must stay inside the window.
                const bool listed = op.y > window.y2;
                EXPECT_TRUE(Inside(*op.clip, listed ? areaBox : windowBox)) << op.text;
            }
        }
    }
    const Drawing many(manyUnplaced + "end");
    const List texts = many.Texts();
    // The listing stops with "..." when the entries run past the area's bottom.
    EXPECT_EQ(texts.back(), "...") << "what does not fit ends in dots";
    // The listing keeps the order of the text: P0 follows the single text drawn before it.
    EXPECT_EQ(texts[1], "P0: TPanel");
}

TEST(FormPicture, PrintedAsAPageOfItsOwnWithTheFrameOfEveryDocument) {
    // The same form is printed with frames and in text mode. The picture's placement must not
    // depend on the mode.
    for (const bool boxes : {true, false}) {
        SCOPED_TRACE(boxes ? "Boxes" : "text mode");
        FilePrinterFixture fixture;
        fixture.Set({.boxes = boxes});
        fixture.Choose("ORDERS.DFM");
        // The running page number before the print, which the header must show and then advance.
        PrintJob.RunningPage = 5;
        for (const std::string& line : Text(SmallForm))
            fixture.form.memo1.Append(line);
        PrintFormPicture(fixture.form);
        EXPECT_EQ(fixture.Documents(), 1);
        // The picture takes exactly one page.
        EXPECT_EQ(fixture.surface.Count(SurfaceOp::NewPage), 0);
        const List headers = Headers(fixture.surface);
        ASSERT_EQ(headers.size(), 1u);
        // The header names the unit page as 1 of 1 and starts with the chosen file's name.
        EXPECT_EQ(headers[0].rfind("[UNIT PAGE 1 OF 1] [ORDERS.DFM - ", 0), 0u) << headers[0];
        EXPECT_NE(headers[0].find("[RUNNING PAGE #5]"), std::string::npos);
        EXPECT_EQ(PrintJob.RunningPage, 6);
        bool frame = false;
        for (const SurfaceOp& op : fixture.surface.ops)
            frame = frame || (op.kind == SurfaceOp::Rect && op.x == 300 && op.y == 75 &&
                              op.x2 == 2400 && op.y2 == 3075);
        EXPECT_EQ(frame, boxes);
        const List texts = fixture.surface.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Fish & Chips"), texts.end());
        // The picture fills the body: 500 pixels over the frame's width less a margin.
        for (const SurfaceOp& op : fixture.surface.ops)
            if (op.kind == SurfaceOp::Rect && op.y == 115) {
                // Any rectangle whose top is at 115 must run from 340 to 2360. That is 40 units
                // inside the frame on the left, right and top, even in text mode where the frame
                // is not drawn.
                EXPECT_EQ(op.x, 340);
                EXPECT_EQ(op.x2, 2360);
            }
        // No print job may be left open after the picture.
        EXPECT_FALSE(fixture.surface.Printing());
    }
}

TEST(FormPicture, ATextWithoutAnObjectPrintsNothing) {
    FilePrinterFixture fixture;
    fixture.form.memo1.Append("this is no form");
    PrintFormPicture(fixture.form);
    // With no object read, no document is begun at all.
    EXPECT_EQ(fixture.Documents(), 0);
}

namespace {

// A form as a designer makes one: a page control with group boxes, a hidden
// edit, a panel of buttons with a logo, and the data components.
const std::string CustomerForm =
    "object CustomerForm: TCustomerForm\nLeft = 200\nTop = 100\n"
    "Caption = 'Customer details'\nClientHeight = 360\nClientWidth = 520\n"
    "object Pages: TPageControl\n" +
    Bounds(8, 8, 504, 300) +
    "\nActivePage = Address\n"
    "object General: TTabSheet\nCaption = '&General'\n"
    "object NameLabel: TLabel\n" +
    Bounds(8, 12, 40, 13) +
    "\nCaption = '&Name'\nend\nend\n"
    "object Address: TTabSheet\nCaption = '&Address'\n"
    "object StreetLabel: TLabel\n" +
    Bounds(8, 12, 48, 13) +
    "\nCaption = '&Street'\nend\n"
    "object Street: TEdit\n" +
    Bounds(64, 8, 280, 21) +
    "\nText = 'Main Street 1'\nend\n"
    "object CityLabel: TLabel\n" +
    Bounds(8, 40, 48, 13) +
    "\nCaption = '&City'\nend\n"
    "object City: TEdit\n" +
    Bounds(64, 36, 280, 21) +
    "\nend\n"
    "object Kind: TRadioGroup\n" +
    Bounds(8, 72, 200, 105) +
    "\nCaption = 'Kind'\nItems.Strings = (\n'Private'\n'Business')\nend\n"
    "object Extra: TGroupBox\n" +
    Bounds(216, 72, 272, 105) +
    "\nCaption = 'Extra'\n"
    "object Vip: TCheckBox\n" +
    Bounds(12, 24, 120, 17) +
    "\nCaption = '&VIP'\nend\n"
    "object Secret: TEdit\n" +
    Bounds(12, 50, 240, 21) +
    "\nVisible = False\nText = 'hidden'\nend\nend\nend\nend\n"
    "object Buttons: TPanel\n" +
    Bounds(0, 316, 520, 44) +
    "\nAlign = alBottom\nBevelOuter = bvNone\nCaption = ''\n"
    "object Save: TButton\n" +
    Bounds(352, 10, 75, 25) +
    "\nCaption = '&Save'\nend\n"
    "object Cancel: TButton\n" +
    Bounds(436, 10, 75, 25) +
    "\nCaption = 'Cancel'\nend\n"
    "object Logo: TImage\n" +
    Bounds(8, 4, 36, 36) +
    "\nPicture.Data = {\n07544269746D6170\n0000}\nend\nend\n"
    "object Customers: TTable\nLeft = 120\nTop = 320\nTableName = 'CUSTOMER.DB'\nend\n"
    "object CustomersSource: TDataSource\nLeft = 170\nTop = 320\nend\n"
    "object MainMenu1: TMainMenu\nLeft = 220\nTop = 320\n"
    "object File1: TMenuItem\nCaption = '&File'\nend\nend\nend";

}  // namespace

TEST(FormPicture, APdfOfARealisticForm) {
    QTemporaryDir dir;
    // The PDF goes into a temporary folder that is removed when the test ends.
    const std::string path = dir.filePath("picture.pdf").toStdString();
    {
        FilePrinterFixture fixture;
        fixture.Set({.boxes = true});
        fixture.form.Printer = MakePdfFileSurface(path);
        fixture.Choose("CUSTOMER.DFM");
        for (const std::string& line : Text(CustomerForm))
            fixture.form.memo1.Append(line);
        PrintFormPicture(fixture.form);
        // The PDF surface must be finished before its file is read back.
        fixture.form.Printer->Finish();
        PrintJob.Reset();
    }
    ASSERT_EQ(PdfPageCount(path), 1);
    const std::string text = PdfText(path);
    // These come from the inactive-sheet-free layout: the active Address sheet's labels and edits,
    // group captions, the hidden edit's text, button captions, the image's name and class, and the
    // component names.
    for (const char* shown : {"Customer details", "General", "Address", "Street", "Main Street 1",
                              "Kind", "Extra", "VIP", "hidden", "Save", "Cancel", "Logo: TImage",
                              "Customers", "CustomersSource", "MainMenu1", "[UNIT PAGE 1 OF 1]"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    // Access-key ampersands are removed everywhere. The General sheet is inactive, so "Name" is
    // not drawn, and menu items and radio group items are not drawn either.
    for (const char* left : {"&", "Name", "File", "Private"})
        EXPECT_EQ(text.find(left), std::string::npos) << left << " in\n" << text;

    // Drawn inside the body's top, with nothing under the picture.
    const QImage page = RenderPdfPage(path, 1, 100);
    ASSERT_FALSE(page.isNull());
    // Counts dark pixels, those with gray below 128, in the half-open rectangle from (x1,y1) to
    // (x2,y2).
    const auto inkIn = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    };
    // At 100 dots per inch: the body from 113 to 786 across, the picture 520
    // pixels wide over its width, 360 high below a title strip.
    EXPECT_GT(inkIn(115, 40, 785, 560), 5000) << "the picture";
    // Nothing is drawn in the lower part of the body, so the picture was not stretched over the
    // page's height.
    EXPECT_EQ(inkIn(105, 580, 795, 1000), 0) << "below it, the empty body";
}
