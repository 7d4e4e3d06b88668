// The supplier register of the QUIVANEL suite: the window first (its creation loads the suite
// configuration this start-up owns), then the data module (it prepares the connection from that
// configuration), then the event loop.
#include "app/form_formulas.h"
#include "app/recovery_file.h"
#include "app/termination_signals.h"
#include "config/suite_config.h"
#include "data/connection_account.h"
#include "data/location_rules.h"
#include "data/udm.h"
#include "platform/os/core_dumps.h"
#include "platform/os/program_paths.h"
#include "platform/widgets/error_log.h"
#include "platform/widgets/qt_translations.h"
#include "platform/widgets/reporting_application.h"
#include "platform/widgets/trace_categories.h"
#include "platform/widgets/waiting_call_gate.h"

#include <optional>

int main(int argc, char** argv) {
    using namespace quivanel;
    os::forbidCoreDumps();  // before anything holds a password
    widgets::useBrazilianLocale();  // before the application reads the locale
    widgets::ReportingApplication application(argc, argv);
    widgets::installTrace();
    app::TerminationSignals terminationSignals;  // before the database client, which passes them on
    widgets::installQtTranslations(application);
    widgets::WaitingCallGate gate;  // outlives the connection, whose calls pass it
    config::SuiteConfig suiteConfig;  // read by the window and the data module, outlives both
    std::optional<data::TDM> dm;  // outlives the window, whose controls are bound to it
    app::TFormFormulas form(application.messageService(), suiteConfig);
    QObject::connect(&terminationSignals, &app::TerminationSignals::received, &form, &app::TFormFormulas::leaveOnSignal);
    if (const auto log = widgets::errorLog().file(); !log.empty())
        if (const auto kept = app::takeRecoveryFile(log.parent_path()))
            application.messageService().plain(app::recoveryFileMessage(kept->string()));
    if (!form.FormCreate(os::configurationFolder())) return 0;
    dm.emplace(suiteConfig, form.windowLink());
    dm->SQLConnection1.setGate(&gate);
    auto refuseStart = [&application](const std::exception& error) {
        widgets::errorLog().append({error.what(), {}});  // support sees why a clerk cannot start
        application.messageService().plain(error.what());
        return 0;
    };
    try {
        dm->DataModuleCreate(os::suiteFolder());
    } catch (const data::AccountFileError& error) {
        return refuseStart(error);
    } catch (const data::LocationFileRefused& error) {
        return refuseStart(error);
    } catch (const std::exception& error) {
        application.messageService().errorReport(error);
    }
    form.bindData(*dm);
    form.show();
    form.activateWindow();  // also where no window manager hands the activity over
    application.exec();
    // The window is gone: the last detach waits for nothing the user could see, and no event may
    // run meanwhile (an X server gone then would end the process inside the engine's shutdown).
    dm->SQLConnection1.setGate(nullptr);
    return 0;
}
