#pragma once
// What the widgets tests share: one offscreen ReportingApplication for the whole run, and a
// fixture with a supplier record set on a fresh database, the messages recorded instead of
// shown and the beeps counted.
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/data_source.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/reporting_application.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_message_service.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

namespace quivanel::widgets::testing {

using fixtures::application;
using fixtures::showActive;
using fixtures::typeText;

struct SupplierSet : ::testing::Test {
    ReportingApplication& app = application();  // before any widget of a derived fixture
    quivanel::fixtures::TestDatabase db;
    fb::Connection connection{db.embeddedSettings()};
    ds::ClientDataSet set{ds::Provider(connection, "FORNECED", "CODIGO"),
                          "select CODIGO, NOME, NOMEFANTASIA, ENDERECO, CEP, CNPJ, PRAZO_PAGAMENTO from FORNECED "
                          "order by NOMEFANTASIA"};
    ds::DataSource source{set};
    RecordingMessageService messages;
    int beeps = 0;

    void SetUp() override;
    void TearDown() override;

    // Rows of (CODIGO, NOMEFANTASIA); NOME gets the same text.
    void seed(const std::vector<std::pair<std::string, std::string>>& rows);
    // "CODIGO=value" for every stored row, "<null>" for NULL, ordered by CODIGO.
    std::vector<std::string> stored(const std::string& column);
    std::vector<MessageKind> messageKinds() const;
};

}  // namespace quivanel::widgets::testing
