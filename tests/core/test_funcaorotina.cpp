// The routine holder of the charge and cost screens: the edit guard, the
// charge-class picker, the container number, the English date, the bank date
// window and the Incoterms list.
#include "support/TestSession.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Screens.h"
#include "support/ScreenStandIn.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_FuncaoRotina.h"
#include "data/U_DM_Truck.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

using testsupport::TestSession;

namespace {

// Covers TF_FuncaoRotina and the free helpers beside it. The edit guard compares the change stamp
// loaded in a session query with the one stored now, so the tests change the stored row behind
// that query to act as a second user. The class picker runs a dialog over another session query
// and leaves the choice in the session's rotina variables. Dialogs are answered by queued
// handlers, which have to be added before the call that opens the screen. The remaining tests
// cover text, date and list rules.
const QDate kDia(2025, 3, 14);

class FuncaoRotinaTest : public ::testing::Test {
protected:
    FuncaoRotinaTest() { ts.loginStores(); }

    db::Connection& conn() { return ts.session().connection(); }

    TestSession ts;
};

// One guarded table and how to reach it: the routine is a member pointer, so that one loop can
// drive them all, and memoria gives the session query that this routine compares against.
struct Guarda {
    const char* nome;
    bool (TF_FuncaoRotina::*rotina)(int);
    const char* tabela;
    const char* prefixo;
    // Has to return a reference: the guard reads the session's own query, and a copy loaded by the
    // test would not be the one it looks at.
    std::function<db::Query&(Session&)> memoria;
};

const Guarda kGuardas[] = {
    {"CustoMaster", &TF_FuncaoRotina::ConfereEdicaoCustoMaster, "S_CustoMaster", "Cum",
     [](Session& s) -> db::Query& { return s.truck().qyCusMas; }},
    {"CustoMasterNew", &TF_FuncaoRotina::ConfereEdicaoCustoMasterNew, "S_CustoMasterNew", "Cmn",
     [](Session& s) -> db::Query& { return s.truck().qyCusMasNew; }},
    {"Custo", &TF_FuncaoRotina::ConfereEdicaoCusto, "S_Custo", "Cus",
     [](Session& s) -> db::Query& { return s.serv().qyCusto; }},
    {"CustoNew", &TF_FuncaoRotina::ConfereEdicaoCustoNew, "S_CustoNew", "Csn",
     [](Session& s) -> db::Query& { return s.serv().qyCusServNew; }},
    {"Adicional", &TF_FuncaoRotina::ConfereEdicaoAdicional, "S_Adicional", "Adc",
     [](Session& s) -> db::Query& { return s.serv().qyAdicional; }},
    {"AdicionalNew", &TF_FuncaoRotina::ConfereEdicaoAdicionalNew, "S_AdicionalNew", "Adn",
     [](Session& s) -> db::Query& { return s.serv().qyAdcNew; }},
};

const QString kConflito = u"- Verificar Formatação Numérica (Não usar ponto como separador)\r\r"
                            u"- Existem dois usuários editando essa tela ao mesmo tempo.\r\r"
                            u"Registro ORIGINAL Alterado Por:\r\r%1\r\r"
                            u"Necessário Cancelar e Fechar a tela."_s;

} // namespace

// ---------------------------------------------------------------- edit guard

// Every guarded table: the stamp read by the screen still stored answers
// false silently (whoever the user); a second later answers true with the
// stored user, date and time; a row gone answers true with no stamp.
TEST_F(FuncaoRotinaTest, EditGuardOfEveryTable)
{
    for (const Guarda& g : kGuardas) {
        SCOPED_TRACE(g.nome);
        ts.messages().clear();
        const QString t = QString::fromUtf8(g.tabela), p = QString::fromUtf8(g.prefixo);
        conn().exec(u"INSERT INTO %1 (%2_Codigo, %2_Usuario, %2_UsuData, %2_UsuHora) VALUES (5, 'ANA', :d, :h)"_s
                        .arg(t, p),
                    {{u"d"_s, kDia}, {u"h"_s, QDateTime(kDia, QTime(10, 20, 30, 400))}});
        // Loading the row here plays the screen that opened it for editing. It is not read again,
        // so it keeps ANA and 10:20:30 while the stored row moves on.
        db::Query& memoria = g.memoria(ts.session());
        memoria.close();
        memoria.SQL = QStringList{u"SELECT * from "_s + t};
        memoria.open();

        // Writes straight to the table, past the loaded query, as another workstation would. The
        // date is left alone, so only the user and the time can differ.
        auto muda = [&](const char* usuario, QTime hora) {
            conn().exec(u"UPDATE %1 SET %2_Usuario = :u, %2_UsuHora = :h WHERE %2_Codigo = 5"_s.arg(t, p),
                        {{u"u"_s, QString::fromUtf8(usuario)}, {u"h"_s, QDateTime(kDia, hora)}});
        };
        {
            TF_FuncaoRotina h;
            EXPECT_FALSE((h.*g.rotina)(5));
            // From 30.400 to 30.900 the second is the same, so the guard reports no conflict
            // although the user is now BETO: times are compared to the second, and a change of
            // user alone does not count.
            muda("BETO", QTime(10, 20, 30, 900)); // same second, another user
            EXPECT_FALSE((h.*g.rotina)(5));
            EXPECT_EQ(ts.messages().count(), 0);
        }
        {
            TF_FuncaoRotina h;
            muda("BETO", QTime(10, 20, 31));
            EXPECT_TRUE((h.*g.rotina)(5));
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), kConflito.arg(u"BETO  14/03/2025  10:20:31"_s));
            EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
            EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::Ok);
            EXPECT_FALSE(h.qyUP.active());
        }
        {
            conn().exec(u"DELETE FROM %1 WHERE %2_Codigo = 5"_s.arg(t, p));
            TF_FuncaoRotina h;
            EXPECT_TRUE((h.*g.rotina)(5));
            // With the row deleted, user, date and time are all blank and only the two double
            // spaces between them remain, which makes the four spaces here.
            EXPECT_EQ(ts.messages().lastText(), kConflito.arg(u"    "_s));
        }
        EXPECT_TRUE(memoria.active());
        EXPECT_EQ(memoria.fieldByName(p + u"_Usuario"_s).asString(), u"ANA"_s) << "the screen's row is untouched";
    }
}

// The three lines follow the installation's language; any other value keeps
// one Portuguese line.
TEST_F(FuncaoRotinaTest, ConflictMessageLanguages)
{
    // The opening and closing lines change with EdTraducao, but "Registro ORIGINAL Alterado Por:"
    // stays Portuguese in all three cases, so it is added in the check and not repeated here.
    const struct {
        const char* traducao;
        const char* inicio;
        const char* fim;
    } casos[] = {
        {"2", "- Check Numeric Formatting (Do not use dot as separator)\r\r"
              "- There are two users editing this screen at the same time.\r\r",
         "\r\rNecessary Cancel and Close screen."},
        {"3", "- Comprobar el formato numérico (No use el punto como separador)\r\r"
              "- Hay dos usuarios editando esta pantalla al mismo tiempo.\r\r",
         "\r\rNecessario Anular y Cerrar la pantalla."},
        {"9", "(Existem dois usuários editando essa tela ao mesmo tempo.)\r\r\r\r", "\r\r"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.traducao);
        ts.session().constantes().EdTraducao = QString::fromUtf8(c.traducao);
        TF_FuncaoRotina h;
        h.AvisaEdicaoSimultanea(u"ANA"_s, u"14/03/2025"_s, u"10:20:30"_s);
        EXPECT_EQ(ts.messages().lastText(),
                  QString::fromUtf8(c.inicio) + u"Registro ORIGINAL Alterado Por:\r\rANA  14/03/2025  10:20:30"_s + QString::fromUtf8(c.fim));
    }
}

// ---------------------------------------------------------------- class picker

namespace {

// Stands in for the charge-class list: the fields the picker fills.
class ListaDeClasses : public QDialog {
public:
    explicit ListaDeClasses(QWidget* owner) : QDialog(owner)
    {
        setObjectName(u"F_TxOutroClasseProcura"_s);
        // Each field starts with its own name as text, so the test can see that the picker really
        // wrote "pegar" and cleared L_Porto. Passing the dialog as parent lets Qt delete the
        // fields with it.
        EdTipo = new QLineEdit(u"EdTipo"_s, this);
        EdTipo->setObjectName(u"EdTipo"_s);
        L_Porto = new QLabel(u"L_Porto"_s, this);
        L_Porto->setObjectName(u"L_Porto"_s);
    }
    QLineEdit* EdTipo;
    QLabel* L_Porto;
};

} // namespace

TEST_F(FuncaoRotinaTest, ClassPickerOffersActiveClassesOfTheModeAndSide)
{
    // Only 1 and 2 qualify for TRUCK / House. Class 2 has a NULL flag, which must count as active;
    // 3 is inactive, 4 is of the other side and 5 of another mode.
    const struct {
        int codigo;
        const char* nome;
        const char* modal;
        const char* lado;
        QVariant inativo;
    } classes[] = {
        {1, "FRETE", "TRUCK", "House", false},      {2, "ARMAZENAGEM", "TRUCK", "House", QVariant()},
        {3, "PEDAGIO", "TRUCK", "House", true},     {4, "SEGURO", "TRUCK", "Master", false},
        {5, "ADUANA", "MARITIMO", "House", false},
    };
    for (const auto& c : classes)
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl, To_Inativo) "
                      u"VALUES (:c, :n, :m, :l, :i)"_s,
                    {{u"c"_s, c.codigo}, {u"n"_s, QString::fromUtf8(c.nome)}, {u"m"_s, QString::fromUtf8(c.modal)}, {u"l"_s, QString::fromUtf8(c.lado)},
                     {u"i"_s, c.inativo}});
    ScopedScreen lista(u"TF_TxOutroClasseProcura"_s,
                       [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<ListaDeClasses>(owner); });
    // The picker and the dialog share this query: the row it stands on when the dialog is
    // confirmed is the chosen class.
    db::Query& q = ts.session().cad1().qyOutClas;
    FuncaoRotinaVars& v = ts.session().rotina;

    ts.screens().add<ListaDeClasses>([&](ListaDeClasses& l) -> int {
        EXPECT_EQ(l.EdTipo->text(), u"pegar"_s);
        EXPECT_EQ(l.L_Porto->text(), QString());
        QStringList nomes;
        for (q.first(); !q.eof(); q.next())
            nomes << q.fieldByName(u"To_Nome"_s).asString();
        EXPECT_EQ(nomes, (QStringList{u"ARMAZENAGEM"_s, u"FRETE"_s}));
        // The loop above left the query past its end. Moving to the last row selects FRETE, whose
        // code 1 is what the caller must find.
        q.last();
        return QDialog::Accepted; // "Confirmar"
    });
    {
        TF_FuncaoRotina h;
        h.EscolheConceito(u"TRUCK"_s, u"House"_s, u"Local"_s, 0);
    }
    EXPECT_EQ(v.ConceitoNome, u"FRETE"_s);
    EXPECT_EQ(v.ConceitoCodigo, 1);
    EXPECT_FALSE(q.active());

    // Closed without confirming: nothing, whatever the earlier choice was.
    ts.screens().add<ListaDeClasses>([&](ListaDeClasses&) -> int { return QDialog::Rejected; });
    TF_FuncaoRotina h;
    h.EscolheConceito(u"TRUCK"_s, u"Master"_s);
    EXPECT_TRUE(v.ConceitoNome.isEmpty());
    EXPECT_EQ(v.ConceitoCodigo, 0);

    // "Confirmar" on an empty list chooses nothing.
    ts.screens().add<ListaDeClasses>([&](ListaDeClasses&) -> int { return QDialog::Accepted; });
    h.EscolheConceito(u"TRUCK"_s, u"Invoice"_s);
    EXPECT_TRUE(v.ConceitoNome.isEmpty());
    EXPECT_EQ(v.ConceitoCodigo, 0);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// The picker lists the active classes of one mode and side only: when it has
// none it says which it lists; with classes it says nothing.
TEST_F(FuncaoRotinaTest, AnEmptyClassPickerNamesTheModeAndSideItLists)
{
    // For TRUCK / Master there is one class of the right mode and side that is inactive, and one
    // of the right side but another mode. Neither may count, so the notice has to appear.
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl, To_Inativo) VALUES "
                u"(1, 'FRETE', 'TRUCK', 'House', 0), (2, 'SEGURO', 'TRUCK', 'Master', 1), "
                u"(3, 'ADUANA', 'MARITIMO', 'Master', 0)"_s);
    const testsupport::SoChamada picker{"TF_TxOutroClasseProcura"};
    const struct {
        const char* modal;
        const char* lado;
        const char* aviso; // null: none
    } casos[] = {{"TRUCK", "Master", "Nenhuma classe ativa cadastrada como TRUCK / Master."},
                 {"AEREO", "House", "Nenhuma classe ativa cadastrada como AEREO / House."},
                 {"TRUCK", "House", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modal + std::string(" ") + c.lado);
        ts.messages().clear();
        TF_FuncaoRotina h;
        h.EscolheConceito(QString::fromUtf8(c.modal), QString::fromUtf8(c.lado));
        if (c.aviso) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.aviso));
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
        }
        EXPECT_TRUE(ts.session().rotina.ConceitoNome.isEmpty());
    }
}

// Where the class list is not registered (the session alone), its placeholder
// answers: nothing is chosen. The real list is driven in the registrations' tests.
TEST_F(FuncaoRotinaTest, ClassPickerThroughThePlaceholder)
{
    const testsupport::SoChamada picker{"TF_TxOutroClasseProcura"};
    // The records belong to the class and not to one screen, so entries left by an earlier use
    // would spoil the count of 1.
    TF_Indisponivel::clearRecords();
    ts.session().rotina.ConceitoNome = u"ANTIGO"_s;
    TF_FuncaoRotina h;
    h.EscolheConceito(u"TRUCK"_s, u"House"_s);
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_TxOutroClasseProcura"_s);
    EXPECT_EQ(TF_Indisponivel::records()[0].params,
              (ScreenParams{{u"EdTipo"_s, u"pegar"_s}, {u"L_Porto"_s, QString()}}));
    EXPECT_TRUE(ts.session().rotina.ConceitoNome.isEmpty());
    EXPECT_FALSE(ts.session().cad1().qyOutClas.active());
}

// ---------------------------------------------------------------- container

TEST_F(FuncaoRotinaTest, ContainerCheckDigit)
{
    // Letters count by the values tested below, the first ten places are weighted 1, 2, 4 and so
    // on up to 512, and the sum modulo 11 must equal the last digit. For CSQU305438 that is 13 +
    // 60 + 112 + 256 + 48 + 0 + 320 + 512 + 768 + 4096 = 6185, which leaves 3. A prefix of XXXX
    // passes whatever follows it.
    const struct {
        const char* numero;
        bool valido;
    } casos[] = {
        {"CSQU3054383", true},   // sum 6185, 6185 mod 11 = 3
        {"csqu 305438-3", true}, // punctuation removed, upper case
        {"CSQU.305438/3", true},
        {"CSQU3054384", false},
        {"ABCU1000080", true},   // sum 4454, mod 11 = 10, counted as 0
        {"ABCU1000081", false},
        {"XXXX", true},
        {"xxxx-anything", true},
        {"CSQU30A4383", false},  // a letter where a digit belongs
        {"CSQU305438X", false},
        {"CSQU305438", false},   // too short
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConfereDigitoContainer(QString::fromUtf8(c.numero)), c.valido) << c.numero;

    EXPECT_EQ(ValorLetraContainer(QLatin1Char('A')), 10);
    // Multiples of 11 are skipped, since they would add nothing modulo 11: K is 21 and L jumps to
    // 23, just as V is 34 and not 33. A character that is no letter gives 0.
    EXPECT_EQ(ValorLetraContainer(QLatin1Char('K')), 21);
    EXPECT_EQ(ValorLetraContainer(QLatin1Char('L')), 23);
    EXPECT_EQ(ValorLetraContainer(QLatin1Char('V')), 34);
    EXPECT_EQ(ValorLetraContainer(QLatin1Char('Z')), 38);
    EXPECT_EQ(ValorLetraContainer(QLatin1Char('7')), 0);
}

TEST_F(FuncaoRotinaTest, ContainerLayout)
{
    // The layout is four, six and one characters after punctuation is removed. Unlike the digit
    // check it keeps lower case and accepts short input, which still gets both dashes: "CSQU30"
    // becomes "CSQU-30-".
    EXPECT_EQ(FormataContainer(u"CSQU3054383"_s), u"CSQU-305438-3"_s);
    EXPECT_EQ(FormataContainer(u"csqu 305438-3"_s), u"csqu-305438-3"_s);
    EXPECT_EQ(FormataContainer(u"CSQU30"_s), u"CSQU-30-"_s);
    EXPECT_EQ(FormataContainer(QString()), u"--"_s);
}

// ---------------------------------------------------------------- English date

TEST_F(FuncaoRotinaTest, EnglishDate)
{
    // Input is day first, so 05/03 is 5 March, and the day loses its leading zero. Both gaps in
    // the result are two spaces wide.
    EXPECT_EQ(DataIngles(u"05/03/2024"_s), u"March  5,  2024"_s);
    EXPECT_EQ(DataIngles(u"31/12/1999"_s), u"December  31,  1999"_s);
    EXPECT_EQ(DataIngles(u"1/1/2025"_s), u"January  1,  2025"_s);
    // The text has the right shape but names no real day, as February 2024 ends on the 29th;
    // callers must be ready for the exception.
    EXPECT_THROW(DataIngles(u"31/02/2024"_s), std::invalid_argument);
    EXPECT_THROW(DataIngles(u"março"_s), std::invalid_argument);
}

// ---------------------------------------------------------------- bank date

TEST_F(FuncaoRotinaTest, BankDateWindowWithoutCheck)
{
    TF_Constantes& c = ts.session().constantes();
    c.Ed_CheckBco = u"False"_s;
    const QDate hoje(2025, 6, 1);
    c.HojeServidor = hoje;
    ts.fixClock(QDateTime(QDate(2030, 1, 1), QTime(8, 0))); // not read without the check
    TF_FuncaoRotina h;
    // Both ends belong to the window: 90 days either way pass and 91 fail.
    EXPECT_TRUE(h.ValidaDataBanco(hoje.addDays(90)));
    EXPECT_TRUE(h.ValidaDataBanco(hoje.addDays(-90)));
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_FALSE(h.ValidaDataBanco(hoje.addDays(91)));
    EXPECT_EQ(ts.messages().lastText(), u"Data inválida.\r\rMAIOR QUE 90 DIAS"_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
    EXPECT_FALSE(h.ValidaDataBanco(hoje.addDays(-91)));
    EXPECT_EQ(ts.messages().lastText(), u"Data inválida.\r\rMENOR QUE 90 dias"_s);
    EXPECT_EQ(c.HojeServidor, hoje);
}

TEST_F(FuncaoRotinaTest, BankDateWindowWithCheckReadsTheServerClock)
{
    TF_Constantes& c = ts.session().constantes();
    c.Ed_CheckBco = u"True"_s;
    // A stale date on purpose: measured from 2000, the days around June 2025 would be far outside
    // the 30-day window, so the first check passes only if the server date was read first.
    c.HojeServidor = QDate(2000, 1, 1);
    const QDate hoje(2025, 6, 1);
    ts.fixClock(QDateTime(hoje, QTime(23, 59)));
    TF_FuncaoRotina h;
    EXPECT_TRUE(h.ValidaDataBanco(hoje.addDays(30)));
    EXPECT_EQ(c.HojeServidor, hoje);
    EXPECT_TRUE(h.ValidaDataBanco(hoje.addDays(-30)));
    EXPECT_FALSE(h.ValidaDataBanco(hoje.addDays(31)));
    EXPECT_EQ(ts.messages().lastText(), u"Data inválida.\r\rMAIOR QUE 30 DIAS"_s);

    ts.session().translator().setLanguage(1);
    EXPECT_FALSE(h.ValidaDataBanco(hoje.addDays(-31)));
    EXPECT_EQ(ts.messages().lastText(), u"Invalid date.\r\rLESS THAN 30 days"_s);
}

// ---------------------------------------------------------------- Incoterms

TEST_F(FuncaoRotinaTest, IncotermsList)
{
    TF_FuncaoRotina h;
    QStringList itens;
    for (int i = 0; i < h.CB_Incoterms->count(); ++i)
        itens << h.CB_Incoterms->itemText(i);
    // The comparison covers order and length, so an entry added or moved in the box has to be
    // changed here as well.
    EXPECT_EQ(itens, (QStringList{u"FOB"_s, u"EX WORKS"_s, u"CIF"_s, u"FCA"_s, u"FAS"_s, u"CFR"_s, u"CPT"_s,
                                  u"CIP"_s, u"DAF"_s, u"DES"_s, u"DEQ"_s, u"DDU"_s, u"DDP"_s, u"DAP"_s, u"DAT"_s}));
    EXPECT_EQ(h.CB_Incoterms->maxVisibleItems(), 20);
}
