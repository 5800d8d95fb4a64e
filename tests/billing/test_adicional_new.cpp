// The open-ended charge lines of a process: the checks of a post, the order
// of the list, the counters, the refusals of billed and paid lines, of an
// installation without charge classes and of a closed sheet, the two delete
// questions and the edit guard; on both engines.
#include "support/ModuleTest.h"

#include "billing/U_Adicional.h"
#include "billing/U_Adicional_New.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "registrations/RegistrationScreens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using N = ui::DBNavigator;
// Process 10 is of type truck and process 20 of type serv, both under master 7. Tests work on 20
// unless they switch with processo().
constexpr int kHouse = 10;
constexpr int kServico = 20;

// Drives the charge-line form through its navigator and buttons against a seeded database, and
// checks the messages, the dataset state, the counters and the stored rows. SetUp opens process 20
// and master 7 with charge classes on and no rights granted; a test then adds its lines, changes
// what it needs and calls naTela(), which builds the form over that state. Form and tests share
// the session's qyAdcNew, so a field set through campo() is what the form posts.
class AdicionalNewTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // A saved line is stamped with the date and the user, so both are pinned for the checks
        // made after a post.
        ts.fixClock(QDateTime(QDate(2026, 5, 6), QTime(14, 30, 15)));
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        // Turns the charge classes on; under False the navigator refuses insert, edit, delete,
        // post and cancel alike.
        c.EdTaxaContabil = u"True"_s;
        // Starts without rights, so the refusal for right 40 shows until a test grants it.
        ts.grantRights({});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (1, 'USD', :f, :f)"_s,
                    {{u"f"_s, false}});
        // Class 5 carries To_Resultado true, which the form shows as "Sim" on a line of that
        // class.
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Resultado) VALUES (5, 'ESCOLTA', :t)"_s,
                    {{u"t"_s, true}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '26/7')"_s);
        for (const auto& [codigo, tipo] : {std::pair{kHouse, "truck"}, std::pair{kServico, "serv"}})
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster) VALUES (:c, :t, 7)"_s,
                        {{u"c"_s, codigo}, {u"t"_s, QString::fromUtf8(tipo)}});
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 7"_s);
        processo(kServico);
    }

    // Call it before naTela(): new lines take the code of the process that is open in qyServ.
    void processo(int codigo)
    {
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = %1"_s.arg(codigo));
    }
    db::Query& linhas() { return ts.session().serv().qyAdcNew; }
    // Looks the field up on the current row at each call, so it follows the cursor when the form
    // or a loop moves it.
    db::Field campo(const char* nome) { return linhas().fieldByName(QLatin1String(nome)); }
    QVariant le(const QString& sql) { return conn().scalar(sql); }

    // Writes straight to the table, past the form's checks, and always under kServico. With recibo
    // and cobra at 0 the line is open; another number makes it paid or billed. The stamp is ANA at
    // 10:00:00 on 1 May, and the two-user test sets one that is a second later.
    void linha(int codigo, const QString& nome, double valor, const QString& lado = u"PREPAID"_s, int recibo = 0,
               int cobra = 0)
    {
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Classe, Adn_Valor, "
                    u"Adn_Moeda, Adn_PpCc, Adn_CodRecibo, Adn_CodCobra, Adn_Usuario, Adn_UsuData, Adn_UsuHora) "
                    u"VALUES (:c, :s, :n, 5, :v, 1, :l, :r, :b, 'ANA', :d, :h)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, kServico}, {u"n"_s, nome}, {u"v"_s, valor}, {u"l"_s, lado},
                     {u"r"_s, recibo}, {u"b"_s, cobra}, {u"d"_s, QDate(2026, 5, 1)},
                     {u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0))}});
    }

    // The form lives for the length of passo, so a second call builds a new one over the rights
    // and lines as they are by then.
    template <class F>
    void naTela(F passo)
    {
        TF_Adicional_New f;
        f.show();
        passo(f);
    }
    static void navega(TF_Adicional_New& f, N::Button b)
    {
        // BtnClick is called directly, not through a click, so the guard is put round it here. A
        // refused action then returns to the test, which goes on to read the message.
        ui::runGuarded([&] { f.DBNav_New->BtnClick(b); });
    }
    static QStringList contadores(const TF_Adicional_New& f)
    {
        // In order: total, prepaid, collect, open, paid. A single PREPAID line with receipt 3
        // reads 1, 1, 0, 0, 1, as prepaid and collect split the total one way, open and paid the
        // other.
        return {f.L_TT->text(), f.L_PP->text(), f.L_CC->text(), f.L_AB->text(), f.L_PG->text()};
    }
};

// A post names only the first thing missing and keeps the line in insert;
// a complete "COLLECT" line is stamped, saved under the process and counted
// as total, collect and open.
TEST_F(AdicionalNewTest, PostRefusesTheFirstMissingThenSavesStampsAndCounts)
{
    linha(901, u"ALFA"_s, 10, u"PREPAID"_s, 3); // a key the generator does not draw soon
    naTela([&](TF_Adicional_New& f) {
        EXPECT_EQ(contadores(f), (QStringList{u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"1"_s}));
        const struct {
            int classe;
            double valor;
            const char* mensagem;
        } cases[] = {{5, 0, "Necessário Valor"}, {0, 12.5, "Necessário Nome"}, {0, 0, "Necessário Nome"}};
        // With both missing the name is told, so it is checked before the value. Class 5 with no
        // name typed gets as far as the value: the class code is enough to pass the name check.
        for (const auto& c : cases) {
            navega(f, N::nbInsert);
            EXPECT_FALSE(f.DBGrid_New->isEnabled());
            campo("Adn_Classe").setAsInteger(c.classe);
            campo("Adn_Valor").setAsFloat(c.valor);
            ts.messages().clear();
            navega(f, N::nbPost);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(linhas().state(), db::DsState::Insert);
            // The refused line is still in insert and has to be dropped before the next case
            // starts its own.
            navega(f, N::nbCancel);
        }
        navega(f, N::nbInsert);
        for (const auto& [nome, valor] : {std::pair{"Adn_Classe", QVariant(5)}, std::pair{"Adn_Nome", QVariant(u"ESCOLTA"_s)},
                                          std::pair{"Adn_Valor", QVariant(7.5)}, std::pair{"Adn_Moeda", QVariant(1)},
                                          std::pair{"Adn_PpCc", QVariant(u"COLLECT"_s)}})
            campo(nome).setValue(valor);
        ts.messages().clear();
        navega(f, N::nbPost);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(linhas().state(), db::DsState::Browse);
        EXPECT_TRUE(f.DBGrid_New->isEnabled());
        EXPECT_EQ(contadores(f), (QStringList{u"2"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
        EXPECT_EQ(campo("Adn_Nome").asString(), u"ESCOLTA"_s) << "the saved line stays current";
        EXPECT_EQ(f.DBEResultado->text(), u"Sim"_s);
    });
    // The test set neither process, user nor date: the form filled them in. They are read from the
    // table, so this also proves that they were stored and not just shown.
    EXPECT_EQ(le(u"SELECT Adn_CodServ FROM S_AdicionalNew WHERE Adn_Nome = 'ESCOLTA'"_s).toInt(), kServico);
    EXPECT_EQ(le(u"SELECT Adn_Usuario FROM S_AdicionalNew WHERE Adn_Nome = 'ESCOLTA'"_s).toString(), u"MARIA"_s);
    EXPECT_EQ(le(u"SELECT Adn_UsuData FROM S_AdicionalNew WHERE Adn_Nome = 'ESCOLTA'"_s).toDate(), QDate(2026, 5, 6));
}

// By name, and within a name by value.
TEST_F(AdicionalNewTest, LinesAreListedByNameThenValue)
{
    // The keys run against the expected order. ALFA 3, ALFA 20, BETA 5 gives 3, 2, 1, while
    // sorting by value alone would give 3, 1, 2.
    linha(1, u"BETA"_s, 5);
    linha(2, u"ALFA"_s, 20);
    linha(3, u"ALFA"_s, 3);
    naTela([&](TF_Adicional_New&) {
        QList<int> ordem;
        for (linhas().first(); !linhas().eof(); linhas().next())
            ordem << campo("Adn_Codigo").asInteger();
        EXPECT_EQ(ordem, (QList<int>{3, 2, 1}));
    });
}

// A line a receipt paid or a notice billed is neither edited nor deleted,
// the receipt told first; without charge classes every action is refused;
// no line selected refuses an edit.
TEST_F(AdicionalNewTest, RefusalsOfTheNavigator)
{
    struct Case {
        const char* nome;
        const char* contabil;
        // A recibo of -1 means that no line is inserted, which gives the empty list of the last
        // case.
        int recibo, cobra;
        N::Button botao;
        const char* mensagem;
    };
    // The first case has both receipt 4 and notice 9, to show which is told. The delete cases
    // expect a single message, so these refusals come before the two delete questions, unlike the
    // refusal of a closed sheet.
    const Case cases[] = {
        {"paid, edit", "True", 4, 9, N::nbEdit, "Recibo Emitido"},
        {"paid, delete", "True", 4, 0, N::nbDelete, "Recibo Emitido"},
        {"billed, edit", "True", 0, 9, N::nbEdit, "Cobrança Emitida"},
        {"billed, delete", "True", 0, 9, N::nbDelete, "Cobrança Emitida"},
        {"no classes, insert", "False", 0, 0, N::nbInsert, "Necessário Classificação Conceitos"},
        {"no classes, edit", "False", 0, 0, N::nbEdit, "Necessário Classificação Conceitos"},
        {"no classes, delete", "False", 0, 0, N::nbDelete, "Necessário Classificação Conceitos"},
        {"no classes, post", "False", 0, 0, N::nbPost, "Necessário Classificação Conceitos"},
        {"no classes, cancel", "False", 0, 0, N::nbCancel, "Necessário Classificação Conceitos"},
        {"no line, edit", "True", -1, 0, N::nbEdit, "Não tem Registro selecionado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty table, as linha() is called with key 1 again.
        conn().exec(u"DELETE FROM S_AdicionalNew"_s);
        if (c.recibo >= 0)
            linha(1, u"ALFA"_s, 10, u"PREPAID"_s, c.recibo, c.cobra);
        ts.session().constantes().EdTaxaContabil = QString::fromUtf8(c.contabil);
        naTela([&](TF_Adicional_New& f) {
            ts.messages().clear();
            navega(f, c.botao);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(linhas().state(), db::DsState::Browse);
        });
        EXPECT_EQ(count(conn(), u"S_AdicionalNew"_s), c.recibo >= 0 ? 1 : 0);
    }
}

// A trucking house whose master's sheet is closed: without right 40 every
// action, cancel included, is refused; with it the lines change.
TEST_F(AdicionalNewTest, AClosedMasterSheetNeedsRight40)
{
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 7, :d)"_s,
                {{u"d"_s, QDate(2025, 3, 10)}});
    processo(kHouse);
    // Inserted by hand because linha() writes its lines under the other process.
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome) VALUES (1, :s, 'ALFA')"_s,
                {{u"s"_s, kHouse}});
    const QStringList recusa{u"Finalização Financeira: 10/03/2025"_s, u"Necessário autorização. (40)"_s};
    naTela([&](TF_Adicional_New& f) {
        for (N::Button b : {N::nbInsert, N::nbEdit, N::nbDelete, N::nbPost, N::nbCancel}) {
            SCOPED_TRACE(N::buttonName(b).toStdString());
            ts.messages().clear();
            QStringList esperadas = recusa;
            if (b == N::nbDelete) {
                // The two questions come before the sheet is read.
                ts.messages().answer(ui::mrYes);
                ts.messages().answer(ui::mrYes);
                // Prepended in reverse order: the delete case expects four messages, the two
                // questions first, then the closing date and the missing right.
                esperadas.prepend(u"DESEJA REALMENTE EXCLUIR ?"_s);
                esperadas.prepend(u"DESEJA EXCLUIR ?"_s);
            }
            navega(f, b);
            EXPECT_EQ(textos(), esperadas);
        }
        EXPECT_EQ(count(conn(), u"S_AdicionalNew"_s), 1);
        EXPECT_EQ(linhas().state(), db::DsState::Browse);
    });
    // The sheet is still closed, so the right alone makes the difference, on a form built after it
    // was granted.
    ts.grantRights({40});
    naTela([&](TF_Adicional_New& f) {
        navega(f, N::nbInsert);
        EXPECT_EQ(linhas().state(), db::DsState::Insert);
        // The process code is there from the insert on, before any post.
        EXPECT_EQ(campo("Adn_CodServ").asInteger(), kHouse);
        navega(f, N::nbCancel);
        EXPECT_EQ(linhas().state(), db::DsState::Browse);
    });
}

// Deleting asks twice; No at either question keeps the line.
TEST_F(AdicionalNewTest, DeleteAsksTwice)
{
    linha(1, u"ALFA"_s, 10);
    naTela([&](TF_Adicional_New& f) {
        // The three cases work on the same line, so the one that deletes it has to be last.
        const struct {
            QList<int> respostas;
            int perguntas, resta;
        } cases[] = {{{ui::mrNo}, 1, 1}, {{ui::mrYes, ui::mrNo}, 2, 1}, {{ui::mrYes, ui::mrYes}, 2, 0}};
        for (const auto& c : cases) {
            for (int r : c.respostas)
                ts.messages().answer(r);
            // Drops the messages recorded so far. The answers queued just above must survive it,
            // or the cases ending in No would not stop the delete.
            ts.messages().clear();
            navega(f, N::nbDelete);
            EXPECT_EQ(ts.messages().count(), c.perguntas);
            EXPECT_EQ(count(conn(), u"S_AdicionalNew"_s), c.resta);
        }
        EXPECT_EQ(f.L_TT->text(), u"0"_s);
    });
}

// A line another user saved since it was read is not saved over.
TEST_F(AdicionalNewTest, TheSecondOfTwoUsersSavesNothing)
{
    linha(1, u"ALFA"_s, 10);
    naTela([&](TF_Adicional_New& f) {
        navega(f, N::nbEdit);
        campo("Adn_Valor").setAsFloat(99);
        // A separate connection plays the second user. Its save comes after the edit began and
        // moves the stamp from 10:00:00 to 10:00:01, so the row no longer matches what this form
        // read.
        auto outra = otherConnection();
        outra->exec(u"UPDATE S_AdicionalNew SET Adn_Valor = 8, Adn_Usuario = 'BETO', Adn_UsuHora = :h"_s,
                    {{u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 1))}});
        ts.messages().clear();
        navega(f, N::nbPost);
        // A failed ASSERT leaves just this lambda; the check of the stored value after it still
        // runs.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().contains(u"Existem dois usuários editando essa tela ao mesmo tempo."_s));
        // The refused post keeps the line in edit, and it takes a cancel to leave it.
        EXPECT_EQ(linhas().state(), db::DsState::Edit);
        navega(f, N::nbCancel);
    });
    EXPECT_EQ(le(u"SELECT Adn_Valor FROM S_AdicionalNew"_s).toDouble(), 8);
}

// The class pick only while a line is inserted or edited; it names the line
// and sets its class.
TEST_F(AdicionalNewTest, ThePickNamesALineBeingEdited)
{
    registraCadastros();
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl) "
                "VALUES (6, 'ARMAZEM', 'TRUCK', 'House')"_s);
    naTela([&](TF_Adicional_New& f) {
        ts.messages().clear();
        // In browse the click ends with the message, which is why no screen step is queued yet.
        f.SB_TaxaNew->click();
        EXPECT_EQ(textos(), QStringList{u"Tabela no modo Visualizar."_s});
        navega(f, N::nbInsert);
        // The step accepts without touching the screen, so the class taken is the one it opened
        // on: 6, although class 5 exists too.
        ts.screens().add([](QWidget&) { return int(QDialog::Accepted); });
        f.SB_TaxaNew->click();
        EXPECT_EQ(campo("Adn_Nome").asString(), u"ARMAZEM"_s);
        EXPECT_EQ(campo("Adn_Classe").asInteger(), 6);
        navega(f, N::nbCancel);
    });
}

// The movement buttons move only while browsing and tell the end reached.
TEST_F(AdicionalNewTest, MovingTellsTheEndAndRefusesWhileEditing)
{
    linha(1, u"ALFA"_s, 10);
    linha(2, u"BETA"_s, 10);
    naTela([&](TF_Adicional_New& f) {
        // Starts from ALFA, so one step reaches the last line without a message and the next has
        // nowhere to go.
        linhas().first();
        ts.messages().clear();
        f.SB_Proximo->click();
        EXPECT_EQ(campo("Adn_Nome").asString(), u"BETA"_s);
        EXPECT_TRUE(textos().isEmpty());
        f.SB_Proximo->click();
        EXPECT_EQ(textos(), QStringList{u"Último Registro."_s});
        navega(f, N::nbEdit);
        ts.messages().clear();
        f.SB_Primeiro->click();
        EXPECT_EQ(textos(), QStringList{u"Tabela no Modo Editar ou Incluir."_s});
        // The refused move must neither post nor cancel the edit in progress.
        EXPECT_EQ(linhas().state(), db::DsState::Edit);
        navega(f, N::nbCancel);
    });
}

} // namespace
