// Two program instances on the loopback server, each with its window, its data module and its
// own attachment: each one's inserts, changes and deletes appear on the other without a key
// pressed; a supplier being edited never moves, and a notice tells when the other changed it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QTest>

#include "app/form_live.h"
#include "data/live_changes.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "tests/faults/private_server.h"
#include "tests/faults/server_form.h"
#include "tests/support/history_tables.h"
#include "window/table_panel.h"

#include <fstream>

using namespace quivanel;

namespace {

// Well within the promise of a second from the commit, with the slack a loaded test machine needs.
constexpr int kShowsWithinMs = 3000;

std::string current(data::TDM& dm, const char* column) { return dm.Fornecedor.fieldByName(column).asString(); }

std::vector<std::string> codes(data::TDM& dm) {
    std::vector<std::string> all;
    const auto index = *dm.Fornecedor.fieldIndex("CODIGO");
    for (const ds::Row& row : dm.Fornecedor.rows()) all.push_back(ds::displayText(row[index]));
    return all;
}

// The second program instance: the same start as the first, in the same folder, signed in at the
// same workstation's configuration.
struct OtherInstance {
    widgets::WaitingCallGate gate;
    config::SuiteConfig suiteConfig;
    std::optional<data::TDM> dm;
    std::unique_ptr<app::TFormFormulas> form;

    OtherInstance(widgets::MessageService& messages, const std::filesystem::path& folder) {
        form = std::make_unique<app::TFormFormulas>(messages, suiteConfig);
        EXPECT_TRUE(form->FormCreate(folder));
        dm.emplace(suiteConfig, form->windowLink());
        dm->SQLConnection1.setGate(&gate);
        dm->DataModuleCreate(folder);
        form->bindData(*dm);
        fixtures::showActive(*form);
        form->EditNome->setText("demo");
        form->EditSenhaU->setText("1234");
        fixtures::pressKey(form->EditSenhaU, Qt::Key_Return);
        EXPECT_TRUE(form->PainelDeFormulas->isVisible()) << "the second sign-in failed";
    }
    ~OtherInstance() {
        form->close();
        form.reset();
        dm.reset();
    }
};

struct LiveView : fixtures::ServerForm {
    std::optional<OtherInstance> other;

    void SetUp() override {
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE) values ('0001', 'Alfa Ltda', 'Alfa', 'Santos');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE) values ('0002', 'Beta Ltda', 'Beta', 'Santos');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE) values ('0003', 'Gama Ltda', 'Gama', 'Santos');\n");
        fixtures::installHistoryTables(db.file());
        useServer(fixtures::LoopbackServer::get());
        startSignedIn();
        other.emplace(messages, db.folder());
        take();
        ASSERT_TRUE(form->findChild<app::LiveView*>()) << "the live view did not start";
    }
    void TearDown() override { other.reset(); }

    // Stores through the record set of `dm`, as its window's navigator does.
    static void store(data::TDM& dm, const std::string& code, const char* column, const std::string& value) {
        ASSERT_TRUE(dm.Fornecedor.locateKey(code));
        dm.Fornecedor.edit();
        dm.Fornecedor.fieldByName(column).setAsString(value);
        dm.Fornecedor.post();
    }
    static void insert(data::TDM& dm, const std::string& name) {
        dm.Fornecedor.insert();
        dm.Fornecedor.fieldByName("NOME").setAsString(name + " Ltda");
        dm.Fornecedor.fieldByName("NOMEFANTASIA").setAsString(name);
        dm.Fornecedor.post();
    }
    static bool waitFor(const std::function<bool()>& shown) { return QTest::qWaitFor(shown, kShowsWithinMs); }
};

TEST_F(LiveView, EachInstanceShowsTheOthersInsertsChangesAndDeletesKeepingItsSupplier) {
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0002")));  // the first window on Beta
    // The other inserts: the new supplier appears, and Beta stays current.
    insert(*other->dm, "Delta");
    ASSERT_TRUE(waitFor([&] { return dm->Fornecedor.recordCount() == 4; }));
    EXPECT_EQ(current(*dm, "CODIGO"), "0002");
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Beta"));
    const std::string delta = queryOne("select CODIGO from FORNECED where NOMEFANTASIA = 'Delta'");
    EXPECT_EQ(codes(*dm), (std::vector<std::string>{"0001", "0002", delta, "0003"}));  // by trade name

    // The other changes the supplier shown: its new value shows, the remembered pair follows it.
    store(*other->dm, "0002", "NOMEFANTASIA", "Beta Nova");
    ASSERT_TRUE(waitFor([&] { return current(*dm, "NOMEFANTASIA") == "Beta Nova"; }));
    EXPECT_EQ(current(*dm, "CODIGO"), "0002");
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Beta Nova"));
    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Beta Nova");

    // The other deletes it: the nearest by trade name becomes current.
    ASSERT_TRUE(other->dm->Fornecedor.locateKey(std::string("0002")));
    other->dm->Fornecedor.remove();
    ASSERT_TRUE(waitFor([&] { return dm->Fornecedor.recordCount() == 3; }));
    EXPECT_EQ(current(*dm, "CODIGO"), delta);
    EXPECT_EQ(form->Remembered.codigoAnterior, delta);

    // And the first window's own store shows on the other, with the table panel following.
    other->form->BitBtn3Click();
    store(*dm, "0001", "CIDADE", "Campinas");
    ASSERT_TRUE(waitFor([&] { return other->dm->Fornecedor.locateKey(std::string("0001")) &&
                                     current(*other->dm, "CIDADE") == "Campinas"; }));
    EXPECT_EQ(other->form->PainelGrade->DBGrid2->model()->rowCount(), 3);
    EXPECT_EQ(queryOne("select count(*) from FORNECED"), "3");
    EXPECT_EQ(queryOne("select CIDADE from FORNECED where CODIGO = '0001'"), "Campinas");
    EXPECT_EQ(take().size(), 0u);
}

TEST_F(LiveView, WhileEditingNothingMovesAndTheNoticeTellsWhatTheOtherDid) {
    // The user types in this window, which the other's start left inactive: a field typed into
    // without ever having had the focus would show the record's value again on the activation.
    fixtures::showActive(*form);
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0001")));
    form->DBEdit6->setFocus();
    form->DBEdit6->selectAll();
    fixtures::typeText(form->DBEdit6, "Campinas");
    ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    QLabel* notice = form->findChild<QLabel*>("AvisoEdicao");
    ASSERT_TRUE(notice);

    // Another supplier inserted: nothing moves, no notice.
    insert(*other->dm, "Delta");
    QTest::qWait(600);
    EXPECT_EQ(dm->Fornecedor.recordCount(), 3u);
    EXPECT_FALSE(notice->isVisible());

    // The supplier being edited changed: the notice shows at once, what was typed stays.
    store(*other->dm, "0001", "TEL", "(11) 5555-0000");
    ASSERT_TRUE(waitFor([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->text(), text::fromCp1252(data::editedSupplierNotice(data::EditedSupplier::Changed)));
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->DBEdit6->text().toStdString(), "Campinas");
    EXPECT_EQ(dm->Fornecedor.recordCount(), 3u);

    // Deleted: the notice says so.
    ASSERT_TRUE(other->dm->Fornecedor.locateKey(std::string("0001")));
    other->dm->Fornecedor.remove();
    ASSERT_TRUE(waitFor([&] {
        return notice->text() == text::fromCp1252(data::editedSupplierNotice(data::EditedSupplier::Deleted));
    }));

    // The cancel lets the waiting re-read run: the other's insert and delete show, the notice goes.
    dm->Fornecedor.cancel();
    EXPECT_FALSE(notice->isVisible());
    ASSERT_TRUE(waitFor([&] { return dm->Fornecedor.recordCount() == 3 && !dm->Fornecedor.locateKey(std::string("0001")); }));
    EXPECT_EQ(queryOne("select count(*) from FORNECED"), "3");
    EXPECT_EQ(queryOne("select CIDADE from FORNECED where CODIGO = '0002'"), "Santos");
}

TEST_F(LiveView, AfterALostAttachmentTheEventsAreHadAgainOnTheNewOne) {
    std::int64_t attachment = 0;
    {
        fb::Transaction t = dm->SQLConnection1.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement s(t, "select current_connection from rdb$database");
        s.execute();
        ASSERT_TRUE(s.fetch());
        attachment = std::get<std::int64_t>(s.value(0));
    }
    fb::Connection(workstationSettings())
        .executeDirect("delete from mon$attachments where mon$attachment_id = ?", {attachment});
    QTest::qWait(300);  // the lost wait ends meanwhile
    try {
        dm->Fornecedor.refresh();  // finds the attachment gone
    } catch (const std::exception&) {
    }
    dm->Fornecedor.refresh();  // attached again, as by the user's next re-read
    insert(*other->dm, "Delta");
    ASSERT_TRUE(waitFor([&] { return dm->Fornecedor.recordCount() == 4; }));
    EXPECT_EQ(take().size(), 0u);
}

// A server whose port for events cannot be had: the window says nothing and works as without
// the live view, a re-read by hand showing the other workstation's change.
struct LiveViewWithoutEventPort : fixtures::ServerForm {
    fixtures::PrivateServer privateServer;
    int heldPort = -1;

    void SetUp() override {
        // The port the server is told to take for events, held by another listener first.
        heldPort = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(heldPort, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(heldPort, 1), 0);
        socklen_t length = sizeof address;
        ::getsockname(heldPort, reinterpret_cast<sockaddr*>(&address), &length);
        privateServer.stop();
        std::ofstream(privateServer.address().folder / "firebird.conf", std::ios::app)
            << "RemoteAuxPort = " << ntohs(address.sin_port) << "\n";
        privateServer.start();
        seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n");
        fixtures::installHistoryTables(db.file());
        useServer(privateServer.address());
        startSignedIn();
    }
    void TearDown() override { ::close(heldPort); }
};

TEST_F(LiveViewWithoutEventPort, SaysNothingAndWorksAsWithoutIt) {
    fb::Connection(workstationSettings())
        .executeDirect("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta Ltda', 'Beta')");
    QTest::qWait(600);
    EXPECT_EQ(dm->Fornecedor.recordCount(), 1u);
    dm->Fornecedor.refresh();
    EXPECT_EQ(dm->Fornecedor.recordCount(), 2u);
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0001")));
    dm->Fornecedor.edit();
    dm->Fornecedor.fieldByName("CIDADE").setAsString("Santos");
    dm->Fornecedor.post();
    EXPECT_EQ(queryOne("select CIDADE from FORNECED where CODIGO = '0001'"), "Santos");
    EXPECT_EQ(take().size(), 0u);
}

}  // namespace
