#pragma once
// The supplier window (offscreen) over a benchmark database, started as the program starts it: a
// QUIVANEL.INI and a CONEXAO.INI of its own in `folder`, the window created, the data module created
// and bound, the window activated and a user admitted. Messages are recorded instead of shown.
#include "app/form_formulas.h"
#include "config/suite_config.h"
#include "data/udm.h"
#include "platform/firebird/connection.h"
#include "tests/support/recording_message_service.h"

#include <filesystem>
#include <string>

namespace quivanel::bench {

class BenchWindow {
public:
    // `settings` name the database as the client layer reaches it (embedded, or "host/port:path"
    // with an account over the network).
    BenchWindow(const std::filesystem::path& folder, const fb::ConnectionSettings& settings,
                widgets::RecordingMessageService& messages);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

private:
    std::string suite_;  // the folder with the configuration files, written first
    config::SuiteConfig suiteConfig_;  // loaded by the window's creation

public:
    app::TFormFormulas form;
    data::TDM dm;
};

}  // namespace quivanel::bench
