/*
 * Keeps a grid's current cell and a record set's current record in step, in both directions, and
 * checks editing and key handling on top of that. A move in the grid asks the set to move, which
 * stores a pending change first; if that fails the grid returns to the set's record. Cell text
 * reaches the set only on commit. SetUp binds the grid and its columns to the closed set and then
 * opens it, so the tests start on the first row.
 */
#include "platform/widgets/db_grid.h"

#include "tests/platform/widgets/widgets_fixture.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace quivanel;
using namespace quivanel::widgets;
using namespace quivanel::widgets::testing;

namespace {

struct DBGridTest : SupplierSet {
    DBGrid grid;
    int scrolls = 0;

    void SetUp() override {
        SupplierSet::SetUp();
        set.events.afterScroll = [this](ds::ClientDataSet&) { ++scrolls; };
        // By trade name the rows run 0001, 0002, 0004, 0003, since Delta comes before Gama; the
        // tests below count rows in that order.
        seed({{"0001", "Alfa"}, {"0002", "Beta"}, {"0003", "Gama"}, {"0004", "Delta"}});
        grid.bind(&source);
        // An empty title falls back to the field name.
        grid.setColumns({{"NOME", " Raz\xE3o Social", 320}, {"NOMEFANTASIA", "", -1, Qt::AlignCenter}});
        set.open();
        grid.resize(700, 300);
        showActive(grid);
        grid.setFocus();
    }
    std::string current() { return set.fieldByName("CODIGO").asString(); }
    // Null when the focus is not in a line edit, which is how a test tells that no cell is open.
    QLineEdit* cellEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
};

}  // namespace

TEST_F(DBGridTest, ShowsTheChosenColumnsWithTheirTitles) {
    auto& model = *grid.recordSetModel();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(" Razão Social"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "NOMEFANTASIA");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(grid.columnWidth(0), 320);
    EXPECT_EQ(model.data(model.index(3, 1), Qt::DisplayRole).toString(), "Gama");  // in trade-name order
}

TEST_F(DBGridTest, MovingInTheGridMovesTheRecordSetAndTheOtherWayRound) {
    scrolls = 0;
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(current(), "0002");
    EXPECT_EQ(scrolls, 1);

    grid.setCurrentIndex(grid.model()->index(3, 0));
    EXPECT_EQ(current(), "0003");
    grid.setCurrentIndex(grid.model()->index(1, 0));
    EXPECT_EQ(current(), "0002");
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(current(), "0004");

    set.first();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // Still the column chosen before first(): a move by the set changes the row alone.
    EXPECT_EQ(grid.currentIndex().column(), 1);
    set.insert();
    // The new record takes a row of its own at the current place until cancel removes it.
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    set.cancel();
    EXPECT_EQ(grid.model()->rowCount(), 4);
}

TEST_F(DBGridTest, ARefusedMoveLeavesTheGridOnTheRecordSetsRecord) {
    set.events.beforePost = [](ds::ClientDataSet&) { throw std::runtime_error("recusado"); };
    set.edit();
    set.fieldByName("NOME").setAsString("Mudado");
    // The move has to store the edited record first, and the throwing handler stops it there.
    grid.setCurrentIndex(grid.model()->index(2, 0));
    EXPECT_EQ(current(), "0001");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    ASSERT_EQ(messageKinds(), (std::vector<MessageKind>{MessageKind::ErrorReport}));
}

TEST_F(DBGridTest, EditingACellEditsTheRecordOnCommitAndEscDropsTheCellChange) {
    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClicks(&grid, "X");  // any key opens the cell editor
    ASSERT_NE(cellEditor(), nullptr);
    EXPECT_EQ(set.state(), ds::DataSetState::Browse);
    QTest::keyClick(cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(set.state(), ds::DataSetState::Browse);
    EXPECT_EQ(set.fieldByName("NOMEFANTASIA").asString(), "Beta");

    QTest::keyClicks(&grid, "Z");
    ASSERT_NE(cellEditor(), nullptr);
    QTest::keyClicks(cellEditor(), "eta");
    QTest::keyClick(cellEditor(), Qt::Key_Return);
    QApplication::processEvents();  // the view commits a cell queued
    EXPECT_EQ(set.state(), ds::DataSetState::Edit);
    EXPECT_EQ(set.fieldByName("NOMEFANTASIA").asString(), "Zeta");
    set.post();
    EXPECT_EQ(stored("NOMEFANTASIA")[1], "0002=Zeta");
}

TEST_F(DBGridTest, AReadOnlyGridOpensNoEditorAndTheKeyFilterSeesKeysFirst) {
    grid.setReadOnly(true);
    std::vector<int> seen;
    grid.keyFilter = [&](QKeyEvent* e) {
        seen.push_back(e->key());
        // True swallows the key: Down is seen but does not move the grid.
        return e->key() == Qt::Key_Down;
    };
    QTest::keyClicks(&grid, "A");
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(cellEditor(), nullptr);
    EXPECT_EQ(current(), "0001");
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_A, Qt::Key_Down}));
}
