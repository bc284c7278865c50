#include "app/event_guard.h"

#include <exception>

#include <QFrame>

#include "app/main_window.h"
#include "engine/print_job.h"
#include "platform/application.h"
#include "platform/errors.h"

namespace {

void EndOpenDocument(TForm1& form) {
    if (form.Printer && form.Printer->Printing()) {
        try {
            form.Printer->EndDoc();
        } catch (const std::exception&) {
            // The document is abandoned either way; the first error is the one to show.
        }
    }
    PrintJob.Prn.Reset();
    form.Panel1->show();
}

}  // namespace

void RunGuarded(TForm1& form, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // A handler that fails while a print command goes on (Exit that cannot
        // write the settings) must leave that command's document alone.
        if (!form.CommandRunning)
            EndOpenDocument(form);
        const auto* platform = dynamic_cast<const PlatformError*>(&error);
        Application.ShowError(error.what(), platform != nullptr ? platform->Detail() : "");
    }
}
