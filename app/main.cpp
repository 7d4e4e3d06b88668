// The supplier register of the QUIVANEL suite: the window first (it loads the suite
// configuration), then the data module (it prepares the connection), then the event loop.
#include "app/form_formulas.h"
#include "data/udm.h"
#include "platform/os/program_paths.h"
#include "platform/widgets/reporting_application.h"

#include <optional>

int main(int argc, char** argv) {
    using namespace quivanel;
    widgets::ReportingApplication application(argc, argv);
    std::optional<data::TDM> dm;  // outlives the window, whose controls are bound to it
    app::TFormFormulas form(application.messageService());
    if (!form.FormCreate(os::configurationFolder())) return 0;
    dm.emplace(form.SuiteConfig, form);
    try {
        dm->DataModuleCreate(os::suiteFolder());
    } catch (const std::exception& error) {
        application.messageService().errorReport(error);
    }
    form.bindData(*dm);
    form.show();
    form.activateWindow();  // also where no window manager hands the activity over
    application.exec();
    return 0;
}
