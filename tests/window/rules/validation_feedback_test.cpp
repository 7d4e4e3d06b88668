/*
 * Drives ValidationFeedback with fake edits and a recording message box, so that focus, colours
 * and box texts can be checked without a window. A pass goes from startPass through one
 * InserirMensagem per message, then ends in MostrarMensagemValidacao for the box or
 * VoltarCorDBEdit for the colours. The edits share one int that receives the tab order of
 * whichever edit last took the focus.
 */
#include "tests/window/rules/recording_edit.h"
#include "window/rules/validation_feedback.h"

#include <gtest/gtest.h>

using namespace quivanel::window;

namespace {

using FakeEdit = quivanel::fixtures::RecordingEdit;

// The edits differ in tab order (0, 1, 11) and in colour, so a mix-up shows. No edit has tab order
// -1, so that value means the focus was not moved.
struct Feedback : ::testing::Test {
    int focused = -1;
    std::vector<std::pair<std::string, std::string>> boxes;
    ValidationFeedback feedback{[this](const std::string& c, const std::string& t) { boxes.emplace_back(c, t); }};
    FakeEdit editFormula{"EditFormula", 0, 0xFFFFFF, &focused};
    FakeEdit dbEdit1{"DBEdit1", 1, 0x00FF00, &focused};
    FakeEdit dbEdit12{"DBEdit12", 11, 0x0000FF, &focused};
};

}  // namespace

TEST_F(Feedback, FocusEndsOnTheMarkedEditFirstInTabOrder) {
    feedback.startPass();
    feedback.InserirMensagem("cnpj", dbEdit12);
    EXPECT_EQ(focused, 11);
    feedback.InserirMensagem("nome", dbEdit1);
    EXPECT_EQ(focused, 1);
    // Tab order 11 comes after the 1 already marked, so the focus stays put.
    feedback.InserirMensagem("again", dbEdit12);
    EXPECT_EQ(focused, 1);
    EXPECT_FALSE(feedback.DadosValidos);
    EXPECT_EQ(feedback.MenorTabOrder, 1);
    EXPECT_EQ(dbEdit12.color(), kMarkColor);
}

TEST_F(Feedback, EditMarkedTwiceGetsItsOwnColourBack) {
    feedback.startPass();
    feedback.InserirMensagem("a", dbEdit1);
    feedback.InserirMensagem("b", dbEdit1);
    EXPECT_EQ(feedback.MensagensValidacao.size(), 2u);
    // Saving the colour on the second mark too would record the mark colour as the original.
    EXPECT_EQ(std::count_if(feedback.CoresOriginais.begin(), feedback.CoresOriginais.end(),
                            [](const auto& e) { return !e.name.empty(); }),
              1);
    feedback.VoltarCorDBEdit({&editFormula, &dbEdit1, &dbEdit12});
    EXPECT_EQ(dbEdit1.color(), 0x00FF00);
    EXPECT_TRUE(feedback.CoresOriginais[0].name.empty());
}

TEST_F(Feedback, VoltarCorWithNothingMarkedChangesNothing) {
    feedback.VoltarCorDBEdit({&editFormula, &dbEdit1});
    EXPECT_EQ(editFormula.color(), 0xFFFFFF);
    EXPECT_EQ(dbEdit1.color(), 0x00FF00);
}

TEST_F(Feedback, BoxNumbersMessagesAndUpperCasesTheCaption) {
    feedback.startPass();
    for (const char* m : {"um", "dois", "tr\xEAs"}) feedback.InserirMensagem(m, editFormula);
    feedback.MostrarMensagemValidacao("validando dados \xE9", true);
    ASSERT_EQ(boxes.size(), 1u);
    // Only the plain letters change case; the accented byte stays as typed.
    EXPECT_EQ(boxes[0].first, "VALIDANDO DADOS \xE9");
    EXPECT_EQ(boxes[0].second, "1 - um\r\n2 - dois\r\n3 - tr\xEAs\r\n");
    EXPECT_TRUE(feedback.MensagensValidacao.empty());
    EXPECT_EQ(feedback.MenorTabOrder, kNoTabOrder);

    feedback.InserirMensagem("so", dbEdit1);
    feedback.MostrarMensagemValidacao("T", false);
    EXPECT_EQ(boxes[1].second, "so\r\n");
}

TEST_F(Feedback, FullColourTableStillPaintsButKeepsNoColour) {
    std::vector<std::unique_ptr<FakeEdit>> many;
    for (int i = 0; i < 32; ++i) many.push_back(std::make_unique<FakeEdit>("E" + std::to_string(i), 50, 7, &focused));
    feedback.startPass();
    for (auto& e : many) feedback.InserirMensagem("x", *e);
    std::vector<MarkableEdit*> all;
    for (auto& e : many) all.push_back(e.get());
    feedback.VoltarCorDBEdit(all);
    // The table has room for 31 colours: index 30 is restored, while index 31 stays painted.
    EXPECT_EQ(many[30]->color(), 7);
    EXPECT_EQ(many[31]->color(), kMarkColor);
}

TEST_F(Feedback, APassCutShortDoesNotKeepTheNextFromMovingTheFocus) {
    feedback.startPass();
    feedback.InserirMensagem("cnpj", editFormula);  // then a database error ends the pass: no box
    feedback.startPass();
    // The first pass left 0 here, which could hide a missing focus call.
    focused = -1;
    feedback.InserirMensagem("cnpj", dbEdit12);
    EXPECT_EQ(focused, 11);
}
