#include "trucking/U_TruckCusto.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndNomes.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_FornecedorPre.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "trucking/U_DM_Truck.h"
#include "trucking/U_TruckDestino.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

double TF_TruckCusto::TaxaPagamento = 0;

namespace {

const QString kDataCusto = u"dd/MM/yyyy"_s;

db::Query& qyCusto()
{
    return session().truck().qyCusMas;
}

// The column of field `campo` of slot n.
QString colunaSlot(int n, const char* campo)
{
    return u"Cum_Tx"_s + QString::number(n) + QLatin1String(campo);
}

db::Field campoSlot(int n, const char* campo)
{
    return qyCusto().fieldByName(colunaSlot(n, campo));
}

// A field that is NULL reads 0, as the old "empty" of a number column did.
bool semValor(int n)
{
    return campoSlot(n, "VlrOri").asFloat() == 0;
}

} // namespace

TF_TruckCusto::TF_TruckCusto(QWidget* owner) : ui::Form(owner, "F_TruckCusto", u"Custos"_s)
{
    TDM_Truck& truck = session().truck();
    db::DataSource* fonte = &truck.DS_CusMas;
    auto edit = [&](QWidget* pai, int n, const char* campo) {
        auto* e = new ui::DBEdit(pai);
        e->setObjectName(u"DBE"_s + QLatin1String(campo) + QString::number(n));
        e->setDataSource(fonte);
        e->setDataField(colunaSlot(n, campo));
        return e;
    };
    auto leitura = [&](QWidget* pai, int n, const char* campo) {
        ui::DBEdit* e = edit(pai, n, campo);
        e->setReadOnly(true);
        return e;
    };

    // A combo that takes only its items.
    auto lista = [&](int n, const char* nome, const char* campo, const QStringList& itens) {
        auto* c = new ui::DBComboBox(TS_Valor);
        c->setObjectName(QLatin1String(nome) + QString::number(n));
        c->setDataSource(fonte);
        c->setDataField(colunaSlot(n, campo));
        c->setEntries(itens);
        return c;
    };

    auto* topo = new QHBoxLayout;
    SB_Editar = ui::textButton(this, "SB_Editar", u"Editar"_s, u"Editar Registro Atual"_s);
    SB_Gravar = ui::textButton(this, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancelar = ui::textButton(this, "SB_Cancelar", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_ForneView = ui::textButton(this, "SB_ForneView", u"Fornecedor"_s, u"Fornecedor"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    for (QWidget* w : {SB_Editar, SB_Gravar, SB_Cancelar, SB_ForneView, SB_Calendario, SB_Calculadora})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(SB_Fechar);

    PageControl1 = ui::named(new QTabWidget(this), "PageControl1");
    TS_Valor = ui::named(new QWidget, "TS_Valor");
    TS_Detalhe = ui::named(new QWidget, "TS_Detalhe");
    TS_Obs = ui::named(new QWidget, "TS_Obs");
    TS_New = ui::named(new QWidget, "TS_New");
    PageControl1->addTab(TS_Valor, u"VALOR ORIGINAL"_s);
    PageControl1->addTab(TS_Detalhe, u"DETALHE"_s);
    PageControl1->addTab(TS_Obs, u"OBSERVAÇÃO"_s);
    PageControl1->addTab(TS_New, u"Conceitos"_s);

    auto* valor = new QGridLayout(TS_Valor);
    const char* const titulosValor[] = {"Nome", "Valor", "Moeda", "Fornecedor", "", "Pagamento", "Status"};
    for (int c = 0; c < 7; ++c)
        valor->addWidget(new QLabel(QString::fromUtf8(titulosValor[c]), TS_Valor), 0, c + 1);
    GB_Pgto = ui::named(new QGroupBox(u"Pgto"_s, TS_Valor), "GB_Pgto");
    auto* pgto = new QGridLayout(GB_Pgto);
    auto* detalhe = new QGridLayout(TS_Detalhe);
    const char* const titulosDetalhe[] = {"Taxa", "Pgto", "Data", "Usuário", "Data", "Nr. Doc", "Vencimento"};
    for (int c = 0; c < 7; ++c)
        detalhe->addWidget(new QLabel(QString::fromUtf8(titulosDetalhe[c]), TS_Detalhe), 0, c + 1);
    auto* obs = new QVBoxLayout(TS_Obs);
    auto* cancelamentos = new QGridLayout;

    for (int n = 1; n <= Slots; ++n) {
        Slot& s = Tx[n];
        const QString numero = QString::number(n);
        valor->addWidget(new QLabel(numero, TS_Valor), n, 0);
        s.DBEditNomeTx = edit(TS_Valor, n, "Nome");
        s.DBEditNomeTx->setObjectName(u"DBEditNomeTx"_s + numero);
        s.DBEditNomeTx->setCharCase(ui::DBEdit::Upper);
        s.SB_PegaCodTx = ui::textButton(TS_Valor, "SB_PegaCodTx", u"..."_s, u"Classe"_s);
        s.SB_PegaCodTx->setObjectName(u"SB_PegaCodTx"_s + numero);
        s.SB_PegaCodTx->hide();
        auto* nome = new QHBoxLayout;
        nome->addWidget(s.SB_PegaCodTx);
        nome->addWidget(s.DBEditNomeTx);
        valor->addLayout(nome, n, 1);
        s.DBETx = edit(TS_Valor, n, "VlrOri");
        s.DBETx->setObjectName(u"DBETx"_s + numero);
        valor->addWidget(s.DBETx, n, 2);
        s.DBMoeda = new ui::DBLookupCombo(TS_Valor);
        s.DBMoeda->setObjectName(u"DBMoeda"_s + numero);
        s.DBMoeda->setDataSource(fonte);
        s.DBMoeda->setDataField(colunaSlot(n, "Md"));
        s.DBMoeda->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        valor->addWidget(s.DBMoeda, n, 3);
        s.DBEditFoNom = leitura(TS_Valor, n, "FoNom");
        valor->addWidget(s.DBEditFoNom, n, 4);
        s.SB_Tx = ui::textButton(TS_Valor, "SB_Tx", u"..."_s, u"Fornecedor"_s);
        s.SB_Tx->setObjectName(u"SB_Tx"_s + numero);
        valor->addWidget(s.SB_Tx, n, 5);
        s.DBComboBox = lista(n, "DBComboBox", "Pgto", {u"PREPAID"_s, u"COLLECT"_s});
        valor->addWidget(s.DBComboBox, n, 6);
        s.DBCBStatus = lista(n, "DBCBStatus", "Status", {QString(), u"APROVADO"_s, u"STAND BY"_s, u"SOLICITAR"_s});
        valor->addWidget(s.DBCBStatus, n, 7);
        s.DBEReais = leitura(GB_Pgto, n, "Reais");
        s.CB_Pgto = new QCheckBox(GB_Pgto);
        s.CB_Pgto->setObjectName(u"CB_Pgto"_s + numero);
        pgto->addWidget(s.DBEReais, n - 1, 0);
        pgto->addWidget(s.CB_Pgto, n - 1, 1);

        detalhe->addWidget(new QLabel(numero, TS_Detalhe), n, 0);
        s.DBETaxa = leitura(TS_Detalhe, n, "Taxa");
        s.DBEPgtoUsu = leitura(TS_Detalhe, n, "PgtoUsu");
        s.DBEPgtoDt = leitura(TS_Detalhe, n, "PgtoDt");
        s.DBEOriUsu = leitura(TS_Detalhe, n, "OriUsu");
        s.DBEOriDt = leitura(TS_Detalhe, n, "OriDt");
        s.DBENrDoc = edit(TS_Detalhe, n, "NrDoc");
        s.DBENrDoc->setCharCase(ui::DBEdit::Upper);
        s.DBEVencto = edit(TS_Detalhe, n, "Vencto");
        int coluna = 1;
        for (QWidget* w : {s.DBETaxa, s.DBEPgtoUsu, s.DBEPgtoDt, s.DBEOriUsu, s.DBEOriDt, s.DBENrDoc, s.DBEVencto})
            detalhe->addWidget(w, n, coluna++);

        s.CB_Canc = new QCheckBox(numero, TS_Obs);
        s.CB_Canc->setObjectName(u"CB_Canc"_s + numero);
        s.DBECancUsu = leitura(TS_Obs, n, "CancUsu");
        s.DBECancDt = leitura(TS_Obs, n, "CancDt");
        cancelamentos->addWidget(s.CB_Canc, n - 1, 0);
        cancelamentos->addWidget(s.DBECancUsu, n - 1, 1);
        cancelamentos->addWidget(s.DBECancDt, n - 1, 2);

        connect(s.DBETx, &QLineEdit::textEdited, this, ui::guard([this, n] { MarcaOrigemSlot(n); }));
        connect(s.DBETx, &QLineEdit::editingFinished, this, ui::guard([this, n] { SugereMoedaLado(n); }));
        connect(s.SB_Tx, &QToolButton::clicked, this, ui::guard([this, n] { PegaFornecedorSlot(n); }));
        connect(s.SB_PegaCodTx, &QToolButton::clicked, this, ui::guard([this, n] { PegaConceitoSlot(n); }));
    }
    valor->addWidget(GB_Pgto, 1, 8, Slots, 1);

    L_Obs = ui::named(new QLabel(u"Tem observação cadastrada"_s, TS_Valor), "L_Obs");
    L_Obs->hide();
    valor->addWidget(L_Obs, Slots + 1, 1, 1, 4);
    GB_Obs = ui::named(new QGroupBox(u"Observação"_s, TS_Obs), "GB_Obs");
    GB_Obs->hide();
    DBMemoObs = ui::named(new ui::DBMemo(TS_Obs), "DBMemoObs");
    DBMemoObs->setDataSource(fonte);
    DBMemoObs->setDataField(u"Cum_Observacao"_s);
    SB_DetalhePgto = ui::textButton(TS_Obs, "SB_DetalhePgto", u"Detalhe"_s, u"Detalhe"_s);
    (new QVBoxLayout(GB_Obs))->addWidget(new QLabel(u"Tem observação cadastrada"_s, GB_Obs));
    obs->addWidget(GB_Obs);
    obs->addWidget(DBMemoObs, 1);
    obs->addLayout(cancelamentos);
    obs->addWidget(SB_DetalhePgto);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 90);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(PageControl1, 1);
    box->addWidget(StatusBar1);

    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancelar, &QToolButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_ForneView, &QToolButton::clicked, this, ui::guard([this] { SB_ForneViewClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });

    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    DesabilitaMarcas();
    registerTexts();
}

TF_TruckCusto::~TF_TruckCusto()
{
    // An unposted concept row and the cost row go with the screen.
    ui::runGuarded([] {
        session().truck().qyCusMasNew.close();
        qyCusto().close();
    });
}

void TF_TruckCusto::FormShow()
{
    PageControl1->setCurrentWidget(TS_Valor);
    MostraObservacao();
    MostraModo();
    db::Query& q = qyCusto();
    const QDate fim = session()
                          .connection()
                          .scalar(u"SELECT Cs_Finaliza from S_CostSheet\nwhere Cs_CodMaster = :ppCod"_s,
                                  {{u"ppCod"_s, q.fieldByName(u"Cum_CodMaster"_s).asInteger()}})
                          .toDate();
    DataFinaliza = fim.isValid() && fim > QDate(1899, 12, 30) ? fim : QDate();
    session().cad1().AbreMoedasAtivas();
    FormataCampos();
    GB_Pgto->setTitle(Tr(u"Pgto"_s) + u" "_s + Tr(u"Valor"_s) + u" ("_s + session().constantes().EdLocSigla + u")"_s);
    SB_DetalhePgto->setText(Tr(u"Detalhe"_s) + u" "_s + Tr(u"Pgto"_s));
    if (ModoContabil()) {
        const TF_EndNomes nomes;
        for (int n = 1; n <= Slots; ++n) {
            if (nomes.CB_FixoMa[n])
                continue;
            Tx[n].DBEditNomeTx->setReadOnly(true);
            Tx[n].DBEditNomeTx->setFixedWidth(108);
            Tx[n].SB_PegaCodTx->show();
        }
    }
}

void TF_TruckCusto::FormataCampos()
{
    for (int n = 1; n <= Slots; ++n) {
        const Slot& s = Tx[n];
        for (ui::DBEdit* e : {s.DBEOriDt, s.DBEPgtoDt, s.DBEVencto, s.DBECancDt})
            e->setDisplayFormat(kDataCusto);
        s.DBETx->setDisplayFormat(u"###,###,##0.00"_s);
        s.DBEReais->setDisplayFormat(u"###,###,##0.00"_s);
        s.DBETaxa->setDisplayFormat(u"###,###,##0.0000000"_s);
    }
}

bool TF_TruckCusto::ModoContabil()
{
    return session().constantes().EdTaxaContabil == u"True"_s;
}

bool TF_TruckCusto::Navegando()
{
    const db::DsState s = qyCusto().state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

void TF_TruckCusto::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoCusMas);
}

void TF_TruckCusto::MostraObservacao()
{
    const bool tem = !qyCusto().fieldByName(u"Cum_Observacao"_s).asString().trimmed().isEmpty();
    L_Obs->setVisible(tem);
    GB_Obs->setVisible(tem);
}

void TF_TruckCusto::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// ---------------------------------------------------------------- editing

void TF_TruckCusto::SB_EditarClick()
{
    db::Query& q = qyCusto();
    const int master = q.fieldByName(u"Cum_CodMaster"_s).asInteger();
    if (ChecaFinalizacaoMaster(master).isValid() && !TemNivel(u"30"_s))
        return;
    if (ChecaAuditoriaMaster(master).isValid() && !TemNivel(u"40"_s))
        return;
    TaxaPagamento = 0;
    SB_Editar->setEnabled(false);
    SB_Gravar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
    q.edit();
    // A fixed slot always carries the installation's name; its class code is
    // kept as stored, since the installation gives none.
    const TF_EndNomes nomes;
    for (int n = 1; n <= Slots; ++n)
        if (nomes.CB_FixoMa[n])
            campoSlot(n, "Nome").setAsString(nomes.EdTxMa[n]);
    if (TemBaixaEspecial())
        Informa(Tr(u"Processo"_s) + u" "_s + Tr(u"Com"_s).toLower() + u" "_s + Tr(u"Baixa Especial"_s) + u"."_s);
    HabilitaValores();
    HabilitaPagamentos();
    HabilitaCancelamentos();
    TravaNomesFixos();
    MostraModo();
}

bool TF_TruckCusto::TemBaixaEspecial()
{
    for (int n = 1; n <= Slots; ++n)
        if (!campoSlot(n, "PgtoDt").asDate().isNull() && campoSlot(n, "Reais").asFloat() == 0)
            return true;
    return false;
}

void TF_TruckCusto::HabilitaValores()
{
    const bool fechado = DataFinaliza.isValid();
    for (int n = 1; n <= Slots; ++n) {
        const bool aberto = !fechado && campoSlot(n, "Reais").asFloat() == 0 && campoSlot(n, "PgtoDt").asDate().isNull();
        Tx[n].DBETx->setEnabled(aberto);
        Tx[n].DBMoeda->setEnabled(aberto);
        Tx[n].DBComboBox->setEnabled(aberto);
    }
    if (fechado)
        Informa(Tr(u"Finalização Financeira"_s) + u":  "_s + text::formatDate(DataFinaliza));
}

void TF_TruckCusto::TravaNomesFixos()
{
    const TF_EndNomes nomes;
    for (int n = 1; n <= Slots; ++n)
        if (nomes.CB_FixoMa[n])
            Tx[n].DBEditNomeTx->setReadOnly(true);
}

void TF_TruckCusto::MarcaOrigemSlot(int n)
{
    if (qyCusto().state() != db::DsState::Edit)
        return;
    const TF_Constantes& c = session().constantes();
    campoSlot(n, "OriUsu").setAsString(c.ENome);
    // The login date, not today's: a session that runs past midnight keeps it.
    campoSlot(n, "OriDt").setAsDate(text::parseDate(c.EDataServ));
}

void TF_TruckCusto::SugereMoedaLado(int n)
{
    if (Navegando() || semValor(n))
        return;
    if (campoSlot(n, "Md").asInteger() <= 0) {
        db::Query& moedas = session().cad1().qyMoeda;
        if (moedas.active()) {
            for (moedas.first(); !moedas.eof(); moedas.next()) {
                if (moedas.fieldByName(u"Mo_Local"_s).asBoolean()) {
                    campoSlot(n, "Md").setAsInteger(moedas.fieldByName(u"Mo_Codigo"_s).asInteger());
                    break;
                }
            }
        }
    }
    if (campoSlot(n, "Pgto").asString().isEmpty())
        campoSlot(n, "Pgto").setAsString(EditExpImp == u"imp"_s ? u"COLLECT"_s : u"PREPAID"_s);
}

void TF_TruckCusto::PegaFornecedorSlot(int n)
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    ChamaPre(this, Tr(u"Fornecedor"_s), u"fornecedor"_s, [n](db::Query& c) {
        campoSlot(n, "FoCod").setAsInteger(c.fieldByName(u"Fo_Codigo"_s).asInteger());
        campoSlot(n, "FoNom").setAsString(c.fieldByName(u"Fo_Fantasia"_s).asString());
    });
}

void TF_TruckCusto::PegaConceitoSlot(int n)
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    {
        TF_FuncaoRotina rotina(this);
        rotina.EscolheConceito(u"TRUCK"_s, u"Master"_s, u"Local"_s);
    }
    const FuncaoRotinaVars& escolha = session().rotina;
    if (escolha.ConceitoNome.isEmpty())
        return;
    campoSlot(n, "Nome").setAsString(escolha.ConceitoNome);
    campoSlot(n, "CodClasse").setAsInteger(escolha.ConceitoCodigo);
}

void TF_TruckCusto::SB_ForneViewClick()
{
    TF_FornecedorPre f(this);
    ui::showModal(f);
}

// ---------------------------------------------------------------- saving

void TF_TruckCusto::SB_GravarClick()
{
    db::Query& q = qyCusto();
    if (q.state() == db::DsState::Edit) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoMaster(q.fieldByName(u"Cum_Codigo"_s).asInteger()))
            return;
    }
    LimpaSlotsVazios();
    if (!ConfereSlots())
        return;
    if (!CancelaPagamentos())
        return;
    TaxaPagamento = 0;
    CarimbaRegistro(q, u"Cum"_s);
    PagaSlots();
    LimpaValoresZerados();
    if (!LancaBancoSlots())
        return;
    EnviaIntegracao(u"custo_master"_s);
    // A post the server refuses drops the pending change: the buttons then
    // follow the row back to browsing as after a save.
    try {
        q.post();
    } catch (...) {
        if (Navegando())
            FimEdicao();
        throw;
    }
    FimEdicao();
    MostraObservacao();
}

void TF_TruckCusto::FimEdicao()
{
    StatusPanel[0]->clear();
    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    MostraModo();
    DesabilitaMarcas();
}

void TF_TruckCusto::LimpaSlotsVazios()
{
    for (int n = 1; n <= Slots; ++n) {
        if (!semValor(n))
            continue;
        for (const char* campo : {"Nome", "Md", "Pgto", "VlrOri", "Taxa", "Status", "FoCod", "FoNom"})
            campoSlot(n, campo).clear();
    }
}

bool TF_TruckCusto::ConfereSlots()
{
    for (int n = 1; n <= Slots; ++n) {
        if (semValor(n)) {
            for (const char* campo : {"Pgto", "Md", "VlrOri"})
                campoSlot(n, campo).clear();
            continue;
        }
        const QString necessario = Tr(u"Necessário"_s) + u" "_s;
        if (campoSlot(n, "Nome").asString().isEmpty()) {
            Informa(necessario + Tr(u"Nome"_s) + u" "_s + Tr(u"Tx"_s) + u" "_s + QString::number(n));
            return false;
        }
        const QString nome = Tx[n].DBEditNomeTx->text();
        if (campoSlot(n, "Md").asInteger() <= 0) {
            Informa(necessario + Tr(u"Moeda"_s) + u"  "_s + nome);
            return false;
        }
        if (campoSlot(n, "Pgto").asString().isEmpty()) {
            Informa(necessario + Tr(u"Pagamento"_s) + u"  "_s + nome);
            return false;
        }
    }
    return true;
}

void TF_TruckCusto::LimpaValoresZerados()
{
    for (int n = 1; n <= Slots; ++n)
        if (semValor(n))
            campoSlot(n, "VlrOri").clear();
}

void TF_TruckCusto::DesabilitaMarcas()
{
    for (int n = 1; n <= Slots; ++n) {
        Tx[n].CB_Pgto->setEnabled(false);
        Tx[n].CB_Canc->setEnabled(false);
    }
}

void TF_TruckCusto::SB_CancelarClick()
{
    TaxaPagamento = 0;
    if (!Navegando())
        qyCusto().cancel();
    FimEdicao();
}

bool TF_TruckCusto::FormCloseQuery()
{
    if (qyCusto().state() != db::DsState::Edit)
        return true;
    if (!registro::confirmaSaida(qyCusto(), MD, false))
        return false;
    SB_CancelarClick();
    return true;
}

// ---------------------------------------------------------------- opener

bool AbreCustosMaster(QWidget& owner)
{
    db::Query& master = session().truck().qyMaster;
    if (!MasterNavegandoComChave())
        return false;
    const int codigo = CodigoMasterAberto();
    db::Query& q = qyCusto();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_CustoMaster"_s, u"where Cum_CodMaster = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    if (q.isEmpty() || q.fieldByName(u"Cum_Codigo"_s).asInteger() <= 0) {
        q.append();
        q.fieldByName(u"Cum_CodMaster"_s).setAsInteger(codigo);
        q.post();
    }
    TF_TruckCusto f(&owner);
    f.setWindowTitle(owner.windowTitle() + u" - "_s + Tr(u"Custos"_s) + u" Master"_s);
    f.EditExpImp = master.fieldByName(u"Mat_TipoExpImp"_s).asString();
    ui::showModal(f);
    q.close();
    return true;
}

QToolButton* BotaoCustosMaster(QWidget& editor, QWidget* pai)
{
    QToolButton* b = ui::textButton(pai, "SB_CusMas", u"Custos"_s, u"Custos"_s);
    QObject::connect(b, &QToolButton::clicked, &editor, ui::guard([&editor] {
        // A field being typed on the master is taken before the check.
        if (auto* painel = editor.findChild<QWidget*>(u"Panel1"_s))
            painel->setFocus();
        AbreCustosMaster(editor);
    }));
    return b;
}
