// The supplier record set's re-read through the history as its change log: only the suppliers the
// history lists since the last read, never a pass over FORNECED. Proven against a full read after
// random sequences of this workstation's stores and another's inserts, changes, deletes, renames
// and code changes (some committed only after re-reads that began while they were open), in the
// three orders of the table panel, on the embedded engine and over the loopback server; and
// against the gaps the history cannot prove, the database without the tables and an account that
// may not read them, where the re-read falls back to the read by record versions.
#include "data/supplier_change_log.h"
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/provider.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/trace/trace.h"
#include "tests/support/history_tables.h"
#include "tests/support/reread_sample.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>

using namespace quivanel;
using namespace quivanel::fixtures;
using ds::ClientDataSet;

namespace {

// How a re-read went, from the trace of the record set and of the client.
enum class Path { Listed, RecordVersions, Whole, None };

const char* name(Path path) {
    switch (path) {
        case Path::Listed: return "the rows the log lists";
        case Path::RecordVersions: return "the rows by record version";
        case Path::Whole: return "the whole table";
        case Path::None: return "no re-read";
    }
    return "?";
}

class Traced : public trace::Sink {
public:
    Traced() { trace::install(this); }
    ~Traced() override { trace::install(nullptr); }
    bool enabled(trace::Layer layer) const noexcept override { return layer != trace::Layer::DataModule; }
    void write(trace::Layer layer, std::string_view line) noexcept override {
        const std::lock_guard lock(mutex_);
        (layer == trace::Layer::Client ? statements_ : records_).emplace_back(line);
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        statements_.clear();
        records_.clear();
    }
    // The last re-read since clear(); on the log's path, no statement may pass over FORNECED:
    // neither the record versions' nor the whole read's.
    Path lastReread(const std::string& wholeRead) const {
        const std::lock_guard lock(mutex_);
        Path path = Path::None;
        for (const std::string& line : records_) {
            if (line.rfind("re-read ", 0) != 0) continue;
            path = line.find("its change log lists") != std::string::npos ? Path::Listed
                 : line.find("only the rows written since") != std::string::npos ? Path::RecordVersions
                                                                                 : Path::Whole;
        }
        if (path != Path::Listed) return path;
        for (const std::string& line : statements_) {
            if (line.find("RDB$RECORD_VERSION") != std::string::npos) return Path::RecordVersions;
            if (line.size() >= wholeRead.size() && line.compare(line.size() - wholeRead.size(), wholeRead.size(), wholeRead) == 0)
                return Path::Whole;
        }
        return path;
    }
    bool said(std::string_view text) const {
        const std::lock_guard lock(mutex_);
        return std::any_of(records_.begin(), records_.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> statements_, records_;
};

// The register's own tables, put in before any connection of the test holds the file.
struct HistoryTables {
    HistoryTables(const fixtures::TestDatabase& db, bool installed) {
        if (installed) fixtures::installHistoryTables(db.file());
    }
};

class ChangeLogFixture {
protected:
    ChangeLogFixture(bool loopback, bool tables) : loopback_(loopback), tables_(db, tables) {}

    fb::ConnectionSettings settings() const {
        return loopback_ ? fixtures::LoopbackServer::get().settingsFor(db.file()) : db.embeddedSettings();
    }

    bool loopback_;
    fixtures::TestDatabase db;
    HistoryTables tables_;
    fb::Connection remote{settings()}, checking{settings()};
    std::optional<fb::Connection> local;
    std::optional<ClientDataSet> set;
    Traced traced;
    RandomChanges changes{checking, 20270104, true};

    // The record set, read at once: on `settings`, with the supplier history as its change log.
    void openSet(fb::ConnectionSettings as) {
        local.emplace(std::move(as));
        set.emplace(ds::Provider(*local, "FORNECED", "CODIGO"), select(kOrders[0]));
        set->useChangeLog(data::supplierChangeLog());
        set->setOrderingField(kOrders[0]);
        set->events.afterPost = [](ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        set->events.afterDelete = [](ClientDataSet& d) { d.applyUpdates(); d.refresh(); };
        set->open();
    }

    // 30 suppliers for each of the three writers: codes 15xx this record set's, 25xx another
    // workstation's committed at once, 35xx those it holds open (none waits for another's locks).
    void seed() {
        std::string sql;
        for (int i = 0; i < 30; ++i)
            sql += "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('" + std::to_string(1500 + i) +
                   "', 'Fornecedor', '" + (i % 3 ? "Beta" : "Alfa") + "', '11.222.333/0001-81');\n";
        for (int i = 0; i < 30; ++i)
            for (int owner : {2500, 3500})
                sql += "insert into FORNECED (CODIGO, NOMEFANTASIA) values ('" + std::to_string(owner + i) + "', 'Gama');\n";
        fb::Transaction transaction = remote.startTransaction();
        std::size_t begin = 0;
        for (std::size_t end; (end = sql.find(";\n", begin)) != std::string::npos; begin = end + 2)
            fb::Statement(transaction, sql.substr(begin, end - begin)).execute();
        transaction.commit();
    }

    void remoteCommitted(int& nextCode, const char* owner) {
        fb::Transaction transaction = remote.startTransaction();
        changes.remoteChange(transaction, nextCode, owner);
        transaction.commit();
    }

    // This workstation's change, with the trace of its write and re-read alone.
    void localChange(int& nextCode) { changes.localChange(*set, nextCode, [this] { traced.clear(); }); }

    Path refresh() {
        traced.clear();
        set->refresh();
        return lastPath();
    }
    Path lastPath() const { return traced.lastReread(": " + set->commandText()); }

    void expectSameAsFullRead(const std::string& when) { fixtures::expectSameAsFullRead(checking, *set, when); }

    // Without a log to read, remote and local changes: each re-read by record versions or whole,
    // exact, never raising.
    void rereadsAsBefore() {
        int remoteCode = 2001, localCode = 1001;
        for (int step = 0; step < 30; ++step) {
            const std::string when = "step " + std::to_string(step);
            Path path;
            if (step % 3 == 0) {
                localChange(localCode);
                path = lastPath();
            } else {
                remoteCommitted(remoteCode, "2");
                path = refresh();
            }
            EXPECT_STRNE(name(path), name(Path::Listed)) << when;
            EXPECT_STRNE(name(path), name(Path::None)) << when;
            expectSameAsFullRead(when);
            if (::testing::Test::HasFailure()) return;
        }
    }
};

const char* engineName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Loopback" : "Embedded"; }

class ChangeLogReread : public ChangeLogFixture, public ::testing::TestWithParam<bool> {
protected:
    ChangeLogReread() : ChangeLogFixture(GetParam(), true) {}
    void SetUp() override {
        seed();
        openSet(settings());
    }
};

// None of these changes is a gap the history cannot prove, deletes and changes held open across
// re-reads included: every re-read takes what the history lists, and nothing else.
TEST_P(ChangeLogReread, GivesTheCacheOfAFullReadReadingOnlyWhatTheHistoryLists) {
    int localCode = 1001, remoteCode = 2001, heldCode = 3001, rereads = 0;
    std::vector<std::string> offTheLog;
    std::optional<fb::Transaction> held;  // another workstation's changes not yet committed
    const auto check = [&](const std::string& when) {
        ++rereads;
        const Path path = lastPath();
        if (path != Path::Listed) offTheLog.push_back(when + ": " + name(path));
        EXPECT_LE(set->lastRead().rowsFetched, 64u) << when;
    };
    for (int step = 0; step < 240; ++step) {
        const std::string when = "step " + std::to_string(step) + " ordered by " + set->orderingField();
        if (changes.chance(8)) {  // the table panel's sort buttons
            set->close();
            const char* order = changes.pick(kOrders);
            set->setCommandText(select(order));
            set->setOrderingField(order);
            set->open();
        }
        if (changes.chance(35)) remoteCommitted(remoteCode, "2");
        if (!held && changes.chance(20)) {
            held.emplace(remote.startTransaction());
            changes.remoteChange(*held, heldCode, "3");
        } else if (held && changes.chance(30)) {
            changes.remoteChange(*held, heldCode, "3");
        }
        if (changes.chance(60)) localChange(localCode);
        else refresh();
        check(when);
        if (held && changes.chance(40)) {  // committed after re-reads that began while it was open
            held->commit();
            held.reset();
        }
        if (!held) {
            refresh();
            check(when + ", nothing held");
            expectSameAsFullRead(when);
        }
        if (HasFailure()) return;
    }
    EXPECT_EQ(offTheLog, std::vector<std::string>{}) << "of " << rereads << " re-reads";
}

// One change, here or elsewhere: the re-read reads that supplier alone, or none for a delete.
TEST_P(ChangeLogReread, OneChangeReadsOnlyItsSupplier) {
    // Another workstation's statements, each committed, then the re-read.
    const auto elsewhere = [&](std::vector<std::string> statements) {
        return [this, statements] {
            for (const std::string& sql : statements) remote.executeDirect(sql);
            return refresh();
        };
    };
    struct Case {
        const char* what;
        std::function<Path()> changeAndReread;
        std::size_t rowsRead;
    };
    const Case cases[] = {
        {"an insert elsewhere", elsewhere({"insert into FORNECED (CODIGO, NOMEFANTASIA) values ('2001', 'Novo')"}), 1},
        {"a rename elsewhere", elsewhere({"update FORNECED set NOMEFANTASIA = 'Zeta' where CODIGO = '2503'"}), 1},
        {"trailing blanks alone changed elsewhere",
         elsewhere({"update FORNECED set NOMEFANTASIA = 'Gama ' where CODIGO = '2507'"}), 1},
        {"a delete elsewhere", elsewhere({"delete from FORNECED where CODIGO = '2504'"}), 0},
        {"a code changed elsewhere", elsewhere({"update FORNECED set CODIGO = '2002' where CODIGO = '2505'"}), 1},
        {"the code given back", elsewhere({"update FORNECED set CODIGO = '2505' where CODIGO = '2002'"}), 1},
        {"a change made and undone elsewhere",
         elsewhere({"update FORNECED set CIDADE = 'Outra' where CODIGO = '2506'",
                    "update FORNECED set CIDADE = NULL where CODIGO = '2506'"}),
         1},
        {"a store here",
         [&] {
             EXPECT_TRUE(set->locateKey(std::string("1503")));
             set->edit();
             set->fieldByName("NOMEFANTASIA").setAsString("Zeta");
             traced.clear();
             set->post();
             return lastPath();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(name(c.changeAndReread()), name(Path::Listed));
        EXPECT_EQ(set->lastRead().rowsFetched, c.rowsRead);
        expectSameAsFullRead(c.what);
    }
}

// What the history cannot prove: the re-read reads by record versions or whole, exact all the
// same, and the one after the gap trusts the history again.
TEST_P(ChangeLogReread, GapsInTheHistoryFallBackAndStayExact) {
    int remoteCode = 2001, localCode = 1001;
    const auto change = [&] { remoteCommitted(remoteCode, "2"); };
    const auto backOnTheLog = [&](const std::string& when) {
        change();
        EXPECT_STREQ(name(refresh()), name(Path::Listed)) << when << ": the next re-read";
        expectSameAsFullRead(when + ", the next re-read");
    };
    const auto offTheLog = [&](const std::string& when) {
        EXPECT_STRNE(name(refresh()), name(Path::Listed)) << when;
        expectSameAsFullRead(when);
    };

    change(), change();
    remote.executeDirect("delete from QUIVANEL_HIST_CAMPO");
    remote.executeDirect("delete from QUIVANEL_HIST_FORNECED");
    offTheLog("the history emptied by support");
    backOnTheLog("the history emptied by support");

    change();
    remote.executeDirect("update QUIVANEL_HIST_FORNECED set CODIGO = '9999' where TRANSACAO >= " +
                         std::to_string(set->lastRead().oldestActive));
    offTheLog("a row of the history changed");
    backOnTheLog("a row of the history changed");

    remote.executeDirect("alter trigger QUIVANEL_HIST_FORNECED_AIUD inactive");
    change();
    remote.executeDirect("alter trigger QUIVANEL_HIST_FORNECED_AIUD active");
    offTheLog("the history's trigger off for a change");
    backOnTheLog("the history's trigger off for a change");

    // Left off, every change is one the history misses, not only those before the first re-read.
    remote.executeDirect("alter trigger QUIVANEL_HIST_FORNECED_AIUD inactive");
    for (int i = 0; i < 3; ++i) {
        change();
        offTheLog("the history's trigger left off, re-read " + std::to_string(i));
    }
    remote.executeDirect("alter trigger QUIVANEL_HIST_FORNECED_AIUD active");
    change();
    offTheLog("the history's trigger on again");
    backOnTheLog("the history's trigger on again");

    // The seal's own trigger off while the history is emptied.
    remote.executeDirect("alter trigger QUIVANEL_HIST_LACUNA_AUD inactive");
    change();
    remote.executeDirect("delete from QUIVANEL_HIST_FORNECED");
    remote.executeDirect("alter trigger QUIVANEL_HIST_LACUNA_AUD active");
    offTheLog("the history emptied with the seal's trigger off");
    backOnTheLog("the history emptied with the seal's trigger off");

    // The old code of a code change is in the changed field's row alone.
    remote.executeDirect("update FORNECED set CODIGO = '2999' where CODIGO = '2520'");
    remote.executeDirect("delete from QUIVANEL_HIST_CAMPO");
    offTheLog("the changed fields emptied after a code change");
    backOnTheLog("the changed fields emptied after a code change");

    // Clearing out the history older than the last read loses nothing a re-read needs.
    change();
    refresh();
    remote.executeDirect("delete from QUIVANEL_HIST_FORNECED where TRANSACAO < " +
                         std::to_string(set->lastRead().oldestActive));
    backOnTheLog("the history before the last read cleared out");

    // A change whose history cannot be written goes through unrecorded: its transaction is one the
    // history lacks. (Adding the constraint alters the history's table: that re-read falls back too.)
    remote.executeDirect("alter table QUIVANEL_HIST_FORNECED add constraint QUIVANEL_TESTE_SEM_HISTORIA "
                         "check (NOMEFANTASIA is distinct from 'Sem hist\xF3ria')");
    offTheLog("the history's table altered");
    EXPECT_EQ(remote.executeDirect("update FORNECED set NOMEFANTASIA = 'Sem hist\xF3ria' where CODIGO = "
                                   "(select min(CODIGO) from FORNECED where CODIGO starting with '2')"),
              1);
    offTheLog("a change the history could not record");
    remote.executeDirect("alter table QUIVANEL_HIST_FORNECED drop constraint QUIVANEL_TESTE_SEM_HISTORIA");
    offTheLog("the history's table altered again");
    backOnTheLog("the history recording again");

    remote.executeDirect("update FORNECED set CIDADE = 'Todas'");
    offTheLog("more than 64 suppliers changed at once");
    backOnTheLog("more than 64 suppliers changed at once");

    // A transaction open across many re-reads holds the oldest active one back: the history lists
    // ever more suppliers, until there are too many; its change appears once it commits.
    std::optional<fb::Transaction> held(remote.startTransaction());
    fb::Statement(*held, "update FORNECED set NOME = 'Retida' where CODIGO = '3507'").execute();
    int listed = 0, notListed = 0;
    for (int i = 0; i < 80; ++i) {
        const std::string when = "held open, re-read " + std::to_string(i);
        if (i % 2) {
            localChange(localCode);
        } else {  // a new supplier each time: the history lists one more
            remote.executeDirect("insert into FORNECED (CODIGO, NOMEFANTASIA) values ('" + std::to_string(remoteCode++) +
                                 "', 'Nova')");
            traced.clear();
            set->refresh();
        }
        (lastPath() == Path::Listed ? listed : notListed) += 1;
        expectSameAsFullRead(when);
        if (HasFailure()) return;
    }
    EXPECT_GT(listed, 10) << "the first re-reads while it is open still take what the history lists";
    EXPECT_GT(notListed, 0) << "once it lists too many, the re-read falls back";
    held->commit();
    held.reset();
    refresh();
    expectSameAsFullRead("the held transaction committed");
    backOnTheLog("the held transaction committed");
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeLogReread, ::testing::Values(false, true), engineName);

// Without the register's own tables, the change log cannot be read: the re-read is today's, exact
// and silent.
class WithoutTheLog : public ChangeLogFixture, public ::testing::TestWithParam<bool> {
protected:
    WithoutTheLog() : ChangeLogFixture(GetParam(), false) {}
};

TEST_P(WithoutTheLog, TheRereadIsTheProvenOne) {
    seed();
    openSet(settings());
    rereadsAsBefore();
    EXPECT_TRUE(traced.said("change log of FORNECED not read"));
}

INSTANTIATE_TEST_SUITE_P(Engines, WithoutTheLog, ::testing::Values(false, true), engineName);

// The account the register connects with on the server, granted only the suite's rights
// (db/register-account.sql): it may not read the history nor its seal.
class AccountWithoutTheHistory : public ChangeLogFixture, public ::testing::Test {
protected:
    AccountWithoutTheHistory() : ChangeLogFixture(true, true) {}
    static constexpr const char* kAccount = "QUIVANEL_FORNECEDORES";
    static constexpr const char* kAccountPassword = "Fx7q2026";
};

TEST_F(AccountWithoutTheHistory, TheRereadIsTheProvenOne) {
    const fixtures::LoopbackServer server = fixtures::LoopbackServer::get();
    remote.executeDirect(std::string("create or alter user ") + kAccount + " password '" + kAccountPassword + "'");
    const char* source = std::getenv("QUIVANEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string isql = "isql-fb -q -b -user SYSDBA -password '" + server.password + "' -i '" + source +
                             "/db/register-account.sql' '" + server.host + ":" + db.file().string() + "'";
    ASSERT_EQ(std::system(isql.c_str()), 0) << "the grant script failed";
    seed();
    fb::ConnectionSettings account = settings();
    account.userName = kAccount;
    account.password = kAccountPassword;
    openSet(account);
    rereadsAsBefore();
    EXPECT_TRUE(traced.said("change log of FORNECED not read"));
}

}  // namespace
