#include "tests/platform/widgets/widgets_fixture.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/widgets/beep.h"

#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace quivanel::widgets::testing {

namespace {

// The application lives from before the first test to after the last, and goes before the
// program's exit, where Qt's own globals are already gone.
struct ApplicationEnvironment : ::testing::Environment {
    int argc = 1;
    char name[16] = "widgets_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<ReportingApplication> app;

    void SetUp() override { app = std::make_unique<ReportingApplication>(argc, argv); }
    void TearDown() override { app.reset(); }
};

auto* const environment =
    static_cast<ApplicationEnvironment*>(::testing::AddGlobalTestEnvironment(new ApplicationEnvironment));

}  // namespace

ReportingApplication& application() { return *environment->app; }

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void typeText(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

void SupplierSet::SetUp() {
    app.setMessageService(&messages);
    setBeepHandler([this] { ++beeps; });
    // As the program: every store and delete is written at once and the table read again.
    set.events.afterPost = [](ds::ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
    set.events.afterDelete = [](ds::ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
}

void SupplierSet::TearDown() {
    setBeepHandler({});
    app.setMessageService(nullptr);
}

void SupplierSet::seed(const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& [code, name] : rows)
        connection.executeDirect("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                                 {code, name, name});
}

std::vector<std::string> SupplierSet::stored(const std::string& column) {
    std::vector<std::string> out;
    fb::Connection reader(db.embeddedSettings());
    fb::Transaction t = reader.startTransaction();
    fb::Statement s(t, "select CODIGO, " + column + " from FORNECED order by CODIGO");
    s.execute();
    while (s.fetch()) out.push_back(std::string(s.text(0)) + "=" + (s.isNull(1) ? "<null>" : ds::displayText(s.value(1))));
    return out;
}

std::vector<MessageKind> SupplierSet::messageKinds() const {
    std::vector<MessageKind> out;
    for (const auto& m : messages.recorded) out.push_back(m.kind);
    return out;
}

}  // namespace quivanel::widgets::testing
