/*
 * Checks how failures and notices become what the user reads, from the sentence and details
 * describeError makes of an exception to the message or dialog that shows them. Tests of the
 * application's own reporting put a recording message service in its place, so nothing appears on
 * screen. Tests of the real boxes queue a zero timer before the call, because the call returns
 * only once the box is closed and the timer has to inspect and close it from the box's own event
 * loop.
 */
#include "platform/dataset/errors.h"
#include "platform/firebird/error.h"
#include "platform/text/cp1252.h"
#include "platform/text/integer_text.h"
#include "platform/widgets/error_description.h"
#include "platform/widgets/error_dialog.h"
#include "platform/widgets/qt_translations.h"
#include "tests/platform/widgets/widgets_fixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quivanel;
using namespace quivanel::widgets;
using namespace quivanel::widgets::testing;

namespace {

struct ErrorReport : ::testing::Test {
    RecordingMessageService messages;
    void SetUp() override { application().setMessageService(&messages); }
    // The application outlives the fixture, so the pointer to messages is taken back before
    // messages is destroyed.
    void TearDown() override { application().setMessageService(nullptr); }
};

// The text and the code are the same for each kind, so a different sentence can come only from the
// kind.
fb::Error databaseError(fb::ErrorKind kind) { return fb::Error(kind, "execute", "linha 1\nlinha 2", {335544665}); }

}  // namespace

TEST(DescribeError, GivesASentencePerDatabaseSituationWithTheServersTextAsDetail) {
    const std::pair<fb::ErrorKind, const char*> cases[] = {
        {fb::ErrorKind::LoginRefused, "O banco de dados recusou o usu\xE1rio ou a senha da conex\xE3o."},
        {fb::ErrorKind::Unavailable, "N\xE3o foi poss\xEDvel conectar ao servidor do banco de dados."},
        {fb::ErrorKind::ConnectionLost,
         "A conex\xE3o com o banco de dados foi perdida. O registro em edi\xE7\xE3o foi mantido; grave-o novamente "
         "quando o servidor estiver dispon\xEDvel."},
        {fb::ErrorKind::UpdateConflict, "O registro foi alterado por outro usu\xE1rio"},
        {fb::ErrorKind::UniqueViolation, "J\xE1 existe um registro"},
        {fb::ErrorKind::LockConflict, "O registro est\xE1 bloqueado"},
        {fb::ErrorKind::ClientLibrary, "N\xE3o foi poss\xEDvel carregar a biblioteca cliente"},
        {fb::ErrorKind::NotADatabase, "O arquivo indicado como banco de dados n\xE3o \xE9 um banco de dados"},
        {fb::ErrorKind::ReadOnlyDatabase, "O banco de dados est\xE1 somente para leitura"},
        {fb::ErrorKind::FileNotWritable, "O servidor do banco de dados n\xE3o tem permiss\xE3o para gravar"},
        {fb::ErrorKind::DatabaseShutDown, "O banco de dados est\xE1 desligado para manuten\xE7\xE3o."},
        {fb::ErrorKind::NoAnswer, "O servidor do banco de dados n\xE3o respondeu e a opera\xE7\xE3o foi cancelada."},
        {fb::ErrorKind::NoDatabaseFile, "O servidor do banco de dados n\xE3o encontrou o arquivo do banco de dados, ou "
                                        "nesse caminho h\xE1 uma pasta. Verifique com o suporte o caminho em BANCO="},
        {fb::ErrorKind::DatabaseInUse, "Outro programa deste computador j\xE1 abriu o banco de dados"},
        {fb::ErrorKind::DiskFull, "O disco do servidor do banco de dados est\xE1 cheio"},
        {fb::ErrorKind::WaitCancelled, "Outra esta\xE7\xE3o est\xE1 alterando este fornecedor"},
        {fb::ErrorKind::Other, "O banco de dados recusou a opera\xE7\xE3o."},
    };
    for (const auto& [kind, sentence] : cases) {
        SCOPED_TRACE(sentence);
        const auto d = describeError(databaseError(kind));
        ASSERT_TRUE(d);
        // Searching backwards from position 0 can match only there, so this tests the beginning: a
        // table entry may stop early, as "O registro está bloqueado" does, and the rest of the
        // sentence stays free.
        EXPECT_EQ(d->sentence.rfind(sentence, 0), 0u);
        EXPECT_EQ(d->details.rfind("linha 1\nlinha 2", 0), 0u);
        EXPECT_NE(d->details.find("335544665"), std::string::npos);
    }
}

TEST(DescribeError, NamesTheFileTheServerDidNotFind) {
    const auto d = describeError(fb::Error(fb::ErrorKind::NoDatabaseFile, "attach", "I/O error", {335544344},
                                           "/srv/dados/quivanel.fdb"));
    // Without a path, as in the table above, the words run straight from "dados" to ", ou"; with
    // one, the quoted path stands between them.
    EXPECT_NE(d->sentence.find("arquivo do banco de dados \"/srv/dados/quivanel.fdb\", ou"), std::string::npos)
        << d->sentence;
}

TEST(DescribeError, TellsTheCauseOfAnApplyErrorAndNothingForASilentRefusal) {
    const auto apply = describeError(ds::ApplyError("recusado", databaseError(fb::ErrorKind::ConnectionLost)));
    ASSERT_TRUE(apply);
    // With a cause, the cause's sentence replaces "recusado"; the error's own text is used when
    // there is no cause, as the next check shows.
    EXPECT_EQ(apply->sentence, describeError(databaseError(fb::ErrorKind::ConnectionLost))->sentence);
    EXPECT_EQ(describeError(ds::ApplyError("recusado", std::nullopt))->sentence, "recusado");

    EXPECT_FALSE(describeError(ds::SilentRefusal()));
    EXPECT_EQ(describeError(text::IntegerConversionError("AZUL"))->sentence, "'AZUL' is not a valid integer value");
    const auto other = describeError(std::runtime_error("Must apply updates before refreshing data"));
    EXPECT_EQ(other->sentence, "Must apply updates before refreshing data");
    EXPECT_EQ(other->details, "");
}

TEST_F(ErrorReport, AnExceptionInAHandlerIsReportedAndTheProgramGoesOn) {
    bool later = false;
    // Each throw leaves its own event. The last timer sets later only if the loop survived the
    // three before it; otherwise the wait times out.
    QTimer::singleShot(0, [] { throw std::runtime_error("falhou"); });
    QTimer::singleShot(0, [] { throw ds::SilentRefusal(); });
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(0, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }));
    // Three throws give two messages, since SilentRefusal leaves none. So the second message
    // belongs to the thrown int, which carries no text and gets the general sentence.
    ASSERT_EQ(messages.recorded.size(), 2u);
    EXPECT_EQ(messages.recorded[0].kind, MessageKind::ErrorReport);
    EXPECT_EQ(messages.recorded[0].text, "falhou");
    EXPECT_EQ(messages.recorded[1].text, "Erro desconhecido.");
}

TEST_F(ErrorReport, CaptionsAreTheApplicationsTitleAndTheWarningsTitleInCapitals) {
    messages.plain("Pronto");
    messages.warning("validando dados \xE9", "1 - x\r\n");
    EXPECT_EQ(messages.recorded[0].caption, "Cadastro de Fornecedores");
    // Only the plain letters are raised: the byte E9, a small e with an acute accent, stays as it
    // is.
    EXPECT_EQ(messages.recorded[1].caption, "VALIDANDO DADOS \xE9");
}

// The real boxes, closed by the test as soon as they are up.
TEST(QtMessages, BoxesHaveTheirCaptionIconAndButtons) {
    application();
    QtMessageService boxes;
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool owned = false;
        Qt::TextFormat format = Qt::AutoText;
    } seen;
    auto closeWhenUp = [&](QMessageBox::StandardButton answer) {
        // answer is captured by value because closeWhenUp has returned before the timer fires;
        // seen outlives the boxes, so a reference will do.
        QTimer::singleShot(0, [&seen, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
                    box->parentWidget() != nullptr, box->textFormat()};
            box->button(answer)->click();
        });
    };
    QWidget owner;
    showActive(owner);

    closeWhenUp(QMessageBox::Ok);
    boxes.warning("validando dados", "Raz\xE3o Social em branco");
    EXPECT_EQ(seen.caption, "VALIDANDO DADOS");
    // The service takes CP1252, where E3 is ã, and the box must hold the same letter in Unicode.
    EXPECT_EQ(seen.text, QString::fromUtf8("Razão Social em branco"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, 1);
    // The box has no parent even though owner is visible and active.
    EXPECT_FALSE(seen.owned);

    closeWhenUp(QMessageBox::Ok);
    boxes.plain("Pronto");
    EXPECT_EQ(seen.caption, "Cadastro de Fornecedores");
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, 1);

    closeWhenUp(QMessageBox::Cancel);
    EXPECT_FALSE(boxes.confirm("Delete record?"));
    closeWhenUp(QMessageBox::Ok);
    EXPECT_TRUE(boxes.confirm("Delete record?"));
    // seen still holds the last box, the one answered with OK: OK and Cancel make two.
    EXPECT_EQ(seen.buttons, 2);

    // The leaving question: Yes and No in Portuguese, No the default and what Esc answers.
    QString yes, no;
    // closeWhenUp would click a button; here the answer must come from the Escape key, after the
    // texts and the default have been read from the living box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(boxes.question("Sair?"));
    // The ampersand marks the shortcut letter and is part of what text() returns.
    EXPECT_EQ(yes, QStringLiteral("&Sim"));
    EXPECT_EQ(no, QString::fromUtf8("&Não"));
    closeWhenUp(QMessageBox::Yes);
    EXPECT_TRUE(boxes.question("Sair?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
}

// A name typed at the sign-in reaches the boxes as it was typed: markup is shown, never rendered.
TEST(QtMessages, EveryBoxShowsMarkupAsPlainText) {
    application();
    QtMessageService boxes;
    const std::string typed = "Usu\xE1rio <h1>BIG</h1><img src=\"/etc/x.png\"> n\xE3o autorizado";
    const std::function<void()> shows[] = {
        [&] { boxes.plain(typed); }, [&] { boxes.warning("validando dados", typed); }, [&] { boxes.confirm(typed); }};
    for (const auto& show : shows) {
        // Starting from AutoText makes the check fail if the timer never reaches a box.
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&format] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            format = box->textFormat();
            // accept() closes a box whatever buttons it has, so one timer serves all three calls.
            box->accept();
        });
        show();
        EXPECT_EQ(format, Qt::PlainText);
    }
    // The dialog is only built, not shown, so it needs no timer. Markup goes into the sentence,
    // the details and the log path, and each label with text is then checked.
    ErrorDialog dialog(ErrorDescription{typed, "<b>detalhe</b>"}, "/tmp/<i>erros.log");
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    EXPECT_EQ(dialog.sentence(), text::fromCp1252(typed));
}

TEST(QtTranslations, QtsOwnDialogsSpeakPortuguese) {
    ASSERT_TRUE(installQtTranslations(application())) << "qt6-translations-l10n is not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), "Salvar");
    QFileDialog files;
    // A native dialog would have no Qt label to find; Qt's own dialog has one with the object name
    // searched for below.
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = files.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), "Procurar em:");
}

TEST(QtMessages, TheErrorDialogShowsTheSentenceAndCopiableDetails) {
    application();
    ErrorDialog dialog(*describeError(databaseError(fb::ErrorKind::Unavailable)));
    EXPECT_EQ(dialog.sentence(), QString::fromUtf8("Não foi possível conectar ao servidor do banco de dados."));
    EXPECT_TRUE(dialog.details().startsWith("linha 1\nlinha 2"));
    EXPECT_EQ(dialog.report(), dialog.sentence() + "\n\n" + dialog.details());
}
