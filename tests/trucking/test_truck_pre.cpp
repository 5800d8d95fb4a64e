// The master search and its list: which masters each way of searching finds,
// when the editor opens (at once, through the list, or not at all) and on
// which row, the refusals that run no query, and the count the list shows.
// The editor is a stand-in that records the result it was opened over.
#include "support/TestSession.h"

#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "trucking/TruckingScreens.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckPre.h"
#include "trucking/U_TruckProcura.h"
#include "trucking/U_TruckViagem.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the editor saw when it opened: the current master and every master
// of the result, in order.
struct Abertura {
    bool ativa = false;
    QString atual;
    QStringList refs;
};

class TruckPreTest : public ::testing::Test {
protected:
    TruckPreTest()
        : editor(u"TF_Truck"_s, [this](QWidget* owner) -> std::unique_ptr<QWidget> {
              db::Query& q = qy();
              Abertura a;
              a.ativa = q.active();
              if (a.ativa) {
                  a.atual = q.fieldByName(u"Mat_RefMaster"_s).asString();
                  for (q.first(); !q.eof(); q.next())
                      a.refs << q.fieldByName(u"Mat_RefMaster"_s).asString();
              }
              aberturas.push_back(a);
              auto f = std::make_unique<QDialog>(owner);
              f->setObjectName(u"F_Truck"_s);
              return f;
          })
    {
        ts.loginStores();
    }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& qy() { return ts.session().truck().qyMaster; }

    // A row of `tabela` with the values of its named columns.
    void insere(const QString& tabela, const db::ParamList& valores)
    {
        QStringList colunas;
        for (const auto& v : valores)
            colunas << v.first;
        conn().exec(u"INSERT INTO %1 (%2) VALUES (:%3)"_s.arg(tabela, colunas.join(u", "_s), colunas.join(u", :"_s)),
                    valores);
    }

    void master(int codigo, const QString& ref, const QString& tipo = u"nac"_s, const QVariant& fim = {},
                int porto = 0, const QString& nr = {}, const QString& param = u"truck"_s)
    {
        insere(u"S_TruckMaster"_s, {{u"Mat_Codigo"_s, codigo},
                                    {u"Mat_TipoParam"_s, param},
                                    {u"Mat_TipoExpImp"_s, tipo},
                                    {u"Mat_RefMaster"_s, ref},
                                    {u"Mat_NrMaster"_s, nr},
                                    {u"Mat_FinalOperDt"_s, fim},
                                    {u"Mat_OriPortoCod"_s, porto}});
    }

    void house(int codigo, int codMaster, const QString& ref, int cliente = 0, const QString& conhecimento = {})
    {
        insere(u"S_Servico"_s, {{u"Sv_Codigo"_s, codigo},
                                {u"Sv_CodMaster"_s, codMaster},
                                {u"Sv_Referencia"_s, ref},
                                {u"Sv_ClienteCod"_s, cliente},
                                {u"Sv_NrConhecimento"_s, conhecimento}});
    }

    // Chooses a typed option and its value.
    static void digita(TF_TruckPre& f, int opcao, const QString& valor)
    {
        f.RG_Pesquisa->item(opcao)->click();
        f.EditNome->setText(valor);
    }

    // Runs "Confirmar"; a list, when one shows, is confirmed on its first
    // row. Returns the masters the editor was opened over (empty when it
    // was not opened).
    QStringList busca(TF_TruckPre& f)
    {
        aberturas.clear();
        ts.messages().clear();
        // A script of its own: a step the search did not need goes with it.
        ui::ModalScript script;
        script.add([](QWidget& w) {
            auto* l = dynamic_cast<TF_TruckProcura*>(&w);
            if (l)
                l->SB_ConfirmaClick();
            return l ? l->result() : 0;
        });
        f.SB_OKClick();
        return aberturas.empty() ? QStringList() : aberturas.back().refs;
    }

    // The next lookup, of class L, is titled `titulo` and picks the row whose
    // name begins with `nome`, typed into its edit `campo`.
    template <class L>
    void escolheNaConsulta(QLineEdit* L::*campo, const QString& titulo, const QString& nome)
    {
        ts.screens().add<L>([=](L& c) {
            EXPECT_EQ(c.windowTitle(), titulo);
            (c.*campo)->setText(nome);
            c.SB_OKClick();
            return c.result();
        });
    }

    testsupport::TestSession ts;
    ScopedScreen editor;
    std::vector<Abertura> aberturas;
};

// 0, 1 and 3 hits: the message, the editor at once, the list then the editor
// on the row chosen there, over the whole result.
TEST_F(TruckPreTest, HitsDecideTheScreen)
{
    master(1, u"26/00001"_s);
    master(2, u"26/00010"_s);
    master(3, u"26/00011"_s);
    master(4, u"26/00012"_s);
    master(5, u"26/00020"_s, u"nac"_s, {}, 0, {}, u"air"_s); // not a trucking master

    const struct {
        const char* valor;
        QStringList abertas;
        const char* atual;
        QStringList refs;
    } casos[] = {
        {"26/9", {}, nullptr, {}},
        {"26/00002", {}, nullptr, {}},
        {"26/00001", {u"F_Truck"_s}, "26/00001", {u"26/00001"_s}},
        {"26/0002", {}, nullptr, {}},
        {"26/0001", {u"F_TruckProcura"_s, u"F_Truck"_s}, "26/00011", {u"26/00010"_s, u"26/00011"_s, u"26/00012"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        TF_TruckPre f;
        ts.screens().clear();
        ts.messages().clear();
        aberturas.clear();
        if (c.abertas.size() == 2)
            ts.screens().add<TF_TruckProcura>([&](TF_TruckProcura& l) {
                EXPECT_EQ(l.windowTitle(), u"Truck - Lançamento - Procura"_s);
                EXPECT_EQ(l.L_Qte->text(), u"3"_s);
                EXPECT_EQ(l.Label3->text(), u"Pesquisa Ref Master: 26/0001"_s);
                EXPECT_EQ(l.Label2->text(), u"Ordenado por Ref Master"_s);
                EXPECT_EQ(l.EditParam->text(), u"refmaster"_s);
                EXPECT_EQ(l.DBGrid1->columns().at(2).title, u"Origem Porto"_s);
                EXPECT_EQ(l.DBGrid1->columns().at(3).title, u"Origem Terminal"_s);
                EXPECT_EQ(qy().recNo(), 0) << "the list opens on its first row";
                l.EditNome->setText(u"26/00011"_s);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(l.DBGrid1, &enter);
                return l.result();
            });
        digita(f, 0, QString::fromUtf8(c.valor));
        f.SB_OKClick();
        EXPECT_EQ(ts.screens().opened(), c.abertas);
        if (c.abertas.isEmpty()) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
            EXPECT_TRUE(aberturas.empty());
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            ASSERT_EQ(aberturas.size(), 1u);
            EXPECT_TRUE(aberturas[0].ativa);
            EXPECT_EQ(aberturas[0].atual, QString::fromUtf8(c.atual));
            EXPECT_EQ(aberturas[0].refs, c.refs);
        }
        EXPECT_FALSE(qy().active()) << "the filter closes the result";
    }
}

// No value, or a code option whose lookup was cancelled: the message, no query.
TEST_F(TruckPreTest, NoValueRunsNoQuery)
{
    master(1, u"26/00001"_s);
    TF_TruckPre f;
    const QStringList design = qy().SQL;

    struct Caso {
        int opcao;
        const char* valor;
        const char* codigo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {0, "", nullptr, "Digite Nome Total ou Parcial"},
        {4, "", nullptr, "Digite Nome Total ou Parcial"},
        {6, nullptr, nullptr, "Digite Nome Total ou Parcial"}, // lookup cancelled
        {2, "SANTOS", "", "Necessário Opção"},                 // a name without its code
        {7, "FORN", "X1", "Necessário Opção"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcao);
        ts.messages().clear();
        ts.screens().clear();
        if (OpcaoPorCodigo(c.opcao))
            ts.screens().add([](QWidget& w) {
                // Whichever lookup opens is closed without a choice.
                static_cast<QDialog&>(w).reject();
                return 0;
            });
        f.RG_Pesquisa->item(c.opcao)->click();
        EXPECT_EQ(f.EditNome->isReadOnly(), OpcaoPorCodigo(c.opcao));
        EXPECT_EQ(f.SB_Chama->isEnabled(), OpcaoPorCodigo(c.opcao));
        EXPECT_TRUE(f.EditNome->text().isEmpty());
        EXPECT_EQ(f.GB_Nome->title(), u"Digite "_s + f.RG_Pesquisa->itemText(c.opcao));
        if (c.valor)
            f.EditNome->setText(QString::fromUtf8(c.valor));
        if (c.codigo)
            f.EditCodigo->setText(QString::fromUtf8(c.codigo));
        ts.screens().clear();
        f.SB_OKClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(ts.screens().opened().isEmpty());
        EXPECT_FALSE(qy().active());
        EXPECT_EQ(qy().SQL, design) << "no search was written";
    }
    EXPECT_TRUE(aberturas.empty());
}

// Option 4: every master with a house whose reference begins with the text,
// each once; a code option binds the code picked in its lookup.
TEST_F(TruckPreTest, HousesAndLookupsFindTheirMasters)
{
    master(1, u"A1"_s, u"nac"_s, {}, 7);
    master(2, u"A2"_s);
    master(3, u"A3"_s, u"nac"_s, {}, 7);
    master(4, u"A4"_s);
    house(1, 1, u"HX-100"_s, 31);
    house(2, 1, u"HX-101"_s);
    house(3, 2, u"hx-102"_s, 31);
    house(4, 3, u"HY-100"_s);
    house(5, 4, u"XHX-1"_s);
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (7, 'SANTOS'), (8, 'SANTA CRUZ')"_s);
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (31, 'ACME', 'ACME LTDA')"_s);

    TF_TruckPre f;
    digita(f, 4, u"HX-10"_s);
    EXPECT_EQ(busca(f), (QStringList{u"A1"_s, u"A2"_s}));
    digita(f, 4, u"HY"_s);
    EXPECT_EQ(busca(f), QStringList{u"A3"_s});

    escolheNaConsulta(&TF_ChamaPre::EditNome, u"Porto Origem"_s, u"SANTOS"_s);
    f.RG_Pesquisa->item(2)->click();
    EXPECT_EQ(f.EditNome->text(), u"SANTOS"_s);
    EXPECT_EQ(f.EditCodigo->text(), u"7"_s);
    EXPECT_EQ(busca(f), (QStringList{u"A1"_s, u"A3"_s}));

    escolheNaConsulta(&TF_ChamaClientePre::Edit1, u"Cliente"_s, u"ACME"_s);
    f.RG_Pesquisa->item(6)->click();
    EXPECT_EQ(f.EditCodigo->text(), u"31"_s);
    EXPECT_EQ(busca(f), (QStringList{u"A1"_s, u"A2"_s}));
}

// "Aberto": no operational close date (NULL or the empty date); "Concluído":
// any other; "ALL" ignores it.
TEST_F(TruckPreTest, StateFiltersOnTheEmptyDate)
{
    master(1, u"M1"_s, u"nac"_s, {});
    master(2, u"M2"_s, u"nac"_s, QDate(1899, 12, 30));
    master(3, u"M3"_s, u"nac"_s, QDate(1900, 1, 1));
    master(4, u"M4"_s, u"nac"_s, QDate(2026, 3, 2));
    master(5, u"M5"_s, u"nac"_s, QDate(1900, 1, 2));

    const struct {
        int estado;
        QStringList refs;
    } casos[] = {
        {0, {u"M1"_s, u"M2"_s, u"M3"_s}},
        {1, {u"M4"_s, u"M5"_s}},
        {2, {u"M1"_s, u"M2"_s, u"M3"_s, u"M4"_s, u"M5"_s}},
    };
    TF_TruckPre f;
    EXPECT_EQ(f.RG_Finalizados->itemIndex(), 2) << "ALL by default";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        f.RG_Finalizados->item(c.estado)->click();
        digita(f, 0, u"M"_s);
        EXPECT_EQ(busca(f), c.refs);
    }
}

// A chosen trip type filters on its code; "Fechar" in the dialog changes
// nothing; "ALL" lifts the filter.
TEST_F(TruckPreTest, TripTypeChosenFiltersOnItsCode)
{
    master(1, u"T1"_s, u"imp"_s);
    master(2, u"T2"_s, u"nac"_s);
    master(3, u"T3"_s, u"exp"_s);
    master(4, u"T4"_s, u"nac"_s);

    TF_TruckPre f;
    EXPECT_TRUE(f.RB_All->isChecked());
    EXPECT_FALSE(f.SB_EscTipo->isEnabled());
    ts.screens().add<TF_TruckViagem>([](TF_TruckViagem& d) {
        EXPECT_EQ(d.RG_Viagem->itemIndex(), -1) << "no preselection";
        d.RG_Viagem->item(2)->click();
        d.SB_OK->click();
        return d.result();
    });
    f.RB_Escolher->click();
    EXPECT_TRUE(f.SB_EscTipo->isEnabled());
    EXPECT_EQ(f.Ed_Tp->text(), u"nac"_s);
    EXPECT_EQ(f.L_Tipo->text(), u"Interno / Nacional"_s);
    digita(f, 0, u"T"_s);
    EXPECT_EQ(busca(f), (QStringList{u"T2"_s, u"T4"_s}));

    ts.screens().add<TF_TruckViagem>([](TF_TruckViagem& d) {
        d.RG_Viagem->item(0)->click();
        d.SB_Fechar->click();
        return d.result();
    });
    f.SB_EscTipo->click();
    EXPECT_EQ(f.Ed_Tp->text(), u"nac"_s);
    EXPECT_EQ(f.L_Tipo->text(), u"Interno / Nacional"_s);

    f.RB_All->click();
    EXPECT_FALSE(f.SB_EscTipo->isEnabled());
    EXPECT_TRUE(f.L_Tipo->text().isEmpty());
    digita(f, 0, u"T"_s);
    EXPECT_EQ(busca(f), (QStringList{u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s}));
}

// What is typed is the start of the value: "%" and "_" are the wildcards of
// every search, a backslash and quotes plain characters, on columns with a
// prefix index and without.
TEST_F(TruckPreTest, TypedWildcardsAreWildcards)
{
    master(1, u"A%B01"_s, u"nac"_s, {}, 0, u"N_1"_s);
    master(2, u"AXB02"_s, u"nac"_s, {}, 0, u"NX1"_s);
    master(3, u"A_C03"_s, u"nac"_s, {}, 0, u"N\\1"_s);
    master(4, u"AYC04"_s, u"nac"_s, {}, 0, u"N%1"_s);
    master(5, u"A'05"_s);
    house(1, 2, u"H%1"_s, 0, u"C_1"_s);
    house(2, 4, u"HZ1"_s, 0, u"CX1"_s);
    house(3, 5, u"HZ2"_s, 0, u"C%\\1"_s);

    const struct {
        int opcao;
        const char* valor;
        QStringList refs;
    } casos[] = {
        {0, "A%B", {u"A%B01"_s, u"AXB02"_s}},
        {0, "A_C", {u"A_C03"_s, u"AYC04"_s}},
        {0, "a_c", {u"A_C03"_s, u"AYC04"_s}}, // any case
        {0, "A'", {u"A'05"_s}},
        {0, "A%' OR '1'='1", {}},
        {1, "N_", {u"A%B01"_s, u"AXB02"_s, u"A_C03"_s, u"AYC04"_s}},
        {1, "N\\", {u"A_C03"_s}},
        {1, "NX", {u"AXB02"_s}},
        {4, "H%", {u"AXB02"_s, u"AYC04"_s, u"A'05"_s}},
        {4, "H_1", {u"AXB02"_s, u"AYC04"_s}},
        // A column without a prefix index: the LIKE alone decides.
        {5, "C_", {u"AXB02"_s, u"AYC04"_s, u"A'05"_s}},
        {5, "C%\\", {u"A'05"_s}},
        {5, "C\\", {}},
        {5, "c", {u"A'05"_s, u"AXB02"_s, u"AYC04"_s}},
    };
    TF_TruckPre f;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        digita(f, c.opcao, QString::fromUtf8(c.valor));
        QStringList achados = busca(f), esperados = c.refs;
        achados.sort();
        esperados.sort();
        EXPECT_EQ(achados, esperados);
        EXPECT_EQ(ts.messages().count(), c.refs.isEmpty() ? 1 : 0);
    }
}

// The list closed with "Fechar" opens nothing and leaves the filter as it was.
TEST_F(TruckPreTest, ListClosedOpensNothing)
{
    master(1, u"C1"_s);
    master(2, u"C2"_s);
    TF_TruckPre f;
    digita(f, 0, u"C"_s);
    ts.screens().add<TF_TruckProcura>([](TF_TruckProcura& l) {
        l.SB_FecharClick();
        return l.result();
    });
    f.SB_OKClick();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TruckProcura"_s});
    EXPECT_TRUE(aberturas.empty());
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(f.EditNome->text(), u"C"_s);
    EXPECT_EQ(f.RG_Pesquisa->itemIndex(), 0);
    EXPECT_FALSE(qy().active());

    // Escape answers "Abort" too; Ctrl+Del deletes nothing.
    ts.screens().add<TF_TruckProcura>([this](TF_TruckProcura& l) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::sendEvent(l.DBGrid1, &del);
        EXPECT_EQ(qy().state(), db::DsState::Browse);
        l.reject();
        EXPECT_EQ(l.EditParam->text(), u"Abort"_s);
        return l.result();
    });
    f.SB_OKClick();
    EXPECT_TRUE(aberturas.empty());
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_TruckMaster"_s).toInt(), 2);
}

// "Incluir" opens the editor over an empty result, which closes afterwards.
TEST_F(TruckPreTest, IncludeOpensTheEditorOverAnEmptyResult)
{
    master(1, u"C1"_s);
    TF_TruckPre f;
    f.SB_InclusaoClick();
    ASSERT_EQ(aberturas.size(), 1u);
    EXPECT_TRUE(aberturas[0].ativa);
    EXPECT_TRUE(aberturas[0].refs.isEmpty());
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Truck"_s});
    EXPECT_FALSE(qy().active());
}

// The menu's command opens the real filter by name; it shows its texts in
// the user's language.
TEST_F(TruckPreTest, MenuOpensTheFilter)
{
    registraTelasTruck();
    EXPECT_TRUE(isScreenRegistered(u"TF_TruckPre"_s));
    ts.screens().add<TF_TruckPre>([](TF_TruckPre& f) {
        EXPECT_EQ(f.windowTitle(), u"Truck - Lançamento"_s);
        EXPECT_EQ(f.RG_Pesquisa->itemIndex(), 0);
        EXPECT_EQ(f.RG_Pesquisa->itemText(2), u"Porto Origem"_s);
        EXPECT_EQ(f.RG_Pesquisa->itemText(9), u"Marcas / Nr"_s);
        EXPECT_EQ(f.RG_Pesquisa->itemText(10), u"Número D.I."_s);
        EXPECT_EQ(f.RG_Pesquisa->itemText(11), u"Cotação Nr"_s);
        EXPECT_TRUE(f.L_Tipo->text().isEmpty());
        return 0;
    });
    openScreen(u"TF_TruckPre"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TruckPre"_s});
}

} // namespace
