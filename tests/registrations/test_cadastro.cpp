// The registration family's mechanism, through a member described here with
// the variations the countries do not use: a search by a picked code, the
// full count, the single hit through the list, the query closed after every
// search, a duplicate check at the save, the dependants counted before the
// right, the navigator's own question, a right for every button, the change
// history and a numeric Excel column.
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "registrations/Cadastro.h"
#include "registrations/U_DM_Cad1.h"

#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace cadastro;
using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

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
    r.tabela = S("Cidade");
    r.chave = S("Ci_Codigo");
    r.selecao = {S("SELECT * from Cidade")};
    r.campoNome = S("Ci_Nome");
    r.controleNome = S("DBE_Nome");
    r.usuario = S("Ci_Usuario");
    r.data = S("Ci_UsuData");
    r.hora = S("Ci_UsuHora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");
    r.pesquisa = {
        {S("Nome"), Valor::Prefixo, S("where Ci_Nome Like :Param"), S("Nome"), {}},
        {S("País"), Valor::Codigo, S("where Ci_PaisCod = :Param"), S("Pais"),
         [escolha](QWidget*, QString& codigo, QString& nome) {
             ++escolha->vezes;
             codigo = escolha->codigo;
             nome = escolha->nome;
             return escolha->escolhe;
         }},
        {S("Todos"), Valor::Todos, S("where Ci_Codigo > 0 "), S("Nome"), {}},
    };
    r.pesquisaInicial = 2;
    r.ordemFixa = S("Order by Ci_Nome");
    r.contagem = Contagem::Total;
    r.listaSempre = true;
    r.vida = VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = S(": ");
    r.respostaFecha = S("Abort");
    r.lista = {{S("Ci_Nome"), S("Nome"), 0, false}, {S("Ci_Estado"), S("Estado"), 0, true}};
    r.localiza = {{S("Nome"), S("Ci_Nome")}, {S("Pais"), S("Ci_PaisNome")}};
    r.excel = {{S("Ci_Nome"), S("Nome"), {}, 0}, {S("Ci_PaisCod"), S("País"), S("###.##0"), 4}};
    r.obrigatorios = {{S("Ci_Nome"), S("Nome"), S("DBE_Nome")}, {S("Ci_PaisNome"), S("País"), {}}};
    Duplicidade d;
    d.campo = S("Ci_Nome");
    d.controle = S("DBE_Nome");
    d.mensagem = {S("Este Código"), S("já Existe.")}; // built word by word
    d.momento = Momento::Gravacao;
    r.duplicidades = {d};
    r.dependentes = {{{S("SELECT COUNT(1)cont from Cliente"), S("where Cl_CodCidade = :ppCd or Cl_Pais = :ppCd")},
                      S("ppCd"),
                      {S("Existem Clientes para")}}};
    r.rodapeRecusa = S("Não é possível deletar.");
    r.direitos.excluirDepoisDosDependentes = true;
    r.navegadorConfirma = true;
    r.chaveHistorico = S("U_Cidade");
    return r;
}

class TF_CidadeTeste : public TF_Cadastro {
public:
    TF_CidadeTeste(Registro r, QWidget* owner) : TF_Cadastro(std::move(r), owner)
    {
        setObjectName(S("F_CidadeTeste"));
        DBE_Nome = new ui::DBEdit(Conteudo);
        DBE_Nome->setObjectName(S("DBE_Nome"));
        DBE_Nome->setDataSource(registro().fonte);
        DBE_Nome->setDataField(S("Ci_Nome"));
        DBE_Nome->setCharCase(ui::DBEdit::Upper);
        auto* box = new QVBoxLayout(Conteudo);
        box->addWidget(DBE_Nome);
        SB_Email = AdicionaBotao("SB_Email", S("E-Mail"), S("E-Mail"));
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
        setObjectName(S("F_CidadeTesteProcura"));
        setWindowTitle(S("Cidade - Procura"));
        pronto();
    }
};

class TF_CidadeTestePre : public TF_CadastroPre {
public:
    explicit TF_CidadeTestePre(Escolha* e) : TF_CadastroPre(registroCidade(e), nullptr), escolha_(e)
    {
        setObjectName(S("F_CidadeTestePre"));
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
        ts.session().constantes().ENome = S("JOAO");
        ts.session().settings().setValue(S("paths/export"), ts.folder() + S("/exports"));
        ts.session().settings().setValue(S("excel/open"), false);
    }
    ~CadastroTest() override { instalaHistorico(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }

    void cidade(int codigo, const char* nome, int pais, const char* paisNome = "X")
    {
        conn().exec(S("INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_PaisCod, Ci_PaisNome) VALUES (:c, :n, :p, :pn)"),
                    {{S("c"), codigo}, {S("n"), S(nome)}, {S("p"), pais}, {S("pn"), S(paisNome)}});
    }
    int cidades() { return conn().scalar(S("SELECT COUNT(*) FROM Cidade")).toInt(); }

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
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    EXPECT_FALSE(ts.session().cad1().qyCidade.active());

    escolha = {true, S("1"), S("BRASIL"), 0};
    f.SB_PegaClick();
    EXPECT_EQ(f.EdCod->text(), S("1"));
    EXPECT_EQ(f.Edit1->text(), S("BRASIL"));
    QString achada;
    ts.screens().add<TF_CidadeTesteProcura>([&](TF_CidadeTesteProcura& l) -> int {
        EXPECT_EQ(l.L_Qte->text(), S("1")) << "a single hit also goes through the list";
        EXPECT_TRUE(l.GB_Qte->isVisibleTo(&l));
        EXPECT_EQ(l.LabPesquisa->text(), S("Pesquisa: BRASIL"));
        EXPECT_TRUE(l.LabOrdena->text().isEmpty());
        achada = ts.session().cad1().qyCidade.fieldByName(S("Ci_Nome")).asString();
        l.SB_CancelClick();
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(achada, S("SANTOS"));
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
        {"CIDADE", S("100")},
        {"CIDADE 057", S("1")},
        {"CIDADE 0_0", S("9")},
        {"%5", S("19")},
        {"X' OR 'A'='A", QString()},
        {"'; DELETE FROM Cidade; --", QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        ts.messages().clear();
        TF_CidadeTestePre f(&escolha);
        coluna(f, 0, S(c.valor));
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
            EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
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
        q.SQL = QStringList{S(c.sql)};
        q.open();
        TF_CidadeTeste f(r, nullptr);
        clica(f, c.botao);
        EXPECT_EQ(q.state(), c.depois);
        if (c.recusa)
            EXPECT_EQ(ts.messages().lastText(), S(c.recusa));
        else
            EXPECT_EQ(ts.messages().count(), 0);
        q.cancel();
    }

    // A member whose every button needs its own right.
    r.direitos.qualquerBotao = S("34");
    ts.grantRights({22, 23});
    ts.messages().clear();
    TF_CidadeTeste f(r, nullptr);
    for (DBNavigator::Button b : {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbCancel}) {
        clica(f, b);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (34)"));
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
    instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + S("/") + chave + S("/")
                + ts.session().cad1().qyCidade.fieldByName(S("Ci_Nome")).asString() + S("/")
                + (ts.session().cad1().qyCidade.state() == db::DsState::Edit ? S("pendente") : S("gravado"));
    });
    Registro r = registroCidade(&escolha);
    db::Query& q = *r.consulta;
    q.SQL = QStringList{S("SELECT * from Cidade order by Ci_Codigo")};
    q.open();
    TF_CidadeTeste f(r, nullptr);

    clica(f, DBNavigator::nbInsert);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário Nome"));
    f.DBE_Nome->setText(S("campinas"));
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário País"));
    q.fieldByName(S("Ci_PaisNome")).setAsString(S("BRASIL"));
    f.DBE_Nome->setText(S("SANTIAGO"));
    ts.messages().clear();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), S("Este Código já Existe.\rOperação será Cancelada."));
    EXPECT_EQ(q.state(), db::DsState::Browse) << "the insert is cancelled";
    EXPECT_EQ(cidades(), 2);

    // An edit that keeps its own name is no duplicate.
    q.first();
    clica(f, DBNavigator::nbEdit);
    ts.messages().clear();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(q.state(), db::DsState::Browse);
    EXPECT_EQ(historico, QStringList{S("901/U_Cidade/SANTOS/pendente")});
    EXPECT_EQ(f.DBE_Usuario->text(), S("JOAO"));
    EXPECT_EQ(f.DBE_Data->text(), S("30/06/2025"));
    EXPECT_EQ(f.DBE_Hora->text(), S("08:09:10"));

    // An insert writes no history.
    clica(f, DBNavigator::nbInsert);
    f.DBE_Nome->setText(S("CAMPINAS"));
    q.fieldByName(S("Ci_PaisNome")).setAsString(S("BRASIL"));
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
    q.SQL = QStringList{S("SELECT * from Cidade")};
    q.open();
    TF_CidadeTeste f(r, nullptr);

    // Both occurrences of the code parameter are bound.
    conn().exec(S("INSERT INTO Cliente (Cl_Codigo, Cl_Pais) VALUES (1, 5)"));
    ts.grantRights({});
    clica(f, DBNavigator::nbDelete);
    ASSERT_EQ(ts.messages().count(), 1) << "the dependants come before the right";
    EXPECT_EQ(ts.messages().lastText(), S("Existem Clientes para SANTOS\r\rNão é possível deletar."));
    conn().exec(S("DELETE FROM Cliente"));

    ts.messages().clear();
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (24)"));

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
        EXPECT_EQ(ts.messages().shown()[0].text, S("DESEJA REALMENTE EXCLUIR ?"));
        if (c.respostas.size() == 2) {
            EXPECT_EQ(ts.messages().shown()[1].text, S("Excluir registro?"));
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
    q.SQL = QStringList{S("SELECT * from Cidade")};
    q.open();
    TF_CidadeTeste f(r, nullptr);
    EXPECT_EQ(f.SB_Email->parentWidget(), f.Panel1);
    f.SB_Email->click();
    EXPECT_EQ(f.emails, 1);
    clica(f, DBNavigator::nbEdit);
    f.SB_Email->click();
    EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
    clica(f, DBNavigator::nbCancel);
    clica(f, DBNavigator::nbInsert);
    clica(f, DBNavigator::nbCancel);
    q.close();
    q.SQL = QStringList{S("SELECT * from Cidade where Ci_Codigo < 0")};
    q.open();
    f.SB_Email->click();
    EXPECT_EQ(ts.messages().lastText(), S("Não tem Registro selecionado"));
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
    p.start(S("/usr/bin/python3"),
            {S("-c"),
             S("import sys, openpyxl\n"
               "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
               "for a in ('A4', 'B4', 'B5'):\n"
               "    c = ws[a]\n"
               "    print(a, repr(c.value), c.number_format, c.alignment.horizontal)\n"),
             arquivo});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas, (QStringList{S("A4 'SANTIAGO' @ None"), S("B4 7 ###,##0 right"), S("B5 1234 ###,##0 right")}));
}

} // namespace
