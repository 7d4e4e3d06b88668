/*
 * Clicks the navigator's buttons and checks their effect on the record set, the database and the
 * messages. The enabled buttons follow the set as it opens, closes, moves or changes state, so a
 * test reads them as a string after such steps. Deleting passes through a confirmation, and an
 * exception from an operation ends in the error report unless it is a silent refusal.
 */
#include "platform/widgets/db_navigator.h"

#include "platform/dataset/errors.h"
#include "tests/platform/widgets/widgets_fixture.h"

#include <QToolButton>

using namespace quivanel;
using namespace quivanel::widgets;
using namespace quivanel::widgets::testing;

namespace {

struct DBNavigatorTest : SupplierSet {
    DBNavigator navigator;

    void SetUp() override {
        SupplierSet::SetUp();
        navigator.bind(&source);
    }
    void click(NavigatorButton b) { navigator.button(b)->click(); }
    // The enabled buttons, as a string of their initials in order (F P N L I D E S C R).
    std::string enabled() const {
        std::string out;
        // The letters follow the order of the NavigatorButton values, as the loop pairs them by
        // index; D is delete and S is the store button.
        const char initials[] = "FPNLIDESCR";
        for (int i = 0; i < kNavigatorButtonCount; ++i)
            if (navigator.button(static_cast<NavigatorButton>(i))->isEnabled()) out += initials[i];
        return out;
    }
};

}  // namespace

TEST_F(DBNavigatorTest, ButtonsAreEnabledAsTheRecordSetAllows) {
    EXPECT_EQ(enabled(), "");
    set.open();
    EXPECT_EQ(enabled(), "IER");  // empty: nothing to move to or delete; edit would insert
    set.close();

    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();
    // On the first record F and P are off; with a second record below, N and L are on.
    EXPECT_EQ(enabled(), "NLIDER");
    click(NavigatorButton::Last);
    EXPECT_EQ(set.fieldByName("CODIGO").asString(), "0002");
    EXPECT_EQ(enabled(), "FPIDER");
    click(NavigatorButton::Edit);
    EXPECT_EQ(enabled(), "FPIDSCR");  // still at the end
    click(NavigatorButton::Cancel);
    click(NavigatorButton::Prior);
    EXPECT_EQ(set.fieldByName("CODIGO").asString(), "0001");
    set.close();
    EXPECT_EQ(enabled(), "");
}

TEST_F(DBNavigatorTest, InsertAndStoreWriteANewSupplier) {
    set.events.afterInsert = [](ds::ClientDataSet& d) { d.fieldByName("CODIGO").setAsString("0003"); };
    seed({{"0001", "Alfa"}});
    set.open();
    click(NavigatorButton::Insert);
    EXPECT_EQ(set.state(), ds::DataSetState::Insert);
    set.fieldByName("NOMEFANTASIA").setAsString("Nova");
    click(NavigatorButton::Post);
    EXPECT_EQ(stored("NOMEFANTASIA"), (std::vector<std::string>{"0001=Alfa", "0003=Nova"}));
}

TEST_F(DBNavigatorTest, DeleteAsksFirstAndDeletesOnlyOnYes) {
    seed({{"0001", "Alfa"}, {"0002", "Beta"}});
    set.open();

    // The recorder answers the question in the user's place; here with no, so both rows stay.
    messages.confirmAnswer = false;
    click(NavigatorButton::Delete);
    ASSERT_EQ(messageKinds(), (std::vector<MessageKind>{MessageKind::Confirm}));
    EXPECT_EQ(messages.recorded[0].text, "Delete record?");
    EXPECT_EQ(stored("NOME").size(), 2u);

    messages.confirmAnswer = true;
    // Removes 0001, the current record, from the database at once, with no post.
    click(NavigatorButton::Delete);
    EXPECT_EQ(messages.recorded.size(), 2u);
    EXPECT_EQ(stored("NOME"), (std::vector<std::string>{"0002=Beta"}));
}

TEST_F(DBNavigatorTest, ErrorsOfTheOperationsGoToTheReportAndSilentRefusalsShowNothing) {
    seed({{"0001", "Alfa"}});
    set.open();
    set.events.beforePost = [](ds::ClientDataSet&) { throw ds::SilentRefusal(); };
    click(NavigatorButton::Edit);
    click(NavigatorButton::Post);
    EXPECT_TRUE(messages.recorded.empty());
    // A refused post leaves the record in editing, so the store can be tried again below.
    EXPECT_EQ(set.state(), ds::DataSetState::Edit);

    set.events.beforePost = [](ds::ClientDataSet&) { throw std::runtime_error("recusado"); };
    click(NavigatorButton::Post);
    ASSERT_EQ(messageKinds(), (std::vector<MessageKind>{MessageKind::ErrorReport}));
    EXPECT_EQ(messages.recorded[0].text, "recusado");
}
