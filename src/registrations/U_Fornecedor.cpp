/*
 * Describes the table Fornecedor to the shared registration screens, builds its edit form and
 * opens a single supplier in a modal window. The form and AbreFornecedor both work on the
 * session's qyForn, so the buttons and checks act on the row that query stands on. Escolhe writes
 * a looked-up city or country into the row, ConfereFornecedor tests its contents, and
 * ConfereExclusao runs the checks that precede a deletion. AbreFornecedor loads the query before
 * it builds the form.
 */
#include "registrations/U_Fornecedor.h"

#include "attachments/Attachments.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

// This system's rows that name a supplier: its processes, the fourteen cost
// slots of a process's cost sheet and the lines of the newer cost sheet.
std::vector<cadastro::Dependente> dependentesFornecedor()
{
    // Collects one condition per slot, from "Cus_Tx1FoCod = :ppA" to "Cus_Tx14FoCod = :ppA".
    // Joined with "or" they form a single where clause, so a cost sheet counts once however many
    // of its slots name the supplier, and the one parameter ppA serves them all.
    QStringList custo;
    for (int n = 1; n <= 14; ++n)
        custo << u"Cus_Tx%1FoCod = :ppA"_s.arg(n);
    return {
        cadastro::contaPorCodigo("S_Servico", "Sv_FornCod = :ppA", "Existem Registros para"),
        cadastro::Dependente{{u"SELECT COUNT(1)cont from S_Custo"_s, u"where "_s + custo.join(u" or "_s)},
                             u"ppA"_s,
                             {u"Existem Registros para"_s}},
        cadastro::contaPorCodigo("S_CustoNew", "Csn_ForneCod = :ppA", "Existem Registros para"),
    };
}

} // namespace

// Each call returns a new description, yet all of them point at the same query, source and mode of
// the session's data module.
cadastro::Registro RegistroFornecedor()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyForn;
    r.fonte = &dm.DS_Forn;
    r.modo = &dm.ModoForn;
    r.tabela = u"Fornecedor"_s;
    r.chave = u"Fo_Codigo"_s;
    r.selecao = {u"SELECT * from Fornecedor"_s};
    r.campoNome = u"Fo_Fantasia"_s; // the e-mail registry names the supplier by its trade name
    r.controleNome = u"DBEdit2"_s;
    r.usuario = u"Fo_Usuario"_s;
    r.data = u"Fo_UsuData"_s;
    r.hora = u"Fo_UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    r.tituloPesquisar = u"Pesquisar por:"_s;
    // Every column locates the list by legal name; "Todos" has no condition.
    r.pesquisa = {
        ColunaPesquisa{u"Razão Social"_s, Valor::Prefixo, u"where Fo_Razao LIKE :ppPar"_s, u"razao"_s, {}},
        ColunaPesquisa{u"Fantasia"_s, Valor::Prefixo, u"where Fo_Fantasia LIKE :ppPar"_s, u"razao"_s, {}},
        ColunaPesquisa{u"C.N.P.J."_s, Valor::Prefixo, u"where Fo_Cnpj LIKE :ppPar"_s, u"razao"_s, {}},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, QString(), u"razao"_s, {}},
    };
    // Sorts by the column the list locates on, whichever search column was chosen.
    r.ordemFixa = u"ORDER BY Fo_Razao"_s;
    r.contagem = cadastro::Contagem::Total;
    r.listaSempre = true;
    r.respostaFecha = u"abort;"_s;
    r.incluirInsere = false; // the user starts the new row with the navigator's Insert
    r.fechaAoSair = true;

    r.lista = {{u"Fo_Razao"_s, u"Razão Social"_s, 300, false}, {u"Fo_Fantasia"_s, u"Fantasia"_s, 200, false}};
    // The key "razao" is the one each search column above refers to, so a rename has to be made on
    // both sides.
    r.localiza = {{u"razao"_s, u"Fo_Razao"_s}};
    r.localizaIgnoraCaixa = false;
    r.tituloLista = {u"Fornecedor"_s, u"Procura"_s};
    r.excel = {{u"Fo_Razao"_s, u"Razão Social"_s, {}, 0}, {u"Fo_Fantasia"_s, u"Fantasia"_s, {}, 0}};
    r.excelTitulo = u"Fornecedor"_s;
    r.excelVoltaAoInicio = false;

    // Suppliers have no right of their own: the family's rights guard them.
    // The save runs its own checks in order.
    r.dependentes = dependentesFornecedor();
    r.navegadorConfirma = true;
    r.tabelaEmail = u"Fornecedor"_s;
    r.emailExigeRegistro = true;
    return r;
}

// The order matters: the fields are created first, some are then moved into composite rows, Linhas
// lays everything out, and pronto() comes last, when the controls and connections exist.
TF_Fornecedor::TF_Fornecedor(QWidget* owner) : TF_Cadastro(RegistroFornecedor(), owner)
{
    setObjectName(u"F_Fornecedor"_s);
    setWindowTitle(u"Fornecedor"_s);
    GroupBox1->setTitle(u"Alteração:"_s);
    SB_Anexo = AdicionaBotao("SB_Anexo", u"Anexo"_s, u"Anexo"_s);

    DBEdit1 = Campo("DBEdit1", "Fo_Razao", ui::DBEdit::Upper);
    DBEdit2 = Campo("DBEdit2", "Fo_Fantasia", ui::DBEdit::Upper);
    DBEdit3 = Campo("DBEdit3", "Fo_Endereco", ui::DBEdit::Upper);
    DBEdit4 = Campo("DBEdit4", "Fo_Bairro", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Fo_CidadeNome", ui::DBEdit::Upper);
    DBEdit6 = Campo("DBEdit6", "Fo_Estado", ui::DBEdit::Upper);
    DBEdit7 = Campo("DBEdit7", "Fo_Cep");
    DBEdit8 = Campo("DBEdit8", "Fo_PaisNome", ui::DBEdit::Upper);
    DBEdit8->setEnabled(false); // only the country lookup fills it
    DBEdit9 = Campo("DBEdit9", "Fo_CNPJ");
    DBComboBox1 = new ui::DBComboBox(Conteudo);
    DBComboBox1->setObjectName(u"DBComboBox1"_s);
    DBComboBox1->setDataSource(registro().fonte);
    DBComboBox1->setDataField(u"Fo_JurFis"_s);
    // ConfereFornecedor compares the field with the literal FIS to choose the number test, so a
    // changed entry has to be changed there too.
    DBComboBox1->setEntries({u"JUR"_s, u"FIS"_s});
    DBComboBox1->setToolTip(u"JURIDICA / FISICA"_s);
    DBEdit10 = Campo("DBEdit10", "Fo_InscrEsta");
    DBEdit11 = Campo("DBEdit11", "Fo_InscrMuni");
    DBEdit12 = Campo("DBEdit12", "Fo_Email", ui::DBEdit::Lower);
    DBEdit13 = Campo("DBEdit13", "Fo_Fone");
    DBEdit14 = Campo("DBEdit14", "Fo_Contato");
    DBEdit15 = Campo("DBEdit15", "Fo_ClassifFiscal");
    DBEdit16 = Campo("DBEdit16", "Fo_HistLongo", ui::DBEdit::Upper);
    DBEdit17 = Campo("DBEdit17", "Fo_HistCurto", ui::DBEdit::Upper);
    DBMemo1 = Campo("DBMemo1", "Fo_Obs");
    DBCheckBox1 = Marca("DBCheckBox1", u"INATIVO"_s, "Fo_Inativo");

    // A button and its field on one row.
    auto comBotao = [this](QPushButton*& b, const char* name, const char* text, QWidget* campo) {
        auto* w = new QWidget(Conteudo);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        // The button is written back through the reference, so BB_Cidade and BB_Pais are set only
        // once this helper has run for them; the connections further down depend on that.
        b = new QPushButton(QString::fromUtf8(text), w);
        b->setObjectName(QString::fromUtf8(name));
        campo->setParent(w);
        l->addWidget(b);
        // The stretch of 1 gives the field the spare width and leaves the button at its own size.
        l->addWidget(campo, 1);
        return w;
    };
    QWidget* cidade = comBotao(BB_Cidade, "BB_Cidade", "Cidade", DBEdit5);
    QWidget* pais = comBotao(BB_Pais, "BB_Pais", "Pais", DBEdit8);

    auto* documento = new QWidget(Conteudo);
    auto* dl = new QHBoxLayout(documento);
    dl->setContentsMargins(0, 0, 0, 0);
    // Created without text, like the title of GB_Historico; showEvent fills in both.
    L_CNPJ = new QLabel(documento);
    L_CNPJ->setObjectName(u"L_CNPJ"_s);
    DBEdit9->setParent(documento);
    dl->addWidget(L_CNPJ);
    dl->addWidget(DBEdit9, 1);
    dl->addWidget(new QLabel(u"Tipo"_s, documento));
    DBComboBox1->setParent(documento);
    dl->addWidget(DBComboBox1);

    GB_Historico = new QGroupBox(Conteudo);
    GB_Historico->setObjectName(u"GB_Historico"_s);
    auto* hl = new QGridLayout(GB_Historico);
    hl->addWidget(new QLabel(u"Longo"_s, GB_Historico), 0, 0);
    DBEdit16->setParent(GB_Historico);
    hl->addWidget(DBEdit16, 0, 1);
    hl->addWidget(new QLabel(u"Curto"_s, GB_Historico), 1, 0);
    DBEdit17->setParent(GB_Historico);
    hl->addWidget(DBEdit17, 1, 1);

    Linhas({{"Nome", DBEdit1},
            {"Fantasia", DBEdit2},
            {"Endereço", DBEdit3},
            {"Bairro", DBEdit4},
            {nullptr, cidade},
            {"Estado", DBEdit6},
            {"CEP", DBEdit7},
            {nullptr, pais},
            {nullptr, documento},
            {"I. Estadual", DBEdit10},
            {"I. Municipal", DBEdit11},
            {"E-Mail", DBEdit12},
            {"Fone", DBEdit13},
            {"Contato", DBEdit14},
            {"Conta Contabil", DBEdit15},
            {nullptr, GB_Historico},
            {"Observação", DBMemo1},
            {nullptr, DBCheckBox1}});

    connect(BB_Cidade, &QPushButton::clicked, this, ui::guard([this] { BB_CidadeClick(); }));
    connect(BB_Pais, &QPushButton::clicked, this, ui::guard([this] { BB_PaisClick(); }));
    connect(SB_Anexo, &QToolButton::clicked, this, ui::guard([this] { SB_AnexoClick(); }));
    resize(640, 720);
    pronto();
}

void TF_Fornecedor::showEvent(QShowEvent* event)
{
    // Captions of the installation and of translated pieces, set when shown.
    L_CNPJ->setText(session().constantes().EdLoc_CNPJ);
    GB_Historico->setTitle(Tr(u"Histórico"_s) + u" "_s + Tr(u"Padrão"_s));
    TF_Cadastro::showEvent(event);
}

// Shared by the city and country buttons. The lookup passed in fills a code and a text, and the
// two go into the row's fields named by codigo and nome. A lookup that returns false leaves the
// row untouched.
void TF_Fornecedor::Escolhe(bool (*escolhe)(QWidget*, QString&, QString&), const char* codigo, const char* nome)
{
    // While the row is only being browsed the user gets a message and the lookup never opens, so
    // no field is written outside an edit.
    if (Navegando()) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    QString cod, texto;
    if (!escolhe(this, cod, texto))
        return;
    db::Query& q = consulta();
    // Code and name are written together so that they keep describing the same place. toInt gives
    // 0 when the returned code is not a number.
    q.fieldByName(QString::fromUtf8(codigo)).setAsInteger(cod.toInt());
    q.fieldByName(QString::fromUtf8(nome)).setAsString(texto);
}

void TF_Fornecedor::BB_CidadeClick()
{
    Escolhe(&EscolheCidade, "Fo_CidadeCod", "Fo_CidadeNome");
}

void TF_Fornecedor::BB_PaisClick()
{
    Escolhe(&EscolhePais, "Fo_PaisCod", "Fo_PaisNome");
}

void TF_Fornecedor::SB_AnexoClick()
{
    // The attachments are tied to the supplier's code, so the current record has to pass this
    // check before its code is used.
    if (!ConfereRegistroNavegando())
        return;
    // The last argument joins the translated word and the trade name: a supplier called ALFA gives
    // "Fornecedor - ALFA" where the word stays untranslated.
    attachments::AbreVincularDocs(*this, u"U_Fornecedor"_s, QString::number(CodigoAtual()),
                                  Tr(u"Fornecedor"_s) + u" - "_s + consulta().fieldByName(u"Fo_Fantasia"_s).asString());
}

bool TF_Fornecedor::ValidaCNPJFornecedor()
{
    return cadastro::ValidaDocumento(consulta(), u"Fo_CNPJ"_s, false, u"C.N.P.J. - "_s + Tr(u"INVÁLIDO"_s), MD);
}

// Reads the same Fo_CNPJ field as the company test, because that column holds either kind of
// number; the flag true selects the personal one.
bool TF_Fornecedor::ValidaCPFFornecedor()
{
    return cadastro::ValidaDocumento(consulta(), u"Fo_CNPJ"_s, true, u"C.P.F. - "_s + Tr(u"INVÁLIDO"_s), MD);
}

// Tests type, number and names in that order and stops at the first failure, so the user sees one
// message at a time. Returns true only when all of them pass.
bool TF_Fornecedor::ConfereFornecedor()
{
    db::Query& q = consulta();
    // The type first: the number is tested by it. No check moves the focus.
    if (!ConfereObrigatorios({{u"Fo_JurFis"_s, u"Tipo"_s, QString()}}))
        return false;
    // An empty number is accepted, and a filled one is tested only where the installation's
    // country is Brasil.
    if (!q.fieldByName(u"Fo_CNPJ"_s).asString().isEmpty()
        && session().constantes().EdLocPais == QLatin1String("Brasil")) {
        // FIS leads to the C.P.F. test; any other type, JUR included, leads to the C.N.P.J. test.
        const bool fisica = q.fieldByName(u"Fo_JurFis"_s).asString() == QLatin1String("FIS");
        if (!(fisica ? ValidaCPFFornecedor() : ValidaCNPJFornecedor()))
            return false;
    }
    return ConfereObrigatorios({{u"Fo_Razao"_s, u"Nome"_s, QString()}, {u"Fo_Fantasia"_s, u"Fantasia"_s, QString()}});
}

// Returns nothing: the refusal shown here leaves by exception, so the steps after it do not run.
// The user's confirmation comes last, so nobody is asked about a deletion that the counts would
// then refuse.
void TF_Fornecedor::ConfereExclusao()
{
    ConfereDireitoExclusao();
    // The accounts payable of the sibling finance programs first, then this
    // system's own rows.
    const int qte = session()
                        .connection()
                        .scalar(u"SELECT Count(0)Qte from CtasPagar\nwhere Cp_ForneCod = :ppFO"_s, {{u"ppFO"_s, CodigoAtual()}})
                        .toInt();
    // A single payable is enough to refuse.
    if (qte > 0) {
        MD.execute(Tr(u"Fornecedor"_s) + u" "_s + Tr(u"sendo usado em"_s) + u" "_s + Tr(u"Contas a Pagar"_s),
                   ui::mkError, PegaIdioma());
        // The message above has already told the user why, so the exception that stops the
        // deletion is the silent one.
        throw db::SilentAbort();
    }
    ConfereDependentes();
    ConfirmaExclusao();
}

// Opens the form on the supplier with the given code. When none is found, aviso is shown unless it
// is empty, and abreVazio decides whether the form opens anyway: a code matching no row, with an
// empty aviso and abreVazio true, opens the form without a message.
void AbreFornecedor(QWidget* owner, int codigo, const QString& aviso, bool abreVazio)
{
    db::Query& q = session().cad1().qyForn;
    // The query is shared through the session, so rows left in it by an earlier use are dropped
    // before the SQL and parameter change.
    q.close();
    q.SQL = QStringList{u"SELECT * from Fornecedor"_s, u"where Fo_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // Closes the query on every way out from here, the early return included. Being declared
    // before the form, it is destroyed after it, so the form never outlives its open query.
    const db::CloseOnExit fecha(q);
    // A code below 1 is taken to mean that no supplier was found.
    if (q.fieldByName(u"Fo_Codigo"_s).asInteger() < 1) {
        if (!aviso.isEmpty())
            ui::MessageDlg().execute(aviso, ui::mkInformation, PegaIdioma());
        if (!abreVazio)
            return;
    }
    TF_Fornecedor f(owner);
    f.MostraModo();
    ui::showModal(f);
}
