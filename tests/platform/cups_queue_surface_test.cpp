// Printing through a real CUPS scheduler. scripts/cups-test-env starts one
// and writes the variables these tests need; without them they are skipped.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPageSize>
#include "tests/support/platform_error.h"

#include "platform/print/pdf_surface.h"
#include "tests/support/pdf_tools.h"

namespace {

// An unset variable reads as empty, which SetUp treats as having no test scheduler.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A title no earlier run of the tests has used on the same scheduler.
std::string UniqueTitle(const std::string& base) {
    // The process id, the time in milliseconds and a counter keep titles distinct within a run and
    // across runs, because jobs are found by title.
    static int serial = 0;
    return base + " " + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(QDateTime::currentMSecsSinceEpoch()) + "-" + std::to_string(++serial);
}

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

std::optional<Job> FindJob(const std::string& queue, const std::string& title) {
    cups_job_t* jobs = nullptr;
    // Completed and cancelled jobs are listed too, so a job that has already finished can still be
    // found.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::optional<Job> found;
    // If several jobs share the title, the last one listed is returned.
    for (int i = 0; i < count; ++i)
        if (title == jobs[i].title)
            found = Job{jobs[i].id, jobs[i].state};
    cupsFreeJobs(count, jobs);
    return found;
}

// Waits for the scheduler to finish the job with this title; its file then
// lies in the job folder. A generous limit only keeps a lost job from
// hanging the run.
std::optional<Job> WaitForFinishedJob(const std::string& queue, const std::string& title) {
    // 1200 tries at 50 ms each gives a limit of about a minute.
    for (int i = 0; i < 1200; ++i) {
        const std::optional<Job> job = FindJob(queue, title);
        // In IPP's ordering, the states from canceled onward (canceled, aborted, completed) are
        // the final ones.
        if (job && job->state >= IPP_JSTATE_CANCELED)
            return job;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After the limit, the job is returned as it stands, possibly unfinished, or nullopt if it is
    // missing.
    return FindJob(queue, title);
}

class CupsQueueSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        queue = Env("QOR_TEST_QUEUE");
        rejecting = Env("QOR_REJECTING_QUEUE");
        stopped = Env("QOR_STOPPED_QUEUE");
        jobDir = Env("QOR_JOB_DIR");
        // All four variables are needed; if any one is missing, every test in this fixture is
        // skipped.
        if (queue.empty() || rejecting.empty() || stopped.empty() || jobDir.empty())
            GTEST_SKIP() << "no CUPS test scheduler: run `scripts/cups-test-env start DIR` as "
                            "root and `source DIR/env` first";
    }

    // Prints one document with the given lines and returns the finished job.
    std::optional<Job> PrintDocument(PdfPrinterSurface& surface, const std::string& title,
                                     const std::string& text) {
        surface.BeginDoc(title);
        surface.TextOut(325, 100, text);
        surface.EndDoc();
        // The test scheduler leaves a finished job's file in the job folder, which JobFile names
        // by job id.
        return WaitForFinishedJob(queue, title);
    }

    std::string JobFile(const Job& job) const {
        return jobDir + "/" + std::to_string(job.id) + ".pdf";
    }

    std::string queue, rejecting, stopped, jobDir;
};

TEST_F(CupsQueueSurfaceTest, EachDocumentIsAJobNamedAfterItsTitle) {
    auto surface = MakeCupsQueueSurface(queue);
    const std::string first = UniqueTitle("UNIT1.PAS");
    const std::string second = UniqueTitle("UNIT1.PAS summary");
    const std::optional<Job> a = PrintDocument(*surface, first, "first document through CUPS");
    const std::optional<Job> b = PrintDocument(*surface, second, "second document through CUPS");
    ASSERT_TRUE(a.has_value()) << "no job named " << first;
    ASSERT_TRUE(b.has_value()) << "no job named " << second;
    // Two documents through one surface must become two separate jobs.
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(a->state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(b->state, IPP_JSTATE_COMPLETED);
    EXPECT_NE(PdfText(JobFile(*a)).find("first document through CUPS"), std::string::npos);
    EXPECT_NE(PdfText(JobFile(*b)).find("second document through CUPS"), std::string::npos);
    // The second job must not carry the first document's text, so each document starts a clean
    // file.
    EXPECT_EQ(PdfText(JobFile(*b)).find("first document"), std::string::npos);
    // Only pdftopdf touches the job, so the fonts Qt embedded are still there.
    bool embedded = false;
    for (const PdfFont& font : PdfFonts(JobFile(*a)))
        embedded = embedded || (font.name == "LiberationSerif" && font.embedded);
    EXPECT_TRUE(embedded);
}

TEST_F(CupsQueueSurfaceTest, JobsHaveThePaperAndUnitsOfTheSurface) {
    struct Case {
        QPageSize::PageSizeId paper;
        int width;
        int height;
        const char* pdfSize;
    };
    // Both papers work out to 300 units per inch: Letter's 8.5 x 11 inches give 2550 x 3300, and
    // 72 points per inch give 612 x 792 points.
    const Case cases[] = {{QPageSize::A4, 2479, 3508, "595 x 842 pts"},
                          {QPageSize::Letter, 2550, 3300, "612 x 792 pts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdfSize);
        auto surface = MakeCupsQueueSurface(queue, QPageSize(c.paper));
        const std::string title = UniqueTitle("PAPER.PAS");
        surface->BeginDoc(title);
        EXPECT_EQ(surface->PageWidth(), c.width);
        EXPECT_EQ(surface->PageHeight(), c.height);
        surface->SetFontName("Times New Roman");
        surface->SetFontSize(10);
        // These are the same metrics the text channel layouts rely on: 46 units high and 21 units
        // per digit.
        EXPECT_EQ(surface->TextHeight("0"), 46);
        EXPECT_EQ(surface->TextWidth("0"), 21);
        surface->TextOut(325, 100, "paper");
        surface->EndDoc();
        const std::optional<Job> job = WaitForFinishedJob(queue, title);
        ASSERT_TRUE(job.has_value());
        EXPECT_NE(RunTool("pdfinfo", {JobFile(*job)}).output.find(c.pdfSize), std::string::npos);
    }
}

TEST_F(CupsQueueSurfaceTest, JobOfAFailedCommandGoesOutWithWhatWasDrawn) {
    const std::string title = UniqueTitle("UNIT2.PAS");
    {
        // The scope ends without EndDoc, so destroying the surface alone must send out what was
        // drawn.
        auto surface = MakeCupsQueueSurface(queue);
        surface->BeginDoc(title);
        surface->TextOut(325, 100, "drawn before the failure");
    }
    const std::optional<Job> job = WaitForFinishedJob(queue, title);
    ASSERT_TRUE(job.has_value());
    EXPECT_NE(PdfText(JobFile(*job)).find("drawn before the failure"), std::string::npos);
}

TEST_F(CupsQueueSurfaceTest, AnAbandonedJobIsCancelled) {
    const std::string title = UniqueTitle("STOPPED.PAS");
    {
        auto surface = MakeCupsQueueSurface(queue);
        surface->BeginDoc(title);
        surface->TextOut(325, 100, "page one");
        surface->NewPage();
        surface->TextOut(325, 100, "page two");
        // After Abandon, destroying the surface must not send the job out.
        surface->Abandon();
        EXPECT_FALSE(surface->Printing());
    }
    const std::optional<Job> job = WaitForFinishedJob(queue, title);
    ASSERT_TRUE(job.has_value()) << "the job was created when the document began";
    EXPECT_EQ(job->state, IPP_JSTATE_CANCELED);
    // A cancelled job leaves no file in the job folder.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(JobFile(*job))));
}

TEST_F(CupsQueueSurfaceTest, EmptyNameIsTheDefaultDestination) {
    const std::string saved = Env("PRINTER");
    // libcups takes the default destination from the PRINTER variable, so an empty name should
    // reach the test queue.
    setenv("PRINTER", queue.c_str(), 1);
    auto surface = MakeCupsQueueSurface("");
    const std::string title = UniqueTitle("DEFAULT.PAS");
    const std::optional<Job> job = PrintDocument(*surface, title, "to the default destination");
    // PRINTER is restored before the assertions, so a failing check cannot leave it changed for
    // later tests.
    if (saved.empty()) {
        unsetenv("PRINTER");
    } else {
        setenv("PRINTER", saved.c_str(), 1);
    }
    ASSERT_TRUE(job.has_value());
    EXPECT_NE(PdfText(JobFile(*job)).find("to the default destination"), std::string::npos);
}

TEST_F(CupsQueueSurfaceTest, QueuesThatWouldLoseTheJobAreIOErrors) {
    struct Case {
        std::string what;
        std::string queue;
        const char* message;
    };
    const Case cases[] = {
        {"a queue that rejects jobs", rejecting, "I/O error 160"},
        {"a stopped queue", stopped, "I/O error 160"},
        {"a queue that does not exist", "qor_no_such_queue", "I/O error 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = MakeCupsQueueSurface(c.queue);
        const std::string title = UniqueTitle("LOST.PAS");
        EXPECT_EQ(PlatformErrorOf([&] { surface->BeginDoc(title); }), c.message);
        EXPECT_FALSE(surface->Printing());
        // The second line says which queue, and why.
        const std::string detail = PlatformErrorDetailOf([&] { surface->BeginDoc(title); });
        EXPECT_NE(detail.find(c.queue), std::string::npos) << detail;
        // The surface is released before searching the working queue, so any job it could still
        // have sent has gone.
        surface.reset();
        // Nothing reached the working queue instead.
        EXPECT_FALSE(FindJob(queue, title).has_value());
    }
}

// The columns (or rows) of a rendered page that hold ink along one line.
std::vector<int> InkAlong(const QImage& page, bool row, int at) {
    std::vector<int> ink;
    const int length = row ? page.width() : page.height();
    for (int i = 0; i < length; ++i)
        if (qGray(row ? page.pixel(i, at) : page.pixel(at, i)) < 128)
            ink.push_back(i);
    return ink;
}

// A printer with a quarter-inch unprintable margin on every side, Letter by
// default: the surface's origin is the top left of the printable area, and
// the page frame and the text of a line's start stay inside it, on Letter and
// on A4 alike.
TEST_F(CupsQueueSurfaceTest, ThePrintableAreaOfAQueueWithMargins) {
    const std::string margins = Env("QOR_MARGINS_QUEUE");
    if (margins.empty())
        GTEST_SKIP() << "no queue with margins in this test scheduler";
    struct Case {
        const char* what;
        std::optional<QPageSize> paper;
        const char* pdfSize;
        int width, height;  // of the surface's page
        int left, top;      // where its origin lies on the sheet
        int sheetWidth;
    };
    // Letter: 2550 - 2 x 75 = 2400 wide and 3300 - 150 = 3150 high. A4: 4 + 2400 = 2404 = 2479 -
    // 75, so its origin lies 4 units from the sheet's left edge, and the height is 3508 - 150 =
    // 3358.
    const Case cases[] = {
        {"the queue's default, Letter", std::nullopt, "612 x 792 pts", 2400, 3150, 75, 75, 2550},
        {"A4 chosen in the dialog", QPageSize(QPageSize::A4), "595 x 842 pts", 2400, 3358, 4, 75,
         2479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto surface = MakeCupsQueueSurface(margins, c.paper);
        const std::string title = UniqueTitle("MARGINS.PAS");
        surface->BeginDoc(title);
        EXPECT_EQ(surface->PageWidth(), c.width);
        EXPECT_EQ(surface->PageHeight(), c.height);
        for (int page = 1; page <= 2; ++page) {
            if (page > 1)
                surface->NewPage();
            surface->Rectangle(300, 75, 2400, 3075);  // the page frame
            surface->Rectangle(0, 1000, 40, 1040);    // a mark at the origin's column
            // The footer line lies below the frame's bottom edge at 3075.
            surface->TextOut(1000, 3080, "[QOR 16bit Version 2.0] [footer]");
        }
        surface->EndDoc();
        const std::optional<Job> job = WaitForFinishedJob(margins, title);
        ASSERT_TRUE(job.has_value());
        EXPECT_NE(RunTool("pdfinfo", {JobFile(*job)}).output.find(c.pdfSize), std::string::npos);
        // Every page alike: the second starts from the same origin.
        for (int number = 1; number <= 2; ++number) {
            SCOPED_TRACE(number);
            // Rendered at 300 dpi, one surface unit is one pixel, so surface coordinates plus the
            // origin offset give pixel positions.
            const QImage page = RenderPdfPage(JobFile(*job), number, 300);
            ASSERT_FALSE(page.isNull());
            const int printableRight = c.sheetWidth - 75;
            // The row 2000 units down crosses only the frame's left and right edges; the right
            // edge inks pixel 2399, one before the rectangle's 2400.
            const std::vector<int> columns = InkAlong(page, true, c.top + 2000);
            ASSERT_EQ(columns.size(), 2u);
            EXPECT_EQ(columns[0], c.left + 300);
            EXPECT_EQ(columns[1], c.left + 2399);
            // Letter's right edge lands at 75 + 2399 = 2474, below 2475; A4's lands at 4 + 2399 =
            // 2403, below 2404.
            EXPECT_LT(columns[1], printableRight);
            // The column 1000 units in meets the frame's top at 75, its bottom at 3074 and then
            // the footer text.
            const std::vector<int> rows = InkAlong(page, false, c.left + 1000);
            ASSERT_GE(rows.size(), 2u);
            EXPECT_EQ(rows.front(), c.top + 75);
            EXPECT_EQ(rows[1], c.top + 3074);
            EXPECT_LT(rows.back(), c.top + 3120);  // the footer's text
            // The row 1000 units down starts at the origin mark drawn at surface x 0, which shows
            // where the origin lies on the sheet.
            EXPECT_EQ(InkAlong(page, true, c.top + 1000).front(), c.left);
        }
    }
}

TEST_F(CupsQueueSurfaceTest, SecondDocumentWhileOneIsOpenIsRefused) {
    auto surface = MakeCupsQueueSurface(queue);
    const std::string title = UniqueTitle("OPEN.PAS");
    surface->BeginDoc(title);
    // The refusal must leave the first document open, since EndDoc still finishes its job.
    EXPECT_EQ(PlatformErrorOf([&] { surface->BeginDoc("another"); }), "Printing in progress");
    surface->EndDoc();
    EXPECT_TRUE(WaitForFinishedJob(queue, title).has_value());
}

}  // namespace

namespace {

// Needs no scheduler: it points libcups at one that is not there.
TEST(CupsQueueSurfaceNoScheduler, UnreachableSchedulerIsAnIOError) {
    // A socket path that does not exist makes every libcups request from this process fail to
    // connect.
    cupsSetServer("/nonexistent/qor16-test/cups.sock");
    auto surface = MakeCupsQueueSurface("qor_test");
    const std::string error = PlatformErrorOf([&] { surface->BeginDoc("UNIT1.PAS"); });
    // The default server is restored before the assertions, so later tests still reach the real
    // scheduler.
    cupsSetServer(nullptr);
    // An unreachable scheduler is reported as 152, apart from the 160 and 2 given by queues that
    // can be reached.
    EXPECT_EQ(error, "I/O error 152");
    EXPECT_FALSE(surface->Printing());
}

}  // namespace
