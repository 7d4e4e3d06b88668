#pragma once
// The supplier window over a fresh embedded database, started as the program starts it: the
// window created with a QUIVANEL.INI of the test's own, the data module created from a
// CONEXAO.INI naming the test database, and the window shown and activated. Messages are
// recorded instead of shown.
#include "app/form_formulas.h"
#include "config/suite_config.h"
#include "data/udm.h"
#include "platform/widgets/reporting_application.h"
#include "platform/widgets/waiting_call_gate.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quivanel::fixtures {

// Types Windows-1252 text into the widget, a key press for each character.
void typeText(QWidget* widget, const std::string& cp1252);
void pressKey(QWidget* widget, Qt::Key key);

struct FormFixture : ::testing::Test {
    widgets::ReportingApplication& app = application();
    TestDatabase db;
    widgets::RecordingMessageService messages;
    widgets::WaitingCallGate gate;  // the connection's, as in the program
    config::SuiteConfig suiteConfig;  // the start-up's, as in the program
    std::optional<data::TDM> dm;  // outlives the window, as in the program
    std::unique_ptr<app::TFormFormulas> form;
    std::vector<std::string> iniLines;  // extra QUIVANEL.INI lines: label (48 chars), then value
    std::string accountUser, accountPassword;  // CONEXAO.INI's account; empty for the embedded engine

    FormFixture();
    ~FormFixture() override;

    // Writes QUIVANEL.INI (unless `withIni` is false) and CONEXAO.INI, then starts as the
    // program does. False when the window's creation ended the program.
    bool start(bool withIni = true);
    // Starts and signs in as DEMO / 1234 with workstation 01.
    void startSignedIn();

    void seedSuppliers(const std::string& sql) { db.runSql(sql); }
    // A stored column of one supplier ("<none>" when there is no such supplier, "<null>" for NULL).
    std::string stored(const std::string& code, const std::string& column);
    std::vector<widgets::RecordedMessage> take();  // the messages so far, forgetting them
    QWidget* focused() const;
};

// "label" padded with dots to the 48 characters of a configuration label, then the value.
std::string iniLine(const std::string& label, const std::string& value);

}  // namespace quivanel::fixtures
