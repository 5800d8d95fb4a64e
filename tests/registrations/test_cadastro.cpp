// The registration family's mechanism, through a member described here with
// the variations the countries do not use: a search by a picked code, the
// full count, the single hit through the list, the query closed after every
// search, a duplicate check at the save, the dependants counted before the
// right, the navigator's own question, a right for every button, the change
// history and a numeric Excel column.
#include "support/HistoryProbe.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace cadastro;
using testsupport::TestSession;

namespace {

void clica(TF_Cadastro& f, DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// What the lookup of the test answers: a code and a name, or nothing.
struct Escolha {
    bool escolhe = false;
    QString codigo, nome;
    int vezes = 0;
};

Registro registroCidade(Escolha* escolha)
{
    TDM_Cad1& dm = session().cad1();
    Registro r;
    r.consulta = &dm.qyCidade;
    r.fonte = &dm.DS_Cidade;
    r.modo = &dm.ModoCidade;
    r.tabela = u"Cidade"_s;
    r.chave = u"Ci_Codigo"_s;
    r.selecao = {u"SELECT * from Cidade"_s};
    r.campoNome = u"Ci_Nome"_s;
    r.controleNome = u"DBE_Nome"_s;
    r.usuario = u"Ci_Usuario"_s;
    r.data = u"Ci_UsuData"_s;
    r.hora = u"Ci_UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;
    r.pesquisa = {
        {u"Nome"_s, Valor::Prefixo, u"where Ci_Nome Like :Param"_s, u"Nome"_s, {}},
        {u"País"_s, Valor::Codigo, u"where Ci_PaisCod = :Param"_s, u"Pais"_s,
         [escolha](QWidget*, QString& codigo, QString& nome) {
             ++escolha->vezes;
             codigo = escolha->codigo;
             nome = escolha->nome;
             return escolha->escolhe;
         }},
        {u"Todos"_s, Valor::Todos, u"where Ci_Codigo > 0 "_s, u"Nome"_s, {}},
    };
    r.pesquisaInicial = 2;
    r.ordemFixa = u"Order by Ci_Nome"_s;
    r.contagem = Contagem::Total;
    r.listaSempre = true;
    r.vida = VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = u": "_s;
    r.respostaFecha = u"Abort"_s;
    r.lista = {{u"Ci_Nome"_s, u"Nome"_s, 0, false}, {u"Ci_Estado"_s, u"Estado"_s, 0, true}};
    r.localiza = {{u"Nome"_s, u"Ci_Nome"_s}, {u"Pais"_s, u"Ci_PaisNome"_s}};
    r.excel = {{u"Ci_Nome"_s, u"Nome"_s, {}, 0}, {u"Ci_PaisCod"_s, u"País"_s, u"###.##0"_s, 4}};
    r.obrigatorios = {{u"Ci_Nome"_s, u"Nome"_s, u"DBE_Nome"_s}, {u"Ci_PaisNome"_s, u"País"_s, {}}};
    Duplicidade d;
    d.campo = u"Ci_Nome"_s;
    d.controle = u"DBE_Nome"_s;
    d.mensagem = {u"Este Código"_s, u"já Existe."_s}; // built word by word
    d.momento = Momento::Gravacao;
    r.duplicidades = {d};
    r.dependentes = {{{u"SELECT COUNT(1)cont from Cliente"_s, u"where Cl_CodCidade = :ppCd or Cl_Pais = :ppCd"_s},
                      u"ppCd"_s,
                      {u"Existem Clientes para"_s}}};
    r.rodapeRecusa = u"Não é possível deletar."_s;
    r.direitos.excluirDepoisDosDependentes = true;
    r.navegadorConfirma = true;
    r.chaveHistorico = u"U_Cidade"_s;
    return r;
}

class TF_CidadeTeste : public TF_Cadastro {
public:
    TF_CidadeTeste(Registro r, QWidget* owner) : TF_Cadastro(std::move(r), owner)
    {
        setObjectName(u"F_CidadeTeste"_s);
        DBE_Nome = new ui::DBEdit(Conteudo);
        DBE_Nome->setObjectName(u"DBE_Nome"_s);
        DBE_Nome->setDataSource(registro().fonte);
        DBE_Nome->setDataField(u"Ci_Nome"_s);
        DBE_Nome->setCharCase(ui::DBEdit::Upper);
        auto* box = new QVBoxLayout(Conteudo);
        box->addWidget(DBE_Nome);
        SB_Email = AdicionaBotao("SB_Email", u"E-Mail"_s, u"E-Mail"_s);
        QObject::connect(SB_Email, &QToolButton::clicked, this, [this] {
            if (ConfereRegistroNavegando())
                ++emails;
        });
        pronto();
    }
    ui::DBEdit* DBE_Nome;
    QToolButton* SB_Email;
    int emails = 0;
    int atualizacoes = 0;

protected:
    void AtualizaRegistro() override { ++atualizacoes; }
};

class TF_CidadeTesteProcura : public TF_CadastroProcura {
public:
    TF_CidadeTesteProcura(Registro r, QWidget* owner) : TF_CadastroProcura(std::move(r), owner)
    {
        setObjectName(u"F_CidadeTesteProcura"_s);
        setWindowTitle(u"Cidade - Procura"_s);
        pronto();
    }
};

class TF_CidadeTestePre : public TF_CadastroPre {
public:
    explicit TF_CidadeTestePre(Escolha* e) : TF_CadastroPre(registroCidade(e), nullptr), escolha_(e)
    {
        setObjectName(u"F_CidadeTestePre"_s);
        pronto();
    }

protected:
    std::unique_ptr<TF_CadastroProcura> criaProcura() override
    {
        return std::make_unique<TF_CidadeTesteProcura>(registroCidade(escolha_), this);
    }
    std::unique_ptr<TF_Cadastro> criaCadastro() override
    {
        return std::make_unique<TF_CidadeTeste>(registroCidade(escolha_), this);
    }

private:
    Escolha* escolha_;
};

class CadastroTest : public ::testing::Test {
protected:
    CadastroTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        ts.session().constantes().ENome = u"JOAO"_s;
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
    }
    ~CadastroTest() override { testsupport::instalaHistorico(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }

    void cidade(int codigo, const char* nome, int pais, const char* paisNome = "X")
    {
        conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_PaisCod, Ci_PaisNome) VALUES (:c, :n, :p, :pn)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, QString::fromUtf8(nome)}, {u"p"_s, pais}, {u"pn"_s, QString::fromUtf8(paisNome)}});
    }
    int cidades() { return conn().scalar(u"SELECT COUNT(*) FROM Cidade"_s).toInt(); }

    static void coluna(TF_CadastroPre& f, int i, const QString& valor = QString())
    {
        f.RG_Pesquisar->setItemIndex(i);
        f.RG_PesquisarClick();
        if (!valor.isNull())
            f.Edit1->setText(valor);
    }

    TestSession ts;
    Escolha escolha;
};

// A code column picks its value through the lookup and matches by "=": code
// 1 never finds code 10. A lookup closed without a choice leaves no code, and
// the search then asks for a value instead of running.
TEST_F(CadastroTest, CodeColumnThroughTheLookup)
{
    cidade(1, "SANTOS", 1);
    cidade(2, "ROSARIO", 10);
    TF_CidadeTestePre f(&escolha);
    EXPECT_FALSE(f.RG_Ordenar) << "a fixed order has no choice";
    EXPECT_TRUE(f.SB_Pega->isVisibleTo(&f));
    EXPECT_FALSE(f.SB_Pega->isEnabled());

    coluna(f, 1);
    EXPECT_EQ(escolha.vezes, 1) << "choosing the column runs the lookup at once";
    EXPECT_TRUE(f.SB_Pega->isEnabled());
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_TRUE(f.EdCod->text().isEmpty());
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    EXPECT_FALSE(ts.session().cad1().qyCidade.active());

    escolha = {true, u"1"_s, u"BRASIL"_s, 0};
    f.SB_PegaClick();
    EXPECT_EQ(f.EdCod->text(), u"1"_s);
    EXPECT_EQ(f.Edit1->text(), u"BRASIL"_s);
    QString achada;
    ts.screens().add<TF_CidadeTesteProcura>([&](TF_CidadeTesteProcura& l) -> int {
        EXPECT_EQ(l.L_Qte->text(), u"1"_s) << "a single hit also goes through the list";
        EXPECT_TRUE(l.GB_Qte->isVisibleTo(&l));
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: BRASIL"_s);
        EXPECT_TRUE(l.LabOrdena->text().isEmpty());
        achada = ts.session().cad1().qyCidade.fieldByName(u"Ci_Nome"_s).asString();
        l.SB_CancelClick();
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(achada, u"SANTOS"_s);
    EXPECT_FALSE(ts.session().cad1().qyCidade.active()) << "closed at the end of every search";
}

// The list of a member that counts every row shows the count; the filter
// stops at no limit; the typed value only ever reaches a bound parameter.
TEST_F(CadastroTest, FullCountAndBoundValues)
{
    for (int i = 1; i <= 100; ++i)
        cidade(i, QStringLiteral("CIDADE %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), 1);
    const struct {
        const char* valor;
        QString qte; // empty: no list
    } casos[] = {
        {"CIDADE", u"100"_s},
        {"CIDADE 057", u"1"_s},
        {"CIDADE 0_0", u"9"_s},
        {"%5", u"19"_s},
        {"X' OR 'A'='A", QString()},
        {"'; DELETE FROM Cidade; --", QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        ts.messages().clear();
        TF_CidadeTestePre f(&escolha);
        coluna(f, 0, QString::fromUtf8(c.valor));
        QString qte;
        if (!c.qte.isEmpty())
            ts.screens().add<TF_CidadeTesteProcura>([&](TF_CidadeTesteProcura& l) -> int {
                qte = l.L_Qte->text();
                l.SB_CancelClick();
                return 0;
            });
        f.SB_OKClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        if (c.qte.isEmpty())
            EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
        else
            EXPECT_EQ(qte, c.qte);
    }
    EXPECT_EQ(cidades(), 100);
}

// Rights: 22 before an insert, 23 before an edit (22 when the edit of an empty
// result would start a new row), and a right for every button when the member
// has one.
TEST_F(CadastroTest, RightsOfTheNavigator)
{
    cidade(1, "SANTOS", 1);
    Registro r = registroCidade(&escolha);
    db::Query& q = *r.consulta;
    const struct {
        std::initializer_list<int> direitos;
        const char* sql; // the rows the form works on
        DBNavigator::Button botao;
        const char* recusa; // nullptr: the action runs
        db::DsState depois;
    } casos[] = {
        {{22}, "SELECT * from Cidade", DBNavigator::nbInsert, nullptr, db::DsState::Insert},
        {{23}, "SELECT * from Cidade", DBNavigator::nbInsert, "Necessário autorização. (22)", db::DsState::Browse},
        {{22}, "SELECT * from Cidade", DBNavigator::nbEdit, "Necessário autorização. (23)", db::DsState::Browse},
        {{23}, "SELECT * from Cidade", DBNavigator::nbEdit, nullptr, db::DsState::Edit},
        {{23}, "SELECT * from Cidade where Ci_Codigo < 0", DBNavigator::nbEdit, "Necessário autorização. (22)",
         db::DsState::Browse},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa ? c.recusa : "allowed");
        ts.grantRights(c.direitos);
        ts.messages().clear();
        q.close();
        q.SQL = QStringList{QString::fromUtf8(c.sql)};
        q.open();
        TF_CidadeTeste f(r, nullptr);
        clica(f, c.botao);
        EXPECT_EQ(q.state(), c.depois);
        if (c.recusa)
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.recusa));
        else
            EXPECT_EQ(ts.messages().count(), 0);
        q.cancel();
    }

    // A member whose every button needs its own right.
    r.direitos.qualquerBotao = u"34"_s;
    ts.grantRights({22, 23});
    ts.messages().clear();
    TF_CidadeTeste f(r, nullptr);
    for (DBNavigator::Button b : {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbCancel}) {
        clica(f, b);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (34)"_s);
        EXPECT_EQ(q.state(), db::DsState::Browse);
    }
    q.close();
}

// Required fields in order, a duplicate check at the save that leaves the
// record out, the stamp with its display formats, and the change history of
// an edit written while the row is still pending.
TEST_F(CadastroTest, SaveChecksStampAndHistory)
{
    ts.fixClock(QDateTime(QDate(2025, 6, 30), QTime(8, 9, 10)));
    // Keys the key generator does not hand out on either engine.
    cidade(901, "SANTOS", 1, "BRASIL");
    cidade(902, "SANTIAGO", 2, "CHILE");
    QStringList historico;
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave + u"/"_s
                + ts.session().cad1().qyCidade.fieldByName(u"Ci_Nome"_s).asString() + u"/"_s
                + (ts.session().cad1().qyCidade.state() == db::DsState::Edit ? u"pendente"_s : u"gravado"_s);
    });
    Registro r = registroCidade(&escolha);
    db::Query& q = *r.consulta;
    q.SQL = QStringList{u"SELECT * from Cidade order by Ci_Codigo"_s};
    q.open();
    TF_CidadeTeste f(r, nullptr);

    clica(f, DBNavigator::nbInsert);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome"_s);
    f.DBE_Nome->setText(u"campinas"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário País"_s);
    q.fieldByName(u"Ci_PaisNome"_s).setAsString(u"BRASIL"_s);
    f.DBE_Nome->setText(u"SANTIAGO"_s);
    ts.messages().clear();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Este Código já Existe.\rOperação será Cancelada."_s);
    EXPECT_EQ(q.state(), db::DsState::Browse) << "the insert is cancelled";
    EXPECT_EQ(cidades(), 2);

    // An edit that keeps its own name is no duplicate.
    q.first();
    clica(f, DBNavigator::nbEdit);
    ts.messages().clear();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(q.state(), db::DsState::Browse);
    EXPECT_EQ(historico, QStringList{u"901/U_Cidade/SANTOS/pendente"_s})
        << "written in the save's unit before the row, so it sees the stored and the new values";
    EXPECT_EQ(f.DBE_Usuario->text(), u"JOAO"_s);
    EXPECT_EQ(f.DBE_Data->text(), u"30/06/2025"_s);
    EXPECT_EQ(f.DBE_Hora->text(), u"08:09:10"_s);

    // An insert writes no history.
    clica(f, DBNavigator::nbInsert);
    f.DBE_Nome->setText(u"CAMPINAS"_s);
    q.fieldByName(u"Ci_PaisNome"_s).setAsString(u"BRASIL"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(cidades(), 3);
    EXPECT_EQ(historico.size(), 1);
    EXPECT_GT(f.atualizacoes, 3) << "the row-dependent refresh follows every action";
    q.close();
}

// Dependants before the right, with the member's own closing line; then the
// family's question and the navigator's own question, each able to stop it.
TEST_F(CadastroTest, DeleteGuardInTheMembersOrder)
{
    cidade(5, "SANTOS", 1);
    Registro r = registroCidade(&escolha);
    db::Query& q = *r.consulta;
    q.SQL = QStringList{u"SELECT * from Cidade"_s};
    q.open();
    TF_CidadeTeste f(r, nullptr);

    // Both occurrences of the code parameter are bound.
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Pais) VALUES (1, 5)"_s);
    ts.grantRights({});
    clica(f, DBNavigator::nbDelete);
    ASSERT_EQ(ts.messages().count(), 1) << "the dependants come before the right";
    EXPECT_EQ(ts.messages().lastText(), u"Existem Clientes para SANTOS\r\rNão é possível deletar."_s);
    conn().exec(u"DELETE FROM Cliente"_s);

    ts.messages().clear();
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (24)"_s);

    ts.grantRights({24});
    const struct {
        std::vector<int> respostas; // one per question asked
        bool apagada;
    } casos[] = {{{ui::mrNo}, false}, {{ui::mrYes, ui::mrNo}, false}, {{ui::mrYes, ui::mrYes}, true}};
    for (const auto& c : casos) {
        ts.messages().clear();
        for (int resposta : c.respostas)
            ts.messages().answer(resposta);
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(ts.messages().pendingAnswers(), 0);
        ASSERT_EQ(ts.messages().count(), int(c.respostas.size()));
        EXPECT_EQ(ts.messages().shown()[0].text, u"DESEJA REALMENTE EXCLUIR ?"_s);
        if (c.respostas.size() == 2) {
            EXPECT_EQ(ts.messages().shown()[1].text, u"Excluir registro?"_s);
        }
        EXPECT_EQ(cidades(), c.apagada ? 0 : 1);
    }
    q.close();
}

// A member's own button in the top panel asks for a saved record and a
// browsing form before it acts.
TEST_F(CadastroTest, MembersOwnButton)
{
    cidade(901, "SANTOS", 1);
    Registro r = registroCidade(&escolha);
    db::Query& q = *r.consulta;
    q.SQL = QStringList{u"SELECT * from Cidade"_s};
    q.open();
    TF_CidadeTeste f(r, nullptr);
    EXPECT_EQ(f.SB_Email->parentWidget(), f.Panel1);
    f.SB_Email->click();
    EXPECT_EQ(f.emails, 1);
    clica(f, DBNavigator::nbEdit);
    f.SB_Email->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    clica(f, DBNavigator::nbCancel);
    clica(f, DBNavigator::nbInsert);
    clica(f, DBNavigator::nbCancel);
    q.close();
    q.SQL = QStringList{u"SELECT * from Cidade where Ci_Codigo < 0"_s};
    q.open();
    f.SB_Email->click();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(f.emails, 1);
    q.close();
}

// A numeric Excel column keeps its number, format and alignment.
TEST_F(CadastroTest, ExcelNumberColumn)
{
    cidade(1, "SANTOS", 1234);
    cidade(2, "SANTIAGO", 7);
    TF_CidadeTestePre f(&escolha);
    QString arquivo;
    ts.screens().add<TF_CidadeTesteProcura>([&](TF_CidadeTesteProcura& l) -> int {
        l.SB_ExcelClick();
        arquivo = l.ArquivoExcel;
        l.SB_CancelClick();
        return 0;
    });
    f.SB_OKClick();
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_EQ(ts.messages().count(), 0);
    QProcess p;
    p.start(u"/usr/bin/python3"_s,
            {u"-c"_s,
             u"import sys, openpyxl\n"
               u"ws = openpyxl.load_workbook(sys.argv[1]).active\n"
               u"for a in ('A4', 'B4', 'B5'):\n"
               u"    c = ws[a]\n"
               u"    print(a, repr(c.value), c.number_format, c.alignment.horizontal)\n"_s,
             arquivo});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas, (QStringList{u"A4 'SANTIAGO' @ None"_s, u"B4 7 ###,##0 right"_s, u"B5 1234 ###,##0 right"_s}));
}

} // namespace
