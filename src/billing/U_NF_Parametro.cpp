/*
 * Keeps the numbering series of the Notas Fiscais, one row per branch and kind, on the session's
 * shared query qyNFPar. The fields are bound to that query through DS_NFPar, and the navigator
 * drives insert, edit, post and cancel. Each state change of the data source runs liberaCampos,
 * which opens or locks the controls, while DBNavigator1BeforeAction checks the user's right and
 * the record before an action goes on and stops it by throwing SilentAbort. FormShow must run
 * before use, since it loads the kinds and reads the right that liberaCampos depends on.
 */
#include "billing/U_NF_Parametro.h"

#include "billing/U_NF_ParametroProcura.h"
#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Fin.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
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
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::DBNavigator;
using ui::named;

namespace {

// The right that lets a user keep the series: user administration.
const QString kDireitoManutencao = u"1"_s;

// This is the session's query and not a copy: its current row, its state and any pending edit are
// shared with whatever else uses it and outlive this form.
db::Query& parametros() { return session().fin().qyNFPar; }

} // namespace

TF_NF_Parametro::TF_NF_Parametro(QWidget* owner) : TF_UmRegistro(session().fin().qyNFPar, 500, 80, owner)
{
    setObjectName(u"F_NF_Parametro"_s);
    setWindowTitle(u"Parametros da Nota Fiscal"_s);
    db::DataSource* ds = &session().fin().DS_NFPar;

    // Delete is not offered, so a series stays once it is stored.
    DBNavigator1->setVisibleButtons({DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    ui::navigatorHints(DBNavigator1);
    BB_Procura->setToolTip(u"Pesquisa por Filial"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    inserePainel(BB_Procura, SB_Calendario);
    inserePainel(SB_Calendario, SB_Calculadora);
    BB_Fechar->setText(u"Fechar"_s);

    // Makes a field bound to one column of the series row. With maiusculas set the typed text is
    // kept in capitals, as for the series and the service descriptions; observations and numbers
    // go without it.
    auto edit = [this, ds](const char* nome, const QString& campo, bool maiusculas = false) {
        auto* e = named(new ui::DBEdit(this), nome);
        e->setDataSource(ds);
        e->setDataField(campo);
        if (maiusculas)
            e->setCharCase(ui::DBEdit::Upper);
        return e;
    };
    auto rotulo = [this](const char* nome, const QString& texto) { return named(new QLabel(texto, this), nome); };

    DBE_Codigo = edit("DBE_Codigo", u"NFP_Codigo"_s);
    // The internal key is only shown and never typed.
    DBE_Codigo->setReadOnly(true);

    GB_Filial = named(new QGroupBox(this), "GB_Filial");
    SB_Filial = ui::textButton(GB_Filial, "SB_Filial", u"FILIAL"_s, u"Filial"_s);
    DBE_PortoNome = edit("DBE_PortoNome", u"NFP_PortoNome"_s);
    DBE_PortoNome->setParent(GB_Filial);
    DBE_PortoNome->setReadOnly(true);
    auto* filial = new QHBoxLayout(GB_Filial);
    filial->addWidget(rotulo("L_Filial", u"Pertence a FILIAL:"_s));
    filial->addWidget(SB_Filial);
    filial->addWidget(DBE_PortoNome, 1);

    DBCB_Tipo = named(new ui::DBComboBox(this), "DBCB_Tipo");
    DBCB_Tipo->setDataSource(ds);
    DBCB_Tipo->setDataField(u"NFP_FactCobr"_s);
    DBE_Serie = edit("DBE_Serie", u"NFP_Serie"_s, true);
    DBE_NumNF = edit("DBE_NumNF", u"NFP_NumNF"_s);
    DBE_NatOper = edit("DBE_NatOper", u"NFP_NatOper"_s, true);
    DBE_PrestServ = edit("DBE_PrestServ", u"NFP_PrestServ"_s, true);
    // The slots used are 1 to 5, matching the column names: n = 3 makes DBE_Corpo3 on NFP_Corpo3.
    // The temporary behind constData lives until the whole statement ends, so the name is valid
    // during the call to edit.
    for (int n = 1; n <= 5; ++n)
        DBE_Corpo[n] = edit(QStringLiteral("DBE_Corpo%1").arg(n).toLatin1().constData(),
                            u"NFP_Corpo"_s + QString::number(n), true);
    DBE_Obs1 = edit("DBE_Obs1", u"NFP_Obs1"_s);
    DBE_Obs2 = edit("DBE_Obs2", u"NFP_Obs2"_s);
    DBE_ISS = edit("DBE_ISS", u"NFP_ISS"_s);
    SB_Cidade = ui::textButton(this, "SB_Cidade", u"Cidade"_s, u"Cidade"_s);
    DBE_CidadeNome = edit("DBE_CidadeNome", u"NFP_CidadeNome"_s);
    DBE_CidadeNome->setReadOnly(true);
    DBE_IRAliquota = edit("DBE_IRAliquota", u"NFP_IRAliquota"_s);
    DBE_IRMinimo = edit("DBE_IRMinimo", u"NFP_IRMinimo"_s);
    DBE_TimbraNum = edit("DBE_TimbraNum", u"NFP_Timbra_Num"_s);
    DBE_TimbraCpl = edit("DBE_TimbraCpl", u"NFP_Timbra_Cpl"_s);
    DBE_TimbraIni = edit("DBE_TimbraIni", u"NFP_Timbra_Ini"_s);
    DBE_TimbraFim = edit("DBE_TimbraFim", u"NFP_Timbra_Fim"_s);
    for (ui::DBEdit* e : {DBE_TimbraIni, DBE_TimbraFim})
        e->setDisplayFormat(u"dd/MM/yyyy"_s);

    GB_NaoUsar = named(new QGroupBox(this), "GB_NaoUsar");
    L_NaoUsar = named(new QLabel(u"(á à ã é ê ó õ ú ç # & @ etc.)"_s, GB_NaoUsar), "L_NaoUsar");
    L_NaoUsar->setStyleSheet(u"color: red;"_s);
    (new QHBoxLayout(GB_NaoUsar))->addWidget(L_NaoUsar);

    GB_Alteracao = named(new QGroupBox(u"Alteração"_s, this), "GB_Alteracao");
    DBE_Usuario = edit("DBE_Usuario", u"NFP_Usuario"_s);
    DBE_UsuData = edit("DBE_UsuData", u"NFP_UsuData"_s);
    DBE_UsuHora = edit("DBE_UsuHora", u"NFP_UsuHora"_s);
    DBE_UsuData->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_UsuHora->setDisplayFormat(u"HH:mm:ss"_s);
    auto* carimbo = new QHBoxLayout(GB_Alteracao);
    for (ui::DBEdit* e : {DBE_Usuario, DBE_UsuData, DBE_UsuHora}) {
        e->setParent(GB_Alteracao);
        e->setReadOnly(true);
        carimbo->addWidget(e);
    }
    // The stamp of the last change is shown only; CarimbaRegistro sets it when the row is posted.
    GB_Alteracao->setEnabled(false);

    auto* grade = new QGridLayout;
    int linha = 0;
    // Puts a label and its widget side by side in the current row without moving to the next one.
    // Two calls with columns 0 and 2 thus share a row: "Cód. Interno" takes columns 0 and 1,
    // "Tipo" takes 2 and 3. The caller has to advance linha afterwards, or the next pair lands on
    // top.
    auto par = [&](const char* nome, const QString& texto, QWidget* w, int coluna = 0) {
        grade->addWidget(rotulo(nome, texto), linha, coluna);
        grade->addWidget(w, linha, coluna + 1);
    };
    par("L_Codigo", u"Cód. Interno"_s, DBE_Codigo);
    par("L_Tipo", u"Tipo"_s, DBCB_Tipo, 2);
    ++linha;
    grade->addWidget(GB_Filial, linha++, 0, 1, 4);
    par("L_Serie", u"Série"_s, DBE_Serie);
    par("L_NumNF", u"Número Atual"_s, DBE_NumNF, 2);
    ++linha;
    par("L_NatOper", u"Natureza da Operação"_s, DBE_NatOper);
    ++linha;
    par("L_PrestServ", u"Prestação de Serviços"_s, DBE_PrestServ);
    ++linha;
    grade->addWidget(rotulo("L_Corpo", u"Descrição dos Serviços"_s), linha, 0);
    // The label sits beside the first description, and the loop moves the row along with n: the
    // five fields take rows 5 to 9, which leaves row 10 for the observations.
    for (int n = 1; n <= 5; ++n, ++linha)
        grade->addWidget(DBE_Corpo[n], linha, 1, 1, 3);
    par("L_Obs1", u"Observação"_s, DBE_Obs1);
    grade->addWidget(DBE_Obs2, linha++, 2, 1, 2);
    auto* iss = named(new QGroupBox(u"I.S.S."_s, this), "GB_ISS");
    auto* linhaIss = new QHBoxLayout(iss);
    linhaIss->addWidget(rotulo("L_ISS", u"Aliquota %"_s));
    // The list type is spelled out because the three pointers have different classes, from which
    // the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{DBE_ISS, SB_Cidade, DBE_CidadeNome}) {
        w->setParent(iss);
        linhaIss->addWidget(w);
    }
    grade->addWidget(iss, linha++, 0, 1, 4);
    par("L_IRAliquota", u"Aliquota"_s, DBE_IRAliquota);
    par("L_IRMinimo", u"Minimo"_s, DBE_IRMinimo, 2);
    ++linha;
    par("L_TimbraNum", u"Timbrado"_s, DBE_TimbraNum);
    grade->addWidget(DBE_TimbraCpl, linha++, 2, 1, 2);
    par("L_TimbraIni", u"Data Inicial"_s, DBE_TimbraIni);
    par("L_TimbraFim", u"Data Final"_s, DBE_TimbraFim, 2);
    ++linha;
    grade->addWidget(GB_NaoUsar, linha, 0, 1, 2);
    grade->addWidget(GB_Alteracao, linha, 2, 1, 2);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(grade, 1);
    box->addWidget(StatusBar1);

    DBNavigator1->setDataSource(ds);
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(SB_Filial, &QToolButton::clicked, this, ui::guard([this] { SB_FilialClick(); }));
    connect(SB_Cidade, &QToolButton::clicked, this, ui::guard([this] { SB_CidadeClick(); }));
    // Following the state signal keeps the locks right even when the shared query changes state by
    // another way than this navigator.
    connect(ds, &db::DataSource::stateChanged, this, [this] { liberaCampos(); });
    registerTexts();
    // The signal tells only of later changes, so the starting state is applied once by hand.
    liberaCampos();
}

void TF_NF_Parametro::FormShow()
{
    GB_Filial->setTitle(u"Expo = "_s + Tr(u"Origem"_s) + u" - "_s + u"Impo = "_s + Tr(u"Destino"_s));
    GB_NaoUsar->setTitle(Tr(u"Não"_s) + u" "_s + Tr(u"Usar"_s));
    {
        // The same list, CB_NotaFiscal, is what a post checks the kind against, so the entries
        // offered and the entries accepted stay in step.
        const TF_Endereco loja;
        DBCB_Tipo->setEntries(loja.CB_NotaFiscal);
    }
    // The right is read without a message, since users lacking it may still look at the series:
    // they just get no navigator and no branch or city button. It must be read before
    // liberaCampos, which uses manutencao_.
    manutencao_ = TemNivelSemAviso(kDireitoManutencao);
    DBNavigator1->setVisible(manutencao_);
    liberaCampos();
    mostraModo();
}

void TF_NF_Parametro::mostraModo() { StatusPanel[1]->setText(session().fin().ModoNFPar); }

// Sets what can be changed by the state of the query. While inserting, the kind, the branch, the
// current number and the city are open; while editing, of these only the city is; otherwise none.
// Kind and branch identify the series, and the number is advanced by issuing, so none of the three
// may be altered on a stored row.
void TF_NF_Parametro::liberaCampos()
{
    const db::DsState estado = parametros().state();
    const bool incluindo = estado == db::DsState::Insert;
    const bool editando = incluindo || estado == db::DsState::Edit;
    DBCB_Tipo->setEnabled(incluindo);
    DBE_NumNF->setReadOnly(!incluindo);
    SB_Filial->setVisible(manutencao_);
    SB_Filial->setEnabled(incluindo);
    SB_Cidade->setVisible(manutencao_);
    SB_Cidade->setEnabled(editando);
}

void TF_NF_Parametro::SB_ProcuraClick()
{
    db::Query& q = parametros();
    // Any state but Browse is refused, not just Insert and Edit, so the search never starts over a
    // pending record.
    if (q.state() != db::DsState::Browse) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    TF_NF_ParametroProcura procura(this);
    ui::showModal(procura);
}

void TF_NF_Parametro::SB_CalendarioClick() { AbreCalendario(); }

void TF_NF_Parametro::SB_CalculadoraClick() { AbreCalculadora(); }

void TF_NF_Parametro::SB_FilialClick()
{
    // The branch names the series: it is chosen only for a new one.
    if (parametros().state() == db::DsState::Insert)
        escolhe(EscolhePorto, u"NFP_PortoCod"_s, u"NFP_PortoNome"_s);
}

// The city may be changed on a stored series too, unlike the branch. The state is tested again
// here because writing a field needs the row in Insert or Edit.
void TF_NF_Parametro::SB_CidadeClick()
{
    const db::DsState estado = parametros().state();
    if (estado == db::DsState::Insert || estado == db::DsState::Edit)
        escolhe(EscolheCidade, u"NFP_CidadeCod"_s, u"NFP_CidadeNome"_s);
}

// Runs one of the lookup dialogs and stores its answer as a code and name pair, so the name shown
// always belongs to the code. A cancelled lookup leaves both fields alone. The caller must have
// made sure that the query is in Insert or Edit.
void TF_NF_Parametro::escolhe(bool (*lookup)(QWidget*, QString&, QString&), const QString& campoCodigo,
                              const QString& campoNome)
{
    QString codigo;
    QString nome;
    if (!lookup(this, codigo, nome))
        return;
    db::Query& q = parametros();
    // A code text of "12" is stored as 12, and one that is no number becomes 0; for a branch, the
    // post then refuses it as below 1.
    q.fieldByName(campoCodigo).setAsInteger(codigo.toInt());
    q.fieldByName(campoNome).setAsString(nome);
}

// Never returns: after the message it throws, so the checks that call it need no return of their
// own, and the silent exception brings no second message.
void TF_NF_Parametro::para(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
    Panel1->setFocus();
    throw db::SilentAbort();
}

void TF_NF_Parametro::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // The focus leaves the field being typed in before the record is examined, so an entry handed
    // over on losing the focus is already in place for the checks.
    Panel1->setFocus();
    db::Query& q = parametros();
    switch (button) {
    case DBNavigator::nbInsert:
    case DBNavigator::nbEdit:
        // The right is asked here, not only by showing the navigator.
        if (!TemNivel(kDireitoManutencao))
            throw db::SilentAbort();
        // Editing needs a current row, so an unopened or empty query ends the action without a
        // message; inserting has no such need.
        if (button == DBNavigator::nbEdit && (!q.active() || q.isEmpty()))
            throw db::SilentAbort();
        break;
    case DBNavigator::nbPost: {
        // A post without a pending insert or edit has nothing to store and is dropped silently.
        // The right is then asked again, as the shared query may have entered that state
        // elsewhere.
        if (q.state() != db::DsState::Insert && q.state() != db::DsState::Edit)
            throw db::SilentAbort();
        if (!TemNivel(kDireitoManutencao))
            throw db::SilentAbort();
        // Only a new row is checked, because branch and kind are locked on a stored one. The order
        // matters: the search for a duplicate runs last, when both values are known to be usable.
        // Branch 0 stops at the first check; branch 3 with a listed kind stops only if that pair
        // is already stored.
        if (q.state() == db::DsState::Insert) {
            const int filial = q.fieldByName(u"NFP_PortoCod"_s).asInteger();
            const QString tipo = q.fieldByName(u"NFP_FactCobr"_s).asString();
            if (filial < 1)
                para(Tr(u"Necessário"_s) + u" "_s + Tr(u"Filial"_s));
            if (!TF_Endereco().CB_NotaFiscal.contains(tipo))
                para(Tr(u"Necessário"_s) + u" "_s + Tr(u"Tipo"_s));
            // One series per branch and kind: issuing takes the branch's row.
            if (db::exists(session().connection(),
                           u"SELECT NFP_Codigo from NFParametro where NFP_PortoCod = :ppPo and NFP_FactCobr = :ppFc"_s,
                           {{u"ppPo"_s, filial}, {u"ppFc"_s, tipo}}))
                para(Tr(u"Este conjunto já existe"_s));
            // A new series is free: nobody issues on it yet.
            q.fieldByName(u"NFP_Lock"_s).clear();
        }
        // Runs for inserts and edits alike, and after the checks, so a refused post leaves the old
        // stamp in the row.
        CarimbaRegistro(q, u"NFP"_s);
        break;
    }
    // Cancelling asks for no right, so a pending record can always be given up.
    case DBNavigator::nbDelete:
    case DBNavigator::nbCancel:
        break;
    }
}

// Refreshes the locks and the mode text in the status bar once the action is done.
void TF_NF_Parametro::DBNavigator1Click(DBNavigator::Button)
{
    Panel1->setFocus();
    liberaCampos();
    mostraModo();
}

// The pending record belongs to the session's query and would outlast the form, so leaving goes
// through the shared exit check, whose answer decides whether the form closes.
bool TF_NF_Parametro::FormCloseQuery() { return registro::confirmaSaida(parametros(), MD, true); }
